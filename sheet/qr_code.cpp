// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qr_code.h"

#include "page_units.h"
#include "worksheet.h"

#include <QFontDatabase>

#include <qrencode.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Encodes a link as a QR code and draws it with its instructions on a page. drawLinkStrip joins
// the steps: linkCodeSize encodes the link to settle the side of the code, then the same bytes are
// encoded again for drawQrCode, so size and drawing agree on the modules. Lengths stay in
// millimetres until mm() turns them into dots.
constexpr int quietZone = 4;
constexpr double pageWidth = 210;
constexpr double margin = 15;
constexpr double smallestCode = 25;    // mm: at 200 dpi a module of a version-6 code is 4 dots
constexpr double smallestModule = 0.4; // mm

} // namespace

QrCode qrCodeOf(const QByteArray& text) {
    // Version 0 lets the library choose the smallest code that holds the data. The pointer frees
    // the library's result on leaving.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
        QRcode_encodeData(int(text.size()),
                          reinterpret_cast<const unsigned char*>(text.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    QrCode code;
    if (!encoded)
        return code;
    code.size = encoded->width;
    code.dark.resize(std::size_t(code.size) * std::size_t(code.size));
    for (std::size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = (encoded->data[i] & 1) != 0; // the lowest bit is the module's colour
    return code;
}

// One rectangle a run of dark modules in a row, so that a viewer or a
// printer draws no hairline seams between neighbours.
void drawQrCode(QPainter& painter, const QRectF& square, const QrCode& code) {
    painter.save();
    painter.fillRect(square, Qt::white);
    if (code.size > 0) {
        // The quiet zone counts on both sides: 41 modules in a 25 mm square make 49 shares of
        // about 0.51 mm.
        const double module = square.width() / (code.size + 2 * quietZone);
        // An outline would widen the dark runs into their light neighbours.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int y = 0; y < code.size; ++y) {
            for (int x = 0; x < code.size;) {
                if (!code.isDark(x, y)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < code.size && code.isDark(end, y))
                    ++end;
                painter.drawRect(QRectF(square.left() + (quietZone + x) * module,
                                        square.top() + (quietZone + y) * module, (end - x) * module,
                                        module));
                x = end;
            }
        }
    }
    painter.restore();
}

// Up to 62 modules, quiet zone included, the 25 mm floor decides; a code of 57 makes 65 and takes
// 26 mm. A link that cannot be encoded still gets 25 mm, which drawQrCode leaves white.
double linkCodeSize(const QString& link) {
    const int modules = qrCodeOf(link.toUtf8()).size + 2 * quietZone;
    return std::max(smallestCode, modules * smallestModule);
}

void drawLinkStrip(QPainter& painter, const QString& link, double top) {
    const double codeSize = linkCodeSize(link);
    const double codeLeft = pageWidth - margin - codeSize;
    drawQrCode(painter, QRectF(mm(codeLeft), mm(top), mm(codeSize), mm(codeSize)),
               qrCodeOf(link.toUtf8()));
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(sheetFont(9.5));
    const double textWidth = codeLeft - margin - 3;
    painter.drawText(QRectF(mm(margin), mm(top + 3), mm(textWidth), mm(12)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     u"タブレットやパソコンでこのもんだいを開くときは、右のコードを"
                     u"カメラで読みとるか、下のアドレスを入れてください。"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(7);
    painter.setFont(mono);
    // The box starts where the instructions' 12 mm end and stops level with the code. A link may
    // have no blanks, so it may break at any letter.
    painter.drawText(QRectF(mm(margin), mm(top + 15), mm(textWidth), mm(codeSize - 15)),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWrapAnywhere, link);
    painter.restore();
}

} // namespace strativa::sheet
