// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QPixmap>
#include <QPushButton>

namespace strativa {

// One of the nine buttons of the main window. Enter and keypad Enter press it
// as Space does. All nine come back at the end of every animation, and laying
// out their captions anew was most of that repaint: so each look the style
// has drawn (enabled, greyed, with the focus, pressed, ...) is kept and shown
// again as it was drawn. The button stands on its parent's plain background,
// which the kept looks include.
class CommandButton final : public QPushButton {
    Q_OBJECT
public:
    // The focus ring: 2 pixels of dark blue, 8.9 : 1 on the button's face.
    static constexpr int focusRingWidth = 2;
    static constexpr QRgb focusRingColour = 0xff1a3c8c;

    CommandButton(const QString& caption, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QHash<quint64, QPixmap> looks_;
    QString lookText_;
    qreal lookRatio_ = 0;
};

} // namespace strativa
