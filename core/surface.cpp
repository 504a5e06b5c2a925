#include "surface.h"

#include <algorithm>
#include <cstdlib>

namespace strativa {

Surface::Surface() : image_(size, size, QImage::Format_RGB32) {
    clear();
}

QRgb Surface::pixel(int x, int y) const {
    if (!inside(x, y))
        return outside;
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
}

void Surface::setPixel(int x, int y, QRgb colour) {
    if (!inside(x, y))
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour | 0xff000000u;
    touch(QRect(x, y, 1, 1));
}

void Surface::drawLine(int x1, int y1, int x2, int y2, QRgb colour) {
    if (y1 == y2) {
        fillBox(x1, y1, x2, y2, colour);
        return;
    }
    // Bresenham for the general case; lines here are short or axis-parallel.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setPixel(x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Surface::fillBox(int x1, int y1, int x2, int y2, QRgb colour) {
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                            QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .intersected(image_.rect());
    if (box.isEmpty())
        return;
    const QRgb c = colour | 0xff000000u;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + box.left(), line + box.right() + 1, c);
    }
    touch(box);
}

void Surface::drawCircle(int cx, int cy, int radius, QRgb outline) {
    const int limit = radius * (radius + 1);
    const int inner = (radius - 1) * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int d = dx * dx + dy * dy;
            if (d <= limit)
                setPixel(cx + dx, cy + dy, d > inner ? outline : fillColour_);
        }
    }
}

bool Surface::setImage(const QImage& image) {
    if (image.size() != image_.size())
        return false;
    image_ = image.convertToFormat(QImage::Format_RGB32);
    touch(image_.rect());
    return true;
}

void Surface::clear() {
    image_.fill(background);
    touch(image_.rect());
}

QRect Surface::takeChanged() {
    return std::exchange(changed_, QRect());
}

} // namespace strativa
