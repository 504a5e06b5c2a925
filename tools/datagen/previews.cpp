// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "previews.h"

#include "colours.h"
#include "program_icon.h"
#include "wav_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace strativa::datagen {

namespace {

// Draws check pictures from the files in a data directory and saves them as PNG. writePreviews
// makes the output directory, then has writeContactSheet lay out the icons in rows and
// writeWaveformPlots draw one graph per WAV file. A failing step returns false with the reason in
// error, and the first failure ends the run, leaving files already saved in place. The constants
// here fix the pixel layout that the contact sheet functions share, so that names and tiles line
// up.
constexpr int zoom = 8;
constexpr int tile = 32 * zoom;
constexpr int gap = 24;
constexpr int labelWidth = 170;
const QColor paper(240, 240, 236);
const QColor ink(30, 30, 40);

QFont labelFont(int pixels) {
    QFont font(u"Noto Sans CJK JP"_s);
    font.setPixelSize(pixels);
    return font;
}

// --- the contact sheet -------------------------------------------------------

const QStringList iconFiles{u"サカナ１.ICO"_s, u"サカナ２.ICO"_s, u"カラス１.ICO"_s,
                            u"カラス２.ICO"_s, u"strativa.ico"_s};

// An icon file can hold several images, so they are decoded in turn until one has the wanted
// width; the height is not compared. A failed read gives a null image of width 0, which does not
// match and is passed over.
std::optional<QImage> readIcon(const QString& path, int size) {
    QImageReader reader(path, "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (image.width() == size)
            return image;
    }
    return std::nullopt;
}

void drawTileRow(QPainter& p, int top, const QList<QImage>& icons, QRgb background,
                 const QString& label) {
    p.setPen(ink);
    p.setFont(labelFont(18));
    p.drawText(QRect(gap, top, labelWidth - gap, tile), Qt::AlignVCenter | Qt::TextWordWrap, label);
    for (int i = 0; i < icons.size(); ++i) {
        // Columns start at 170, 450, 730 and so on. writeContactSheet places the file names with
        // the same formula, so change both together.
        const QRect box(labelWidth + i * (tile + gap), top, tile, tile);
        p.fillRect(box, QColor::fromRgb(background));
        p.drawImage(box, icons[i]); // nearest neighbour: smooth scaling is off
    }
}

// The icons at their real size over a strip of sea water and one of sky.
void drawActualSize(QPainter& p, int top, const QList<QImage>& icons) {
    const QRgb backgrounds[] = {seaWater, sky};
    for (int row = 0; row < 2; ++row) {
        // A 48-pixel strip leaves 8 pixels above and below a 32-pixel icon, and the two strips
        // fill the 96 pixels that writeContactSheet reserves.
        const QRect strip(labelWidth, top + row * 48, 357, 48);
        p.fillRect(strip, QColor::fromRgb(backgrounds[row]));
        for (int i = 0; i < icons.size(); ++i)
            p.drawImage(QPoint(strip.left() + 16 + i * 64, strip.top() + 8), icons[i]);
    }
    p.setPen(ink);
    p.setFont(labelFont(18));
    p.drawText(QRect(gap, top, labelWidth - gap, 96), Qt::AlignVCenter | Qt::TextWordWrap,
               u"actual size"_s);
}

bool writeContactSheet(const QDir& data, const QString& path, QString& error) {
    QList<QImage> icons;
    for (const QString& name : iconFiles) {
        const auto icon = readIcon(data.filePath(name), 32);
        if (!icon) {
            error = u"%1 holds no 32 x 32 icon"_s.arg(name);
            return false;
        }
        icons.append(*icon);
    }
    QList<QImage> sizes;
    for (const int size : programIconPngSizes)
        sizes.append(QImage(data.filePath(u"strativa-%1.png"_s.arg(size))));

    // With five icons the width is 170 + 5 * 280 = 1570. The tops build on one another as 24, 56,
    // 336, 616 and 736, which makes the height 1016. A row that grows needs its number changed
    // here as well.
    const int width = labelWidth + int(icons.size()) * (tile + gap);
    const int namesTop = gap;
    const int blueTop = namesTop + 32;
    const int cyanTop = blueTop + tile + gap;
    const int actualTop = cyanTop + tile + gap;
    const int sizesTop = actualTop + 96 + gap;
    const int height = sizesTop + 256 + gap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(paper);
    QPainter p(&sheet);
    p.setPen(ink);
    p.setFont(labelFont(18));
    for (int i = 0; i < iconFiles.size(); ++i)
        p.drawText(QRect(labelWidth + i * (tile + gap), namesTop, tile, 28), Qt::AlignCenter,
                   iconFiles[i]);
    drawTileRow(p, blueTop, icons, seaWater, u"over sea water (0,0,255), ×8"_s);
    drawTileRow(p, cyanTop, icons, sky, u"over sky (0,255,255), ×8"_s);
    drawActualSize(p, actualTop, icons);
    p.drawText(QRect(gap, sizesTop, labelWidth - gap, 256), Qt::AlignVCenter | Qt::TextWordWrap,
               u"strativa-<size>.png"_s);
    int x = labelWidth;
    for (const QImage& image : sizes) {
        // Lines up the bottom edges: the 16-pixel image starts 240 pixels below sizesTop, the
        // 256-pixel one right at it.
        p.drawImage(QPoint(x, sizesTop + 256 - image.height()), image);
        x += image.width() + gap;
    }
    p.end();
    if (!sheet.save(path, "PNG")) {
        error = u"%1 cannot be written"_s.arg(path);
        return false;
    }
    return true;
}

// --- the waveform plots ------------------------------------------------------

// The samples of a mono 16-bit WAV file as fractions of full scale.
std::optional<std::vector<double>> readMonoWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Takes the first "data" tag in the file; its 32-bit length follows at +4 and the samples at
    // +8. The test below makes sure those eight bytes exist before the length is read.
    const qsizetype data = bytes.indexOf("data");
    if (!bytes.startsWith("RIFF") || data < 0 || data + 8 > bytes.size())
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    // The stated length is capped by the bytes that really follow, so a cut-off file is read as
    // far as it goes. Halving drops an odd last byte.
    const qsizetype count =
        std::min<qsizetype>(qFromLittleEndian<quint32>(p + data + 4), bytes.size() - data - 8) / 2;
    std::vector<double> samples;
    // -32768 becomes -1.0 and 16384 becomes 0.5.
    for (qsizetype i = 0; i < count; ++i)
        samples.push_back(qFromLittleEndian<qint16>(p + data + 8 + 2 * i) / 32768.0);
    return samples;
}

