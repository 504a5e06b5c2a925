// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

namespace strativa {

class Surface;
struct PixelBox;

// Picture1: a one-pixel border around exactly 357 x 357 pixels of the
// lesson's picture, shown one image pixel per device-independent pixel.
class PictureView final : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(Surface& surface, QWidget* parent = nullptr);
    // Repaints a part of the picture the surface has drawn on.
    void repaintPart(const PixelBox& part);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture only holds the focus while the buttons are greyed, and
    // shows nothing of it: no repaint.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    Surface& surface_;
};

} // namespace strativa
