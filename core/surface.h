#pragma once

#include "colours.h"

#include <QImage>
#include <QRect>

namespace strativa {

// The persistent 357 x 357 picture of the cross-section. Coordinates are
// pixels, y growing downward; every write outside the picture is clipped and
// every read outside it answers `outside`, which equals no colour.
class Surface {
public:
    static constexpr int size = 357;
    static constexpr QRgb outside = 0x00000000u;
    static constexpr QRgb background = seaWater;
    static constexpr QRgb initialFillColour = 0xff800000u; // (128,0,0)

    Surface();

    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb colour);
    // Both end points are painted, as the line primitive of the window does.
    void drawLine(int x1, int y1, int x2, int y2, QRgb colour);
    // A box given by two corners, both included.
    void fillBox(int x1, int y1, int x2, int y2, QRgb colour);
    // A circle outlined in `outline` and filled with the fill colour: the
    // pixels with dx² + dy² <= r(r + 1), symmetric about the centre.
    void drawCircle(int cx, int cy, int radius, QRgb outline);
    void setFillColour(QRgb colour) { fillColour_ = colour; }
    QRgb fillColour() const { return fillColour_; }

    // Replaces the whole content; a picture of another size is refused.
    bool setImage(const QImage& image);
    void clear();
    const QImage& image() const { return image_; }

    // The part changed since the last call, for repainting only that.
    QRect takeChanged();

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < size && y < size; }
    void touch(const QRect& r) { changed_ |= r; }

    QImage image_;
    QRgb fillColour_ = initialFillColour;
    QRect changed_;
};

} // namespace strativa
