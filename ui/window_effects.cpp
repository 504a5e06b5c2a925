// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_effects.h"

#include "light_palette.h"
#include "main_window.h"
#include "program_folder.h"
#include "qt_bridge.h"
#include "shown_text.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace strativa {

// A termination signal ends the wait for the closing sound at once; the
// program then ends as it would have without the wait.
WindowEffects::WindowEffects() : sound_(terminationSignalled) {}

void WindowEffects::playSound(const std::string& path, bool wait) {
    sound_.play(toQString(path), wait);
}

void WindowEffects::caution(const std::string& text) {
    // A caution may name what a file held (a word, the file's name): shown as
    // it is, never as markup, and cut to a length a box can hold.
    const QString message = toQString(cutForShowing(text, longestShownMessage));
    QMessageBox box(QMessageBox::Warning, u"注意！"_s, QString(), QMessageBox::Ok, window_);
    box.setObjectName(u"caution"_s);
    box.setTextFormat(Qt::PlainText);
    useLightPalette(&box);
    // Lines are separated by a carriage return alone; show them as lines.
    box.setText(QString(message).replace(u'\r', u'\n'));
    // The buttons were greyed just before the box: show that while it is open.
    if (window_)
        window_->sync();
    box.exec();
}

} // namespace strativa
