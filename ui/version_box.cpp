// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "version_box.h"

#include "fonts.h"
#include "light_palette.h"
#include "program_icon.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// Sets up the dialog in two stages: the constructor prepares only the window itself, and the first
// showBox() adds the picture, labels and button at fixed pixel positions. A null ok_ means the
// second stage is still to come, so buildControls() runs once. The controls are children of the
// dialog, which deletes them with itself.
QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QRect& geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

VersionBox::VersionBox(const QString& programDir, QWidget* parent)
    : QDialog(parent), programDir_(programDir) {
    setObjectName(u"Form2"_s);
    setWindowTitle(QString());
    // The caption stays empty, as it always was; a screen reader still
    // needs to hear which box this is.
    setAccessibleName(u"バージョン情報"_s);
    useLightPalette(this);
    setFixedSize(clientSize);
    move(initialPosition);
}

// The controls are made when the box is first shown, not at the start.
void VersionBox::buildControls() {
    auto* image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setGeometry(8, 16, 57, 57);
    image->setScaledContents(true);
    // The size is read from the label, so its geometry has to be set first. An icon that comes
    // back smaller is stretched to fill the label.
    image->setPixmap(programIcon(programDir_).pixmap(image->size()));

    textLabel(this, u"Label1"_s, u"Strativa"_s, uiFont(18), QRect(72, 16, 313, 24),
              Qt::AlignHCenter);
    textLabel(this, u"Label2"_s, u"for Windows95/3.1"_s, serifFont(18), QRect(120, 48, 203, 28),
              Qt::AlignHCenter);
    // The version macro has to be a string literal, since it is joined with its neighbours at
    // compile time.
    textLabel(this, u"Label3"_s, u"Ver." STRATIVA_VERSION ""_s, serifFont(18),
              QRect(168, 80, 97, 28), Qt::AlignHCenter);
    textLabel(this, u"Label4"_s, u"© 2026 Strativa developers"_s, serifFont(13.5),
              QRect(72, 112, 297, 25), Qt::AlignLeft);

    ok_ = new QPushButton(u"ＯＫ"_s, this);
    ok_->setObjectName(u"Command1"_s);
    ok_->setFont(uiFont(13.5));
    ok_->setGeometry(176, 144, 97, 33);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QWidget::hide);
}

void VersionBox::showBox() {
    if (!ok_)
        buildControls();
    // On a box already open show() changes nothing; the next two calls bring it forward.
    show();
    raise();
    activateWindow();
    ok_->setFocus();
}

} // namespace strativa
