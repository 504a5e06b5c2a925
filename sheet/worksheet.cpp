// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include "column_section.h"
#include "event_code.h"
#include "event_words.h"
#include "generator.h"
#include "marking_page.h"
#include "mono_fill.h"
#include "page_units.h"
#include "parallel.h"
#include "qr_code.h"
#include "sheet_files.h"
#include "surface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

constexpr double pageWidth = 210;
constexpr double margin = 15;

// Page 1: the final section and the columns beside it.
constexpr double sectionSize = 110;
constexpr double sectionTop = 56;
// 15 + 110 + 12 = 137 mm from the left edge, which leaves 210 - 15 - 137 = 58 mm for the columns.
constexpr double columnsLeft = margin + sectionSize + 12;
constexpr double columnsWidth = pageWidth - margin - columnsLeft;
constexpr double barWidth = 6;
// The earliest start of the blanks; a long legend pushes them further down.
constexpr double blanksTop = 196;
constexpr double blanksBottom = 284;

// Page 2: the answer key in a grid.
constexpr int keyColumns = 4;
// 180 / 4 = 45 mm, so a 40 mm picture has 2.5 mm free on either side.
constexpr double keyCellWidth = (pageWidth - 2 * margin) / keyColumns;
constexpr double keyPicture = 40;
// Holds the 40 mm picture, a caption from 41 to 46 mm and an explanation from 46 to 58 mm, which
// leaves 2 mm before the next row.
constexpr double keyCellHeight = 60;
// The highest the grid may start; long answer lines above it move it down.
constexpr double keyTop = 30;

QPen linePen(double widthMm, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(Qt::black, mm(widthMm), style);
    // Qt's default square cap would lengthen a line by half its pen width at both ends; the flat
    // cap stops at the given points.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Leaves its font and pen set on the painter, so code that draws lines after a text has to set its
// own pen again. Flags passed in replace the default alignment, but word wrap is added in either
// case.
void text(QPainter& p, const QRectF& r, double points, const QString& s,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, QColor colour = Qt::black) {
    p.setFont(sheetFont(points));
    p.setPen(colour);
    p.drawText(r, flags | Qt::TextWordWrap, s);
}

// A word printed with its reading (ルビ) over its kanji, the `length`
// characters from `from`, at its first use on a pupil's page.
struct Reading {
    QString word;
    int from;
    int length;
    QString kana;
};

const QList<Reading>& readings() {
    static const QList<Reading> table{
        {u"堆積"_s, 0, 2, u"たいせき"_s},         {u"隆起"_s, 0, 2, u"りゅうき"_s},
        {u"沈降"_s, 0, 2, u"ちんこう"_s},         {u"侵食"_s, 0, 2, u"しんしょく"_s},
        {u"しん食"_s, 2, 1, u"しょく"_s},         {u"溶岩"_s, 0, 2, u"ようがん"_s},
        {u"断層"_s, 0, 2, u"だんそう"_s},         {u"しゅう曲"_s, 3, 1, u"きょく"_s},
        {u"火山灰"_s, 0, 3, u"かざんばい"_s},     {u"凝灰岩"_s, 0, 3, u"ぎょうかいがん"_s},
        {u"火成岩"_s, 0, 3, u"かせいがん"_s},     {u"貫入"_s, 0, 2, u"かんにゅう"_s},
        {u"柱状図"_s, 0, 3, u"ちゅうじょうず"_s},
    };
    return table;
}

// The words of the page drawn so far that have had their reading.
using GivenReadings = QSet<QString>;

struct RubyMark {
    qsizetype at; // where the reading's kanji start in the text
    const Reading* reading;
};

// The words of `s` to give a reading: those not given yet, or all of them.
QList<RubyMark> rubyMarks(const QString& s, const GivenReadings& given, bool always) {
    QList<RubyMark> marks;
    for (const Reading& reading : readings()) {
        const qsizetype at = s.indexOf(reading.word);
        if (at >= 0 && (always || !given.contains(reading.word)))
            marks.append({at + reading.from, &reading});
    }
    return marks;
}

// The size of a reading over `points` type: half of it, but never so small
// that a pupil cannot read it on paper.
double rubyPoints(double points) {
    return std::max(points * 0.5, 3.5);
}

// The height a reading takes above a line of `points` type.
double rubyRoom(double points) {
    return rubyPoints(points) * 1.1 * 25.4 / 72;
}

// The readings a column's name takes: only those no wider than their
// kanji, since a wider one would reach over the leader line or the next
// column. The legend, drawn after the columns, gives the others.
QList<RubyMark> columnRubyMarks(QPainter& p, const QString& s, const GivenReadings& given,
                                double points) {
    const QFontMetricsF metrics(sheetFont(points), p.device());
    const QFontMetricsF small(sheetFont(rubyPoints(points)), p.device());
    QList<RubyMark> marks = rubyMarks(s, given, false);
    marks.removeIf([&](const RubyMark& mark) {
        return small.horizontalAdvance(mark.reading->kana) >
               metrics.horizontalAdvance(s.mid(mark.at, mark.reading->length)) * 1.02;
    });
    return marks;
}

// One line of text with the readings of `marks` above their kanji, which
// are then given on this page.
void rubyLine(QPainter& p, const QRectF& r, double points, const QString& s,
              const QList<RubyMark>& marks, GivenReadings& given, Qt::Alignment flags,
              QColor colour) {
    const QFont font = sheetFont(points);
    const QFontMetricsF metrics(font, p.device());
    const double width = metrics.horizontalAdvance(s);
    const double x = flags & Qt::AlignRight     ? r.right() - width
                     : flags & Qt::AlignHCenter ? r.center().x() - width / 2
                                                : r.left();
    const double top = flags & Qt::AlignTop      ? r.top()
                       : flags & Qt::AlignBottom ? r.bottom() - metrics.height()
                                                 : r.center().y() - metrics.height() / 2;
    const double baseline = top + metrics.ascent();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(x, baseline), s);

    const QFont small = sheetFont(rubyPoints(points));
    const QFontMetricsF smallMetrics(small, p.device());
    // The kana sit just above the kanji, whose tops come near a full em
    // above the baseline.
    const double kanaBaseline = baseline - points * dpi / 72 * 0.9 - smallMetrics.descent();
    p.setFont(small);
    for (const RubyMark& mark : marks) {
        const double from = x + metrics.horizontalAdvance(s.left(mark.at));
        const double wide = metrics.horizontalAdvance(s.mid(mark.at, mark.reading->length));
        const double kana = smallMetrics.horizontalAdvance(mark.reading->kana);
        p.drawText(QPointF(from + (wide - kana) / 2, kanaBaseline), mark.reading->kana);
        given.insert(mark.reading->word);
    }
}

