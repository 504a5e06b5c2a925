// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// A little section of sea over four layers, as the program draws one.
QPixmap drawnIcon() {
    QPixmap picture(32, 32);
    picture.fill(QColor(0, 0, 255));
    QPainter painter(&picture);
    const QColor layers[] = {QColor(255, 100, 100), QColor(255, 0, 255), QColor(255, 255, 0),
                             QColor(0, 255, 0)};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(0, 16 + 4 * i, 32, 4, layers[i]);
    return picture;
}

} // namespace

QIcon programIcon(const QString& programDir) {
    // Reading the files takes milliseconds and every window shows the icon:
    // it is read once.
    static QString readFrom;
    static QIcon read;
    if (!read.isNull() && readFrom == programDir)
        return read;
    const QDir dir(programDir);
    QIcon icon;
    // Given its size, a picture is decoded only when a window asks for it.
    // X11 hands every size to the window manager at the first show, so the
    // large ones (which docks take from the installed icon theme) stay out.
    const auto add = [&](const QString& name, QSize size = {}) {
        const QString file = dir.filePath(name);
        if (QFileInfo::exists(file))
            icon.addFile(file, size);
    };
    for (int size : {16, 32, 48, 64})
        add(u"strativa-%1.png"_s.arg(size), QSize(size, size));
    // The icon file holds the same pictures in fewer sizes, and reading it
    // loads an image plugin: only when the PNG files are missing.
    if (icon.isNull())
        add(u"strativa.ico"_s);
    if (icon.isNull())
        icon.addPixmap(drawnIcon());
    readFrom = programDir;
    read = icon;
    return icon;
}

} // namespace strativa