// A fraction of 0.1 gives -20 dB. The floor of 1e-9, or -180 dB, keeps silence from reaching
// log10(0), which is minus infinity.
double decibels(double fraction) {
    return 20.0 * std::log10(std::max(fraction, 1e-9));
}

// A step for the time axis of 1, 2 or 5 times a power of ten that gives
// about ten ticks.
double tickStep(double ms) {
    // For 1400 ms raw is 140 and power 100; 100 is too small, so the step is 200. A raw of 7
    // exceeds 5 and falls through to 10. The logarithm needs ms above zero.
    const double raw = ms / 10.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10.0 * power;
}

// The samples must not be empty: the RMS divides by their number and the columns read s[0].
// writeWaveformPlots checks this before calling.
QImage waveformPlot(const QString& name, const std::vector<double>& s) {
    constexpr int w = 1200;
    constexpr int h = 360;
    const QRect area(70, 50, w - 100, h - 100);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);

    double peak = 0.0;
    double sum = 0.0;
    for (const double x : s) {
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    const double rms = std::sqrt(sum / double(s.size()));
    const double ms = 1000.0 * double(s.size()) / sampleRate;
    p.setPen(ink);
    p.setFont(labelFont(18));
    p.drawText(QRect(area.left(), 10, area.width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
               u"%1   %2 ms, %3 samples at %4 Hz, peak %5 dBFS, RMS %6 dBFS"_s.arg(name)
                   .arg(ms, 0, 'f', 1)
                   .arg(s.size())
                   .arg(sampleRate)
                   .arg(decibels(peak), 0, 'f', 1)
                   .arg(decibels(rms), 0, 'f', 1));

    // Full scale spans the plot height: the centre is at y = 179, so 1.0 maps to 49 and -1.0 to
    // 309.
    const auto yOf = [&](double v) { return area.center().y() - v * area.height() / 2.0; };
    p.setFont(labelFont(13));
    for (const double level : {1.0, 0.5, 0.0, -0.5, -1.0}) {
        // Lowering red alone gives the zero line a tint that sets it apart from the grey ones.
        p.setPen(QColor(level == 0.0 ? 150 : 215, 215, 215));
        p.drawLine(QPointF(area.left(), yOf(level)), QPointF(area.right(), yOf(level)));
        p.setPen(ink);
        p.drawText(QRectF(0, yOf(level) - 10, area.left() - 8, 20),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(level, 'g', 2));
    }
    const double step = tickStep(ms);
    // The small allowance keeps the last tick when the summed steps land just above ms through
    // rounding.
    for (double t = 0.0; t <= ms + 1e-9; t += step) {
        const double x = area.left() + t / ms * area.width();
        p.setPen(QColor(215, 215, 215));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(ink);
        p.drawText(QRectF(x - 40, area.bottom() + 6, 80, 20), Qt::AlignCenter,
                   u"%1 ms"_s.arg(t, 0, 'g', 4));
    }

    // Each column spans the lowest and highest sample that falls in it and
    // the last one before it, so that a sound with fewer samples than the
    // plot has columns still shows as one connected line.
    p.setPen(QColor(20, 60, 160));
    const double perColumn = double(s.size()) / area.width();
    for (int c = 0; c < area.width(); ++c) {
        // 529 samples over 1100 columns give 0.48 per column, so neighbouring columns can share
        // the same from. Raising to to at least from + 1 still gives each column a sample.
        const auto from = std::size_t(c * perColumn);
        const auto to = std::max(from + 1, std::size_t((c + 1) * perColumn));
        double low = s[from > 0 ? from - 1 : 0];
        double high = low;
        for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
            low = std::min(low, s[i]);
            high = std::max(high, s[i]);
        }
        p.drawLine(QPointF(area.left() + c, yOf(high)), QPointF(area.left() + c, yOf(low)));
    }
    p.end();
    return image;
}