// One line of text whose words of the table get their readings above them
// at their first use on the page (every one with `always`, as in the word
// bank).
void rubyText(QPainter& p, const QRectF& r, double points, const QString& s, GivenReadings& given,
              bool always = false, Qt::Alignment flags = Qt::AlignLeft | Qt::AlignVCenter,
              QColor colour = Qt::black) {
    rubyLine(p, r, points, s, rubyMarks(s, given, always), given, flags, colour);
}

// Rectangles of one colour that together cover the picture: runs of a row,
// each grown downward while the rows below repeat it exactly.
struct Patch {
    int x, y, width, height;
    QRgb colour;
};

// Works row by row: a run that repeats the position, width and colour of a patch reaching the row
// above makes that patch taller, and any other run starts a new patch.
QList<Patch> patchesOf(const QImage& source) {
    // The scan lines are read as QRgb below, which needs a format of 32 bits to a pixel.
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    QList<Patch> done;
    // Patches that reach down to the previous row and may still grow; those in `done` are
    // finished.
    QList<Patch> open;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QList<Patch> row;
        for (int x = 0; x < image.width();) {
            const QRgb colour = line[x];
            int end = x + 1;
            // Takes the longest run of one colour: a row A A B B B gives a run at 0 of width 2 and
            // one at 2 of width 3.
            while (end < image.width() && line[end] == colour)
                ++end;
            row.append({x, y, end - x, 1, colour});
            x = end;
        }
        QList<Patch> stillOpen;
        for (Patch& run : row) {
            // At most one open patch can match, since the runs of one row all begin at different
            // x.
            auto same = std::find_if(open.begin(), open.end(), [&](const Patch& p) {
                return p.x == run.x && p.width == run.width && p.colour == run.colour;
            });
            if (same != open.end()) {
                ++same->height;
                // Copied before the erase, which makes the iterator invalid.
                stillOpen.append(*same);
                open.erase(same);
            } else {
                stillOpen.append(run);
            }
        }
        // The patches continued by this row have been erased from `open`, so what remains ended on
        // the row above.
        done.append(open);
        open = stillOpen;
    }
    done.append(open);
    // Patches are finished in the order of their lower edges; picture() draws them by top row and
    // then by left column.
    std::sort(done.begin(), done.end(), [](const Patch& a, const Patch& b) {
        return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    });
    return done;
}

// The raster size of a picture `sizeMm` wide in black and white.
QSize monoSize(double widthMm, double heightMm) {
    return {int(std::lround(widthMm * monoDpi / 25.4)),
            int(std::lround(heightMm * monoDpi / 25.4))};
}

// The black-and-white pictures of a sheet, made before painting because they
// can be made side by side: the final section large, every step small.
struct MonoPictures {
    // Null when printing in colour, which makes picture() paint the colour patches instead.
    QImage section;
    // One for each step at the same index as in the sheet, or empty when printing in colour.
    QList<QImage> steps;
};

// The colours of an RGB32 picture in the order they are met, row by row; a
// run of one colour along a row is looked up once, as a section's layers are
// wide.
QList<QRgb> coloursOf(const QImage& image) {
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((x == 0 || line[x] != line[x - 1]) && !colours.contains(line[x]))
                colours.append(line[x]);
        }
    }
    return colours;
}

