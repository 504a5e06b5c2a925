// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace strativa {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // Every look covers the whole button, its parent's background included,
    // so the parent need not paint under it. The style clears this when it
    // polishes a button, so it is set again after every polish.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CommandButton::event(QEvent* event) {
    const bool done = QPushButton::event(event);
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return done;
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatio();
    if (option.text != lookText_ || ratio != lookRatio_) {
        looks_.clear();
        lookText_ = option.text;
        lookRatio_ = ratio;
    }
    const quint64 key = quint64(option.state.toInt()) | quint64(option.features.toInt()) << 32;
    auto look = looks_.constFind(key);
    if (look == looks_.cend()) {
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        const QWidget* under = parentWidget();
        picture.fill(under ? under->palette().color(under->backgroundRole())
                           : palette().color(QPalette::Window));
        QStylePainter painter(&picture, this);
        // As a painter on the button itself would start.
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.end();
        look = looks_.insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *look);
    // The style's own focus mark is a dotted line of one pixel in a light
    // grey; a keyboard pupil needs one that can be seen from a desk away.
    if (option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange)) {
        painter.setPen(QPen(QColor::fromRgb(focusRingColour), focusRingWidth));
        const int inset = 3 + focusRingWidth / 2;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void CommandButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        looks_.clear();
        setAttribute(Qt::WA_OpaquePaintEvent);
        break;
    default: break;
    }
    QPushButton::changeEvent(event);
}

void CommandButton::resizeEvent(QResizeEvent* event) {
    looks_.clear();
    QPushButton::resizeEvent(event);
}

} // namespace strativa
