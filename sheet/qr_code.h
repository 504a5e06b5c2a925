// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

namespace strativa::sheet {

// A QR code as its square of modules.
struct QrCode {
    int size = 0;           // modules a side; 0 when the text fits no QR code
    std::vector<bool> dark; // row by row
    bool isDark(int x, int y) const { return dark[std::size_t(y * size + x)]; }
};

// The text's QR code, at error correction level M (about 15 % of it may be
// smudged or torn away) in 8-bit mode, so that a link keeps its case.
QrCode qrCodeOf(const QByteArray& text);

// The code drawn into `square` black on white with its quiet zone of four
// modules inside, so that it needs no margin of its own on the page.
void drawQrCode(QPainter& painter, const QRectF& square, const QrCode& code);

// The side in mm of the code of `link` on a pupil's page, quiet zone
// included: 25, or more for a long link, so that a module stays 0.4 mm (3
// dots and some to spare at 200 dpi).
double linkCodeSize(const QString& link);

// Space the strip of a pupil's page that holds the link takes, in mm.
inline double linkStripHeight(const QString& link) {
    return linkCodeSize(link) + 2;
}

// The strip at `top` (mm) across the foot of a pupil's page at 300 dpi: the
// QR code of `link` at the right, what it is for and the link itself in
// small letters at the left, for a device that cannot read the code.
void drawLinkStrip(QPainter& painter, const QString& link, double top);

} // namespace strativa::sheet