// A thin line along the pixels' edges wherever two look-alike colours meet,
// so that the pupil sees two rocks where the colours alone would show one.
// A black-and-white picture parts every two rocks already.
void drawLookAlikeEdges(QPainter& p, const QRectF& r, const QImage& source) {
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const double pixel = r.width() / image.width();
    QPen pen = linePen(0.12);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    // Most pictures hold no two look-alike colours: find out from the few
    // colours they hold before looking at every edge.
    const QList<QRgb> colours = coloursOf(image);
    QSet<QRgb> alike;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (lookAlike(colours[i], colours[j]))
                alike += {colours[i], colours[j]};
        }
    }
    if (alike.isEmpty())
        return;
    auto lookAlikeAt = [&](QRgb a, QRgb b) {
        return a != b && alike.contains(a) && alike.contains(b) && lookAlike(a, b);
    };
    auto edge = [&](double x0, double y0, double x1, double y1) {
        p.drawLine(QPointF(r.left() + x0 * pixel, r.top() + y0 * pixel),
                   QPointF(r.left() + x1 * pixel, r.top() + y1 * pixel));
    };
    // Edges between a row and the one above, joined along the row.
    for (int y = 1; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            if (!lookAlikeAt(at(x, y - 1), at(x, y))) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < image.width() && lookAlikeAt(at(end, y - 1), at(end, y)))
                ++end;
            edge(x, y, end, y);
            x = end;
        }
    }
    // Edges between a column and the one to its left, joined down the column.
    for (int x = 1; x < image.width(); ++x) {
        for (int y = 0; y < image.height();) {
            if (!lookAlikeAt(at(x - 1, y), at(x, y))) {
                ++y;
                continue;
            }
            int end = y + 1;
            while (end < image.height() && lookAlikeAt(at(x - 1, end), at(x, end)))
                ++end;
            edge(x, y, x, end);
            y = end;
        }
    }
}