bool writeWaveformPlots(const QDir& data, const QDir& out, QString& error) {
    if (!QDir().mkpath(out.path())) {
        error = u"%1 cannot be made"_s.arg(out.path());
        return false;
    }
    const QStringList wavs = data.entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
    for (const QString& name : wavs) {
        const auto samples = readMonoWav(data.filePath(name));
        if (!samples || samples->empty()) {
            error = u"%1 is not a mono 16-bit WAV file"_s.arg(name);
            return false;
        }
        // completeBaseName drops just the last suffix, so chime01.wav becomes chime01.png.
        const QString path = out.filePath(QFileInfo(name).completeBaseName() + u".png"_s);
        if (!waveformPlot(name, *samples).save(path, "PNG")) {
            error = u"%1 cannot be written"_s.arg(path);
            return false;
        }
    }
    return true;
}

} // namespace

bool writePreviews(const QString& dataDir, const QString& previewDir, QString& error) {
    const QDir data(dataDir);
    const QDir out(previewDir);
    if (!QDir().mkpath(out.path())) {
        error = u"%1 cannot be made"_s.arg(previewDir);
        return false;
    }
    return writeContactSheet(data, out.filePath(u"icons.png"_s), error) &&
           writeWaveformPlots(data, QDir(out.filePath(u"sounds"_s)), error);
}

} // namespace strativa::datagen