// The picture as filled rectangles rather than an embedded image: the PDF
// writer would store an image as JPEG, which blurs the exact layer colours.
// Each rectangle reaches half a pixel into its neighbours to the right and
// below, which are drawn later, so that no hairline seam shows between them.
// A black-and-white picture is a one-bit image, which is stored losslessly.
void picture(QPainter& p, const QRectF& r, const QImage& image, const QImage& mono) {
    if (!mono.isNull()) {
        p.setPen(Qt::black);
        p.drawImage(r, mono);
    } else {
        const double pixel = r.width() / image.width();
        for (const Patch& patch : patchesOf(image)) {
            const bool lastColumn = patch.x + patch.width == image.width();
            const bool lastRow = patch.y + patch.height == image.height();
            p.fillRect(QRectF(r.left() + patch.x * pixel, r.top() + patch.y * pixel,
                              (patch.width + (lastColumn ? 0 : 0.5)) * pixel,
                              (patch.height + (lastRow ? 0 : 0.5)) * pixel),
                       QColor::fromRgb(patch.colour));
        }
    }
    if (mono.isNull())
        drawLookAlikeEdges(p, r, image);
    p.setPen(linePen(0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// A patch of one colour: the colour itself, or its black-and-white fill.
void swatch(QPainter& p, const QRectF& r, QRgb colour, bool mono) {
    if (!mono) {
        p.fillRect(r, QColor::fromRgb(colour));
        return;
    }
    // The rectangle is in painter units of dpi to the inch, so the ratio of the two resolutions
    // turns it into dots; fractions are cut off.
    const QSize size(int(r.width() * monoDpi / dpi), int(r.height() * monoDpi / dpi));
    p.setPen(Qt::black);
    p.drawImage(r, monoSwatch(colour, size));
}

// Takes the position in the sheet's list of columns, not the x of the column: 0 gives A and 3
// gives D, the last letter needed for maxColumns columns.
QString columnLetter(int i) {
    return QString(QChar(u'A' + i));
}

void drawHeader(QPainter& p, const Sheet& sheet, bool noteSwaps) {
    if (sheet.number)
        text(p, box(margin, 12, 30, 12), 16, u"No. %1"_s.arg(*sheet.number));
    text(p, box(margin, 12, pageWidth - 2 * margin, 12), 20, worksheetTitle(), Qt::AlignCenter);
    text(p, box(margin, 26, pageWidth - 2 * margin, 7), 11,
         u"　　年　　組　　番　名前＿＿＿＿＿＿＿＿＿＿＿＿"_s, Qt::AlignRight | Qt::AlignVCenter);
    // Begins a line of its own, so that no scrap of it is left alone on the last.
    const QString swaps =
        u"\nとなりどうしを入れかえても同じ断面になるところは、どちらの順に書いても"
        u"かまいません。"_s;
    text(p, box(margin, 35, pageWidth - 2 * margin, 14), 10.5,
         u"下の図は、ある場所の地層の断面です。この地層ができるまでに起きたできごとを、"
         u"起きた順に下のらんに書きましょう。"_s +
             (noteSwaps && !sheet.swappable.isEmpty() ? swaps : QString()));
}

// Without columns the section is centred at (210 - 110) / 2 = 50 mm; with them it moves to the
// margin to make room. The picture and the marks over it both ask here, so they stay together.
double sectionLeft(const QList<int>& columns) {
    return columns.isEmpty() ? (pageWidth - sectionSize) / 2 : margin;
}

// The upper edge of a picture row on the page: row 0 lies at 56 mm and the lower edge of the last
// row at 166 mm. The columns and the ruler use it too, which keeps them level with the section
// beside them.
double rowToMm(int row) {
    return sectionTop + row * sectionSize / Surface::size;
}

void drawColumnMarks(QPainter& p, const QList<int>& columns) {
    const double left = sectionLeft(columns);
    for (int i = 0; i < columns.size(); ++i) {
        // Half a pixel is added to put the mark on the middle of the pixel column rather than on
        // its left edge.
        const double x = left + (columns[i] + 0.5) * sectionSize / Surface::size;
        // Set anew for each column, because text() leaves a solid black pen behind.
        p.setPen(linePen(0.3, Qt::DashLine));
        p.drawLine(point(x, sectionTop), point(x, sectionTop + sectionSize));
        text(p, box(x - 4, sectionTop - 6, 8, 5), 10, columnLetter(i), Qt::AlignCenter);
    }
}

// The height, in picture rows from the section's bottom, that the scale of
// the columns reaches: the next ten at or above the highest column's top.
int scaleSpan(const QImage& finalPicture, const QList<int>& columns) {
    int highest = 0;
    for (int x : columns) {
        const QList<Run> runs = columnRuns(finalPicture, x);
        if (!runs.isEmpty())
            highest = std::max(highest, Surface::size - runs.first().top);
    }
    return std::min((highest + 9) / 10 * 10, Surface::size);
}

// A name beside a run of a column and where it ends up: at the run's middle,
// or moved up or down to clear its neighbours, joined to the run by a line.
struct ColumnLabel {
    QString text;
    double middle = 0; // of the run, mm
    double top = 0;    // of the label, mm
    double height = 0;
};

// Moves the labels, in order from the top, apart by at least `gap`: each down
// below the one before, then, where they would run past `bottom`, each up
// above the one after, but never above `ceiling`.
void spreadLabels(QList<ColumnLabel>& labels, double ceiling, double bottom, double gap) {
    double end = ceiling;
    for (ColumnLabel& label : labels) {
        label.top = std::max(label.middle - label.height / 2, end);
        end = label.top + label.height + gap;
    }
    double start = bottom;
    for (qsizetype i = labels.size() - 1; i >= 0; --i) {
        ColumnLabel& label = labels[i];
        label.top = std::max(ceiling, std::min(label.top, start - label.height));
        start = label.top - gap;
    }
}

// How a column is drawn: the width of its bar and the size of its names,
// smaller when four columns share the room.
struct ColumnStyle {
    double bar = 6;
    double points = 7;
    double leader = 2.2; // from the bar to the names
};

// A column's name as it is to be drawn: from the middle of its run (mm) to
// the middle of its base line.
struct PlacedName {
    QString name;
    QPointF run;
    QPointF text;
};

// One columnar section: the runs of the column at the rows of the section
// beside it, parted by thin lines, an ash bed or the intrusion named as its
// rock, a fault mark or an erosion surface as a named line across the
// column. A name that has no room beside its run is moved clear of the
// others and joined to the run by a leader line; none is left out. Returns
// the names, to be drawn after every column.
QList<PlacedName> drawColumn(QPainter& p, const QImage& finalPicture, int x, int index, double left,
                             const ColumnStyle& style, bool mono, GivenReadings& ahead) {
    const QList<Run> runs = columnRuns(finalPicture, x);
    if (runs.isEmpty())
        return {};
    const double bar = style.bar;
    const double top = rowToMm(runs.first().top);
    const double bottom = rowToMm(Surface::size);
    text(p, box(left - 2, top - 11, bar + 4, 5), 10, columnLetter(index), Qt::AlignCenter);
    text(p, box(left - 4, top - 6, bar + 8, 4), 6.5, u"x=%1"_s.arg(x), Qt::AlignCenter);
    QList<ColumnLabel> labels;
    for (const Run& run : runs) {
        const double y = rowToMm(run.top);
        const double h = run.rows * sectionSize / Surface::size;
        const RockKind kind = kindOf(run.colour);
        if (kind == RockKind::Black) {
            // Filled as well, so that no white sliver shows where the run is
            // taller than the line.
            p.fillRect(box(left, y, bar, h), Qt::black);
            p.setPen(linePen(0.5));
            p.drawLine(point(left - 0.6, y + h / 2), point(left + bar + 0.6, y + h / 2));
            labels.append({lineName(lineOf(finalPicture, x, run)), y + h / 2});
            continue;
        }
        swatch(p, box(left, y, bar, h), run.colour, mono);
        if (&run != &runs.first()) {
            p.setPen(linePen(0.12));
            p.drawLine(point(left, y), point(left + bar, y));
        }
        if (const QString name = rockName(kind); !name.isEmpty())
            labels.append({name, y + h / 2});
    }
    p.setPen(linePen(0.25));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box(left, top, bar, bottom - top));

    // Room for a reading over the first use of a word on the page; `ahead`
    // holds the words of the columns before, whose names are drawn first.
    for (ColumnLabel& label : labels) {
        label.height = style.points * 25.4 / 72 * 1.15;
        const QList<RubyMark> marks = columnRubyMarks(p, label.text, ahead, style.points);
        if (!marks.isEmpty())
            label.height += rubyRoom(style.points);
        for (const RubyMark& mark : marks)
            ahead.insert(mark.reading->word);
    }
    spreadLabels(labels, top - 1.5, bottom + 2, 0.3);
    const double textLeft = left + bar + style.leader;
    QList<PlacedName> names;
    for (const ColumnLabel& label : labels) {
        const double textMiddle =
            label.top + label.height - style.points * 25.4 / 72 * 1.15 / 2; // of the base line
        names.append(
            {label.text, QPointF(left + bar, label.middle), QPointF(textLeft, textMiddle)});
    }
    return names;
}

// The names of the columns, drawn once every column is, so that a reading
// wider than its word may reach over the next column.
void drawColumnNames(QPainter& p, const QList<PlacedName>& names, const ColumnStyle& style,
                     GivenReadings& given) {
    for (const PlacedName& name : names) {
        p.setPen(linePen(0.12));
        const QPointF bend = name.run + QPointF(0.5, 0);
        p.drawLine(point(name.run.x(), name.run.y()), point(bend.x(), bend.y()));
        p.drawLine(point(bend.x(), bend.y()), point(name.text.x() - 0.2, name.text.y()));
        rubyLine(p, box(name.text.x(), name.text.y() - 2, 20, 4), style.points, name.name,
                 columnRubyMarks(p, name.name, given, style.points), given,
                 Qt::AlignLeft | Qt::AlignVCenter, Qt::black);
    }
}

// A ruler of height in picture rows up from the bottom of the section, as
// far as the highest column reaches.
void drawHeightScale(QPainter& p, double x, int span) {
    p.setPen(linePen(0.25));
    p.drawLine(point(x, rowToMm(Surface::size)), point(x, rowToMm(Surface::size - span)));
    for (int rows = 0; rows <= span; rows += 10) {
        const double y = rowToMm(Surface::size - rows);
        const double tick = rows % 50 == 0 ? 1.5 : 0.8;
        p.setPen(linePen(0.25));
        p.drawLine(point(x - tick, y), point(x, y));
        // Every 50, and the top unless a label of 50 is near it.
        if (rows % 50 == 0 || (rows == span && span % 50 >= 20))
            text(p, box(x - 9, y - 1.3, 7, 2.6), 6, QString::number(rows),
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    text(p, box(x - 9, rowToMm(Surface::size - span) - 7, 12, 5), 6, u"高さ（点）"_s,
         Qt::AlignLeft | Qt::AlignBottom);
}

void drawColumns(QPainter& p, const QImage& finalPicture, const QList<int>& columns, bool mono,
                 GivenReadings& given) {
    rubyText(p, box(columnsLeft, sectionTop, columnsWidth, 5), 10, u"柱状図"_s, given);
    text(p, box(columnsLeft, sectionTop + 5, columnsWidth, 8), 7,
         u"目もり：断面図の下のはしからの高さ（点）"_s, Qt::AlignLeft | Qt::AlignTop);
    constexpr double scaleWidth = 10;
    drawHeightScale(p, columnsLeft + scaleWidth - 2, scaleSpan(finalPicture, columns));
    const double slot = (columnsWidth - scaleWidth) / std::max(int(columns.size()), 2);
    const ColumnStyle style = slot >= 15 ? ColumnStyle{6, 7, 2.2} : ColumnStyle{4, 5.5, 1.5};
    GivenReadings ahead = given;
    QList<PlacedName> names;
    for (int i = 0; i < columns.size(); ++i)
        names += drawColumn(p, finalPicture, columns[i], i, columnsLeft + scaleWidth + 1 + i * slot,
                            style, mono, ahead);
    drawColumnNames(p, names, style, given);
}

// Every colour of the picture (the columns show no other), grouped by kind
// in the order of the kinds; a fault mark or an erosion surface as a line.
// In black and white a fill is shown once, however many colours share it.
// Returns where the legend ends.
double drawLegend(QPainter& p, const QImage& finalPicture, bool mono, GivenReadings& given) {
    const QImage image = finalPicture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> seen;
    for (QRgb colour : coloursOf(image)) {
        if (!seen.contains(colour | 0xff000000u))
            seen.append(colour | 0xff000000u);
    }
    std::sort(seen.begin(), seen.end(), [](QRgb a, QRgb b) {
        return std::pair(int(kindOf(a)), a) < std::pair(int(kindOf(b)), b);
    });
    if (mono) {
        QList<MonoFill> fills;
        seen.removeIf([&](QRgb colour) {
            const MonoFill fill = monoFillOf(colour);
            if (fills.contains(fill))
                return true;
            fills.append(fill);
            return false;
        });
    }
    constexpr double swatchSize = 3.6;
    constexpr double step = swatchSize + 0.6;
    constexpr double lineHeight = 6.5; // room for readings above the names
    constexpr double namePoints = 9;
    const double right = pageWidth - margin;
    double x = margin;
    double y = sectionTop + sectionSize + 6;
    text(p, box(x, y, 12, 5), namePoints, u"記号"_s);
    x += 12;
    p.setFont(sheetFont(namePoints));
    const QFontMetricsF metrics(p.font(), p.device());
    for (qsizetype i = 0; i < seen.size();) {
        const RockKind kind = kindOf(seen[i]);
        qsizetype end = i;
        while (end < seen.size() && kindOf(seen[end]) == kind)
            ++end;
        const QString name = kindName(kind);
        const double nameWidth = mmOfDots(metrics.horizontalAdvance(name)) + 1;
        if (x + step + nameWidth > right) {
            x = margin + 12;
            y += lineHeight;
        }
        for (; i < end; ++i) {
            if (x + step > right) {
                x = margin + 12;
                y += lineHeight;
            }
            const QRectF r = box(x, y + 0.7, swatchSize, swatchSize);
            if (kind == RockKind::Black) {
                p.setPen(linePen(0.5));
                p.drawLine(point(x, y + 0.7 + swatchSize / 2),
                           point(x + swatchSize, y + 0.7 + swatchSize / 2));
            } else {
                swatch(p, r, seen[i], mono);
                p.setPen(linePen(0.15));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            x += step;
        }
        if (x + nameWidth > right) {
            x = margin + 12;
            y += lineHeight;
        }
        rubyText(p, box(x + 0.5, y, nameWidth, 5), namePoints, name, given);
        x += nameWidth + 5;
    }
    return y + lineHeight;
}

// The events the pupil may write, in the words of the buttons, each with its
// reading: those of the sheet's level, or all of them.
void drawWordBank(QPainter& p, double top, int level, GivenReadings& given) {
    const std::optional<exercise::Level> ofLevel = exercise::levelOf(level);
    QStringList names;
    for (int c = 1; c <= operationCount; ++c) {
        const auto code = EventCode(c);
        if (!ofLevel || std::ranges::find(ofLevel->operations, code) != ofLevel->operations.end())
            names.append(captionOf(code));
    }
    rubyText(p, box(margin, top, pageWidth - 2 * margin, 6), 9.5,
             u"できごとのことば：　"_s + names.join(u"　"_s), given, true);
}

// Step 1 is filled in as the example; a blank line for every later step,
// in two columns when one would leave too little room to write by hand.
void drawBlanks(QPainter& p, int stepCount, double top, double bottom, GivenReadings& given) {
    constexpr double handwriting = 8.5; // mm a row at least, where the page allows
    const bool twoColumns = stepCount > 8 || (bottom - top) / stepCount < handwriting;
    const int perColumn = twoColumns ? (stepCount + 1) / 2 : stepCount;
    const double columnWidth = (pageWidth - 2 * margin) / 2;
    const double rowHeight = std::min(11.0, (bottom - top) / perColumn);
    for (int step = 1; step <= stepCount; ++step) {
        const int column = twoColumns ? (step - 1) / perColumn : 0;
        const int row = twoColumns ? (step - 1) % perColumn : step - 1;
        const double x = margin + column * columnWidth;
        const double y = top + row * rowHeight;
        text(p, box(x, y, 8, rowHeight), 12, QString::number(step),
             Qt::AlignRight | Qt::AlignVCenter);
        if (step == 1) {
            rubyText(p, box(x + 12, y, columnWidth - 16, rowHeight), 11,
                     captionOf(EventCode::Deposition) + u"（はじめの地層）"_s, given, false,
                     Qt::AlignLeft | Qt::AlignVCenter, Qt::darkGray);
            continue;
        }
        p.setPen(linePen(0.25));
        p.drawLine(point(x + 11, y + rowHeight * 0.8),
                   point(x + columnWidth - 6, y + rowHeight * 0.8));
    }
}

// Skips step 1, the initial section, which is no event of the history. The list must not be empty,
// or begin() + 1 would lie past its end.
int ashFalls(const Sheet& sheet) {
    return int(std::count_if(sheet.steps.begin() + 1, sheet.steps.end(),
                             [](const Step& s) { return s.code == EventCode::VolcanicAsh; }));
}

// Asked by both pages, so the answer key has a correlation answer exactly when the pupil's page
// has the question.
std::optional<Correlation> correlationOfSheet(const Sheet& sheet) {
    return correlationOf(sheet.steps.last().picture, sheet.columns, ashFalls(sheet));
}

// The two members of the correlation are positions in the sheet's columns, which is why they can
// be turned into letters here.
QString correlationQuestion(const Correlation& c) {
    return u"%1 と %2 で同じ火山灰の層はどれですか"_s.arg(columnLetter(c.first),
                                                          columnLetter(c.second));
}

void drawPupilPage(QPainter& p, const Sheet& sheet, const MonoPictures& mono,
                   const PrintStyle& style) {
    const bool isMono = style.mono;
    const QImage& finalPicture = sheet.steps.last().picture;
    GivenReadings given;
    drawHeader(p, sheet, style.noteSwaps);
    picture(p, box(sectionLeft(sheet.columns), sectionTop, sectionSize, sectionSize), finalPicture,
            mono.section);
    if (!sheet.columns.isEmpty()) {
        drawColumnMarks(p, sheet.columns);
        drawColumns(p, finalPicture, sheet.columns, isMono, given);
    }
    const double legendEnd = drawLegend(p, finalPicture, isMono, given);
    drawWordBank(p, legendEnd + 1, sheet.level, given);
    const auto correlation = correlationOfSheet(sheet);
    const double blanksEnd =
        sheet.link.isEmpty() ? blanksBottom : blanksBottom - linkStripHeight(sheet.link);
    const double bottom = correlation ? blanksEnd - 8 : blanksEnd;
    drawBlanks(p, int(sheet.steps.size()), std::max(blanksTop, legendEnd + 10), bottom, given);
    if (correlation)
        rubyText(p, box(margin, bottom + 2, pageWidth - 2 * margin, 7), 10.5,
                 u"地層の対比：　"_s + correlationQuestion(*correlation) +
                     u"。柱状図の上で線で結びましょう。"_s,
                 given);
    if (!sheet.link.isEmpty())
        drawLinkStrip(p, sheet.link, blanksEnd + 2);
}

// Pieces of a line of the key, going on over the next line only between two
// pieces, so that no step is parted from its number or broken inside its
// word.
QString keyLines(QPainter& p, const QStringList& pieces, double points, double width) {
    const QFontMetricsF metrics(sheetFont(points), p.device());
    return piecesOnLines(pieces,
                         [&](const QString& s) { return metrics.horizontalAdvance(s) > width; });
}

QStringList answerPieces(const Sheet& sheet) {
    QStringList pieces{u"こたえ：　1 堆積（はじめの地層）"_s};
    for (int i = 1; i < sheet.steps.size(); ++i)
        pieces.append(u" → %1 %2"_s.arg(i + 1).arg(captionOf(sheet.steps[i].code)));
    return pieces;
}

QString swapLine(const Sheet& sheet) {
    if (sheet.swappable.isEmpty())
        return u"入れかえてもよい順番：なし"_s;
    QStringList pairs;
    // An entry i stands for steps i + 2 and i + 3, so 0 is printed as 2 and 3.
    for (int i : sheet.swappable)
        pairs.append(u"%1 と %2"_s.arg(i + 2).arg(i + 3));
    return u"入れかえてもよい順番（どちらの順でも同じ断面になります）：　"_s + pairs.join(u"、"_s);
}

QStringList correlationPieces(const Sheet& sheet, const Correlation& c) {
    const QList<int>& columns = sheet.columns;
    QStringList matches;
    for (int k = 0; k < c.firstBeds.size(); ++k)
        // In the heights of the pupil's scale, counted up from the section's bottom.
        matches.append(
            u"%1 の上から%2番目（高さ %3〜%4 点） と %5 の上から%2番目（高さ %6〜%7 点）"_s
                .arg(columnLetter(c.first))
                .arg(k + 1)
                .arg(Surface::size - c.firstBeds[k].top - c.firstBeds[k].rows)
                .arg(Surface::size - c.firstBeds[k].top)
                .arg(columnLetter(c.second))
                .arg(Surface::size - c.secondBeds[k].top - c.secondBeds[k].rows)
                .arg(Surface::size - c.secondBeds[k].top));
    for (qsizetype k = 0; k + 1 < matches.size(); ++k)
        matches[k] += u"、"_s; // at a line's end, never at the start of the next
    matches.first().prepend(u"地層の対比（%1 は x=%2、%3 は x=%4）：　"_s.arg(columnLetter(c.first))
                                .arg(columns[c.first])
                                .arg(columnLetter(c.second))
                                .arg(columns[c.second]));
    return matches;
}

// A step is swappable as the later or the earlier half of a pair: step 3 is event 1 and looks for
// the entries 0 and 1. Step 1 looks for -2 and -1, which stand for no pair.
bool isSwappable(const Sheet& sheet, int step) {
    const int event = step - 2; // step 1 is the initial section, step 2 event 0
    return sheet.swappable.contains(event - 1) || sheet.swappable.contains(event);
}

void drawAnswerPage(QPainter& p, const Sheet& sheet, const MonoPictures& mono) {
    const QString title = u"こたえ（先生用）"_s;
    text(p, box(margin, 10, pageWidth - 2 * margin, 10), 16,
         sheet.number ? u"No. %1　"_s.arg(*sheet.number) + title : title, Qt::AlignCenter);
    double y = 21;
    const double width = mm(pageWidth - 2 * margin);
    QStringList lines{keyLines(p, answerPieces(sheet), 8.5, width), swapLine(sheet)};
    if (const auto correlation = correlationOfSheet(sheet))
        lines.append(keyLines(p, correlationPieces(sheet, *correlation), 8.5, width));
    p.setFont(sheetFont(8.5));
    for (const QString& line : lines) {
        const QRectF room = box(margin, y, pageWidth - 2 * margin, 30);
        const QRectF used =
            p.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        text(p, room, 8.5, line, Qt::AlignLeft | Qt::AlignTop);
        y += mmOfDots(used.height()) + 1;
    }
    const double gridTop = std::max(keyTop, y + 2);
    const auto& steps = sheet.steps;
    for (int i = 0; i < steps.size(); ++i) {
        const double x = margin + (i % keyColumns) * keyCellWidth + (keyCellWidth - keyPicture) / 2;
        const double top = gridTop + (i / keyColumns) * keyCellHeight;
        picture(p, box(x, top, keyPicture, keyPicture), steps[i].picture,
                mono.steps.isEmpty() ? QImage() : mono.steps[i]);
        const QString mark = isSwappable(sheet, i + 1) ? u"（入れかえ可）"_s : QString();
        text(p, box(x, top + keyPicture + 1, keyPicture + 6, 5), 9,
             steps[i].listLine.trimmed() + mark);
        text(p, box(x, top + keyPicture + 6, keyPicture, 12), 7, steps[i].explanation.trimmed(),
             Qt::AlignLeft | Qt::AlignTop);
    }
}

MonoPictures monoPicturesOf(const Sheet& sheet, bool mono) {
    MonoPictures pictures;
    if (!mono)
        return pictures;
    // Made at the size of the box each picture is later drawn in: 110 mm for the section and 40 mm
    // for a step.
    pictures.section = monoPicture(sheet.steps.last().picture, monoSize(sectionSize, sectionSize));
    for (const Step& step : sheet.steps)
        pictures.steps.append(monoPicture(step.picture, monoSize(keyPicture, keyPicture)));
    return pictures;
}

QList<MonoPictures> monoPicturesOf(const QList<Sheet>& sheets, const PrintStyle& style) {
    // Given its full size before the work starts, so that each task writes only its own element
    // and the results keep the order of the sheets. In colour the elements stay empty, but there
    // is still one for each sheet to be indexed.
    std::vector<MonoPictures> pictures(std::size_t(sheets.size()));
    if (style.mono)
        forEachInParallel(int(sheets.size()), style.threads, [&](int i) {
            pictures[std::size_t(i)] = monoPicturesOf(sheets[i], true);
        });
    return QList<MonoPictures>(pictures.begin(), pictures.end());
}

// Qt stamps the PDF with the time of writing and offers no way to set it. For
// reproducible output the stamp is rewritten, same length, to the given time.
// Qt writes it near the start, so only the file's head is searched.
bool stampCreationDate(CheckedFile& file, std::optional<qint64> epoch) {
    if (!epoch)
        return true;
    QByteArray head(64 * 1024, '\0');
    const qint64 read = file.readAt(0, head.data(), head.size());
    if (read < 0)
        return false;
    head.truncate(read);
    static const QRegularExpression stamp(u"/CreationDate \\(D:(\\d{14})Z\\)"_s);
    const auto match = stamp.match(QString::fromLatin1(head));
    if (!match.hasMatch())
        return true;
    const QByteArray date = QDateTime::fromSecsSinceEpoch(*epoch, QTimeZone::utc())
                                .toString(u"yyyyMMddHHmmss"_s)
                                .toLatin1();
    return date.size() == 14 && file.overwrite(match.capturedStart(1), date);
}

// Returns false so that a caller can set the reason and leave in one statement; a caller that
// wants no reason passes null.
bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// One PDF being written page by page into a new file whose every write is
// checked, so that a full disk is never taken for a finished file.
class PdfBook {
public:
    explicit PdfBook(const QString& path) : path_(path), file_(path) {}

    bool begin(QString* error) {
        if (!file_.openNew(error))
            return false;
        writer_.emplace(&file_);
        writer_->setResolution(dpi);
        writer_->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer_->setTitle(worksheetTitle());
        writer_->setCreator(u"strativa-sheet"_s);
        if (!painter_.begin(&*writer_))
            return fail(error, sheetText(u"cannot write %1").arg(path_));
        return true;
    }

    QPainter& painter() { return painter_; }

    QPainter& nextPage() {
        if (!first_)
            writer_->newPage();
        first_ = false;
        return painter_;
    }

    bool finish(const PrintStyle& style, QString* error) {
        painter_.end();
        writer_.reset();
        // A disk full from the first byte on is named as full, not as empty.
        const bool stamped = file_.writtenSize() > 0 && stampCreationDate(file_, style.epoch);
        if (!file_.finish(error))
            return false;
        if (file_.writtenSize() == 0)
            return fail(error, sheetText(u"nothing could be written to %1").arg(path_));
        return stamped || fail(error, sheetText(u"cannot write %1").arg(path_));
    }

private:
    QString path_;
    CheckedFile file_;
    std::optional<QPdfWriter> writer_;
    QPainter painter_;
    bool first_ = true;
};

} // namespace

// The program's rounded face first, then the general Japanese fallbacks.
QFont sheetFont(double points) {
    QFont font;
    font.setFamilies({u"MotoyaLMaru"_s, u"Noto Sans CJK JP"_s, u"IPAPGothic"_s, u"VL PGothic"_s,
                      u"Sans Serif"_s});
    font.setPointSizeF(points);
    return font;
}

QString worksheetTitle() {
    return u"この地層ができるまでに何が起きたか"_s;
}

bool writeWorksheet(const QString& path, const Sheet& sheet, const PrintStyle& style,
                    QString* error) {
    const MonoPictures mono = monoPicturesOf(QList<Sheet>{sheet}, style).first();
    PdfBook book(path);
    if (!book.begin(error))
        return false;
    drawPupilPage(book.nextPage(), sheet, mono, style);
    drawAnswerPage(book.nextPage(), sheet, mono);
    return book.finish(style, error);
}

bool writeClassBooklets(const QString& pupilsPath, const QString& answersPath,
                        const QList<Sheet>& keys, const SheetBatch& batch, const PrintStyle& style,
                        QString* error) {
    PdfBook pupils(pupilsPath);
    PdfBook answers(answersPath);
    if (!pupils.begin(error) || !answers.begin(error))
        return false;
    const auto count = int(keys.size());
    // The marking pages begin each of their pages themselves.
    drawMarkingPages(answers.painter(), keys, [&answers] { answers.nextPage(); });
    // Both booklets take each batch of sheets in turn, so that only one
    // batch's pictures are held at a time, whatever the size of the class.
    for (int first = 0; first < count; first += sheetBatchSize) {
        const QList<Sheet> sheets = batch(first, std::min(sheetBatchSize, count - first));
        const QList<MonoPictures> mono = monoPicturesOf(sheets, style);
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            drawPupilPage(pupils.nextPage(), sheets[i], mono[i], style);
            drawAnswerPage(answers.nextPage(), sheets[i], mono[i]);
        }
    }
    return pupils.finish(style, error) && answers.finish(style, error);
}

bool writeClassBooklets(const QString& pupilsPath, const QString& answersPath,
                        const QList<Sheet>& sheets, const PrintStyle& style, QString* error) {
    return writeClassBooklets(
        pupilsPath, answersPath, sheets,
        [&](int first, int count) { return sheets.mid(first, count); }, style, error);
}

} // namespace strativa::sheet
