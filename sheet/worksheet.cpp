// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include "column_section.h"
#include "event_code.h"
#include "event_words.h"
#include "mono_fill.h"
#include "parallel.h"
#include "surface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

constexpr int dpi = 300;
constexpr double pageWidth = 210;
constexpr double margin = 15;

// Page 1: the final section and the columns beside it.
constexpr double sectionSize = 110;
constexpr double sectionTop = 56;
constexpr double columnsLeft = margin + sectionSize + 12;
constexpr double columnsWidth = pageWidth - margin - columnsLeft;
constexpr double barWidth = 6;
constexpr double blanksTop = 196;
constexpr double blanksBottom = 284;

// Page 2: the answer key in a grid.
constexpr int keyColumns = 4;
constexpr double keyCellWidth = (pageWidth - 2 * margin) / keyColumns;
constexpr double keyPicture = 40;
constexpr double keyCellHeight = 60;
constexpr double keyTop = 30;

double mm(double v) {
    return v * dpi / 25.4;
}
QRectF box(double x, double y, double w, double h) {
    return {mm(x), mm(y), mm(w), mm(h)};
}
QPointF point(double x, double y) {
    return {mm(x), mm(y)};
}

// The program's rounded face first, then the general Japanese fallbacks.
QFont sheetFont(double points) {
    QFont font;
    font.setFamilies({u"MotoyaLMaru"_s, u"Noto Sans CJK JP"_s, u"IPAPGothic"_s, u"VL PGothic"_s,
                      u"Sans Serif"_s});
    font.setPointSizeF(points);
    return font;
}

QPen linePen(double widthMm, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(Qt::black, mm(widthMm), style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void text(QPainter& p, const QRectF& r, double points, const QString& s,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, QColor colour = Qt::black) {
    p.setFont(sheetFont(points));
    p.setPen(colour);
    p.drawText(r, flags | Qt::TextWordWrap, s);
}

// Rectangles of one colour that together cover the picture: runs of a row,
// each grown downward while the rows below repeat it exactly.
struct Patch {
    int x, y, width, height;
    QRgb colour;
};

QList<Patch> patchesOf(const QImage& source) {
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    QList<Patch> done;
    QList<Patch> open;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QList<Patch> row;
        for (int x = 0; x < image.width();) {
            const QRgb colour = line[x];
            int end = x + 1;
            while (end < image.width() && line[end] == colour)
                ++end;
            row.append({x, y, end - x, 1, colour});
            x = end;
        }
        QList<Patch> stillOpen;
        for (Patch& run : row) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Patch& p) {
                return p.x == run.x && p.width == run.width && p.colour == run.colour;
            });
            if (same != open.end()) {
                ++same->height;
                stillOpen.append(*same);
                open.erase(same);
            } else {
                stillOpen.append(run);
            }
        }
        done.append(open);
        open = stillOpen;
    }
    done.append(open);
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
    QImage section;
    QList<QImage> steps;
};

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
    const QSize size(int(r.width() * monoDpi / dpi), int(r.height() * monoDpi / dpi));
    p.setPen(Qt::black);
    p.drawImage(r, monoSwatch(colour, size));
}

QString columnLetter(int i) {
    return QString(QChar(u'A' + i));
}

QString eventName(EventCode code) {
    return toQString(listText(code)).mid(1);
} // without the colon

void drawHeader(QPainter& p, const Sheet& sheet, bool noteSwaps) {
    if (sheet.number)
        text(p, box(margin, 12, 30, 12), 16, u"No. %1"_s.arg(*sheet.number));
    text(p, box(margin, 12, pageWidth - 2 * margin, 12), 20, worksheetTitle(), Qt::AlignCenter);
    text(p, box(margin, 26, pageWidth - 2 * margin, 7), 11,
         u"　　年　　組　　番　名前＿＿＿＿＿＿＿＿＿＿＿＿"_s, Qt::AlignRight | Qt::AlignVCenter);
    const QString swaps = u"となりどうしを入れかえても同じ断面になるところは、どちらの順に書いても"
                          u"かまいません。"_s;
    text(p, box(margin, 35, pageWidth - 2 * margin, 14), 10.5,
         u"下の図は、ある場所の地層の断面です。この地層ができるまでに起きたできごとを、"
         u"起きた順に下のらんに書きましょう。"_s +
             (noteSwaps && !sheet.swappable.isEmpty() ? swaps : QString()));
}

double sectionLeft(const QList<int>& columns) {
    return columns.isEmpty() ? (pageWidth - sectionSize) / 2 : margin;
}

double rowToMm(int row) {
    return sectionTop + row * sectionSize / Surface::size;
}

void drawColumnMarks(QPainter& p, const QList<int>& columns) {
    const double left = sectionLeft(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const double x = left + (columns[i] + 0.5) * sectionSize / Surface::size;
        p.setPen(linePen(0.3, Qt::DashLine));
        p.drawLine(point(x, sectionTop), point(x, sectionTop + sectionSize));
        text(p, box(x - 4, sectionTop - 6, 8, 5), 10, columnLetter(i), Qt::AlignCenter);
    }
}

// One columnar section: the runs of the column at the rows of the section
// beside it, each labelled with its thickness where there is room. A fault
// mark or an erosion surface is a named line, not a layer.
void drawColumn(QPainter& p, const QImage& finalPicture, int x, int index, double left, bool mono) {
    const QList<Run> runs = columnRuns(finalPicture, x);
    if (runs.isEmpty())
        return;
    const double top = rowToMm(runs.first().top);
    text(p, box(left - 2, top - 11, barWidth + 4, 5), 10, columnLetter(index), Qt::AlignCenter);
    text(p, box(left - 4, top - 6, barWidth + 8, 4), 6.5, u"x=%1"_s.arg(x), Qt::AlignCenter);
    constexpr double labelHeight = 2.6;
    double labelsEnd = 0;
    for (const Run& run : runs) {
        const double y = rowToMm(run.top);
        const double h = run.rows * sectionSize / Surface::size;
        const double middle = y + h / 2;
        const bool line = kindOf(run.colour) == RockKind::Black;
        if (line) {
            p.setPen(linePen(0.5));
            p.drawLine(point(left - 1, middle), point(left + barWidth + 1, middle));
        } else {
            swatch(p, box(left, y, barWidth, h), run.colour, mono);
        }
        if (middle - labelHeight / 2 >= labelsEnd) {
            const QString label =
                line ? lineName(lineOf(finalPicture, x, run)) : QString::number(run.rows);
            text(p, box(left + barWidth + 0.8, middle - labelHeight / 2, 9, labelHeight), 6.5,
                 label);
            labelsEnd = middle + labelHeight / 2;
        }
    }
    p.setPen(linePen(0.25));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box(left, top, barWidth, rowToMm(Surface::size) - top));
}

// A ruler of thickness in picture rows up from the bottom of the section.
void drawThicknessScale(QPainter& p, double x) {
    constexpr int span = 100;
    p.setPen(linePen(0.25));
    p.drawLine(point(x, rowToMm(Surface::size)), point(x, rowToMm(Surface::size - span)));
    for (int rows = 0; rows <= span; rows += 10) {
        const double y = rowToMm(Surface::size - rows);
        const double tick = rows % 50 == 0 ? 1.5 : 0.8;
        p.setPen(linePen(0.25));
        p.drawLine(point(x - tick, y), point(x, y));
        if (rows % 50 == 0)
            text(p, box(x - 9, y - 1.3, 7, 2.6), 6, QString::number(rows),
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    text(p, box(x - 9, rowToMm(Surface::size - span) - 7, 12, 5), 6, u"厚さ（点）"_s,
         Qt::AlignLeft | Qt::AlignBottom);
}

void drawColumns(QPainter& p, const QImage& finalPicture, const QList<int>& columns, bool mono) {
    text(p, box(columnsLeft, sectionTop, columnsWidth, 5), 10, u"柱状図"_s);
    text(p, box(columnsLeft, sectionTop + 5, columnsWidth, 8), 7,
         u"数字は層の厚さ（画面の点の数）"_s, Qt::AlignLeft | Qt::AlignTop);
    constexpr double scaleWidth = 10;
    drawThicknessScale(p, columnsLeft + scaleWidth - 2);
    const double slot = (columnsWidth - scaleWidth) / std::max(int(columns.size()), 2);
    for (int i = 0; i < columns.size(); ++i)
        drawColumn(p, finalPicture, columns[i], i, columnsLeft + scaleWidth + 1 + i * slot, mono);
}

// Every colour of the picture (the columns show no other), grouped by kind
// in the order of the kinds; a fault mark or an erosion surface as a line.
// Returns where the legend ends.
double drawLegend(QPainter& p, const QImage& finalPicture, bool mono) {
    const QImage image = finalPicture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (x == 0 || line[x] != line[x - 1]) {
                if (!seen.contains(line[x] | 0xff000000u))
                    seen.append(line[x] | 0xff000000u);
            }
        }
    }
    std::sort(seen.begin(), seen.end(), [](QRgb a, QRgb b) {
        return std::pair(int(kindOf(a)), a) < std::pair(int(kindOf(b)), b);
    });
    constexpr double swatchSize = 3.6;
    constexpr double step = swatchSize + 0.6;
    constexpr double lineHeight = 5.5;
    const double right = pageWidth - margin;
    double x = margin;
    double y = sectionTop + sectionSize + 5;
    text(p, box(x, y, 12, 5), 9, u"記号"_s);
    x += 12;
    for (qsizetype i = 0; i < seen.size();) {
        const RockKind kind = kindOf(seen[i]);
        qsizetype end = i;
        while (end < seen.size() && kindOf(seen[end]) == kind)
            ++end;
        const QString name = kindName(kind);
        const double nameWidth = int(name.size()) * 3.3 + 2;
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
        text(p, box(x + 0.5, y, nameWidth, 5), 9, name);
        x += nameWidth + 5;
    }
    return y + lineHeight;
}

void drawWordBank(QPainter& p, double top) {
    QStringList names;
    for (int c = 1; c <= operationCount; ++c)
        names.append(eventName(EventCode(c)));
    text(p, box(margin, top, pageWidth - 2 * margin, 6), 9.5,
         u"できごとのことば：　"_s + names.join(u"　"_s));
}

// Step 1 is filled in as the example; a blank line for every later step.
void drawBlanks(QPainter& p, int stepCount, double top, double bottom) {
    const int perColumn = stepCount > 8 ? (stepCount + 1) / 2 : stepCount;
    const double columnWidth = (pageWidth - 2 * margin) / 2;
    const double rowHeight = std::min(11.0, (bottom - top) / perColumn);
    for (int step = 1; step <= stepCount; ++step) {
        const int column = stepCount > 8 ? (step - 1) / perColumn : 0;
        const int row = stepCount > 8 ? (step - 1) % perColumn : step - 1;
        const double x = margin + column * columnWidth;
        const double y = top + row * rowHeight;
        text(p, box(x, y, 8, rowHeight), 12, QString::number(step),
             Qt::AlignRight | Qt::AlignVCenter);
        if (step == 1) {
            text(p, box(x + 12, y, columnWidth - 16, rowHeight), 11,
                 eventName(EventCode::Deposition) + u"（はじめの地層）"_s,
                 Qt::AlignLeft | Qt::AlignVCenter, Qt::darkGray);
            continue;
        }
        p.setPen(linePen(0.25));
        p.drawLine(point(x + 11, y + rowHeight * 0.8),
                   point(x + columnWidth - 6, y + rowHeight * 0.8));
    }
}

int ashFalls(const Sheet& sheet) {
    return int(std::count_if(sheet.steps.begin() + 1, sheet.steps.end(),
                             [](const Step& s) { return s.code == EventCode::VolcanicAsh; }));
}

std::optional<Correlation> correlationOfSheet(const Sheet& sheet) {
    return correlationOf(sheet.steps.last().picture, sheet.columns, ashFalls(sheet));
}

QString correlationQuestion(const Correlation& c) {
    return u"%1 と %2 で同じ火山灰の層はどれですか"_s.arg(columnLetter(c.first),
                                                          columnLetter(c.second));
}

void drawPupilPage(QPainter& p, const Sheet& sheet, const MonoPictures& mono,
                   const PrintStyle& style) {
    const bool isMono = style.mono;
    const QImage& finalPicture = sheet.steps.last().picture;
    drawHeader(p, sheet, style.noteSwaps);
    picture(p, box(sectionLeft(sheet.columns), sectionTop, sectionSize, sectionSize), finalPicture,
            mono.section);
    if (!sheet.columns.isEmpty()) {
        drawColumnMarks(p, sheet.columns);
        drawColumns(p, finalPicture, sheet.columns, isMono);
    }
    const double legendEnd = drawLegend(p, finalPicture, isMono);
    drawWordBank(p, legendEnd + 1);
    const auto correlation = correlationOfSheet(sheet);
    const double bottom = correlation ? blanksBottom - 8 : blanksBottom;
    drawBlanks(p, int(sheet.steps.size()), std::max(blanksTop, legendEnd + 9), bottom);
    if (correlation)
        text(p, box(margin, bottom + 2, pageWidth - 2 * margin, 7), 10.5,
             u"地層の対比：　"_s + correlationQuestion(*correlation) +
                 u"。柱状図の上で線で結びましょう。"_s);
}

QString answerLine(const Sheet& sheet) {
    QStringList words;
    for (int i = 1; i < sheet.steps.size(); ++i)
        words.append(u"%1 %2"_s.arg(i + 1).arg(captionOf(sheet.steps[i].code)));
    return u"こたえ：　1 堆積（はじめの地層） → "_s + words.join(u" → "_s);
}

QString swapLine(const Sheet& sheet) {
    if (sheet.swappable.isEmpty())
        return u"入れかえてもよい順番：なし"_s;
    QStringList pairs;
    for (int i : sheet.swappable)
        pairs.append(u"%1 と %2"_s.arg(i + 2).arg(i + 3));
    return u"入れかえてもよい順番（どちらの順でも同じ断面になります）：　"_s + pairs.join(u"、"_s);
}

QString correlationAnswer(const Sheet& sheet, const Correlation& c) {
    const QList<int>& columns = sheet.columns;
    QStringList matches;
    for (int k = 0; k < c.firstBeds.size(); ++k)
        matches.append(u"%1 の上から%2番目（%3〜%4 点目） と %5 の上から%2番目（%6〜%7 点目）"_s
                           .arg(columnLetter(c.first))
                           .arg(k + 1)
                           .arg(c.firstBeds[k].top)
                           .arg(c.firstBeds[k].top + c.firstBeds[k].rows - 1)
                           .arg(columnLetter(c.second))
                           .arg(c.secondBeds[k].top)
                           .arg(c.secondBeds[k].top + c.secondBeds[k].rows - 1));
    return u"地層の対比（%1 は x=%2、%3 は x=%4）：　"_s.arg(columnLetter(c.first))
               .arg(columns[c.first])
               .arg(columnLetter(c.second))
               .arg(columns[c.second]) +
           matches.join(u"、"_s);
}

bool isSwappable(const Sheet& sheet, int step) {
    const int event = step - 2; // step 1 is the initial section, step 2 event 0
    return sheet.swappable.contains(event - 1) || sheet.swappable.contains(event);
}

void drawAnswerPage(QPainter& p, const Sheet& sheet, const MonoPictures& mono) {
    const QString title = u"こたえ（先生用）"_s;
    text(p, box(margin, 10, pageWidth - 2 * margin, 10), 16,
         sheet.number ? u"No. %1　"_s.arg(*sheet.number) + title : title, Qt::AlignCenter);
    double y = 21;
    QStringList lines{answerLine(sheet), swapLine(sheet)};
    if (const auto correlation = correlationOfSheet(sheet))
        lines.append(correlationAnswer(sheet, *correlation));
    p.setFont(sheetFont(8.5));
    for (const QString& line : lines) {
        const QRectF room = box(margin, y, pageWidth - 2 * margin, 30);
        const QRectF used =
            p.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        text(p, room, 8.5, line, Qt::AlignLeft | Qt::AlignTop);
        y += used.height() * 25.4 / dpi + 1;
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
    pictures.section = monoPicture(sheet.steps.last().picture, monoSize(sectionSize, sectionSize));
    for (const Step& step : sheet.steps)
        pictures.steps.append(monoPicture(step.picture, monoSize(keyPicture, keyPicture)));
    return pictures;
}

QList<MonoPictures> monoPicturesOf(const QList<Sheet>& sheets, const PrintStyle& style) {
    std::vector<MonoPictures> pictures(std::size_t(sheets.size()));
    if (style.mono)
        forEachInParallel(int(sheets.size()), style.threads, [&](int i) {
            pictures[std::size_t(i)] = monoPicturesOf(sheets[i], true);
        });
    return QList<MonoPictures>(pictures.begin(), pictures.end());
}

// Qt stamps the PDF with the time of writing and offers no way to set it. For
// reproducible output the stamp is rewritten, same length, to the given time.
bool stampCreationDate(const QString& path, std::optional<qint64> epoch) {
    if (!epoch)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    static const QRegularExpression stamp(u"/CreationDate \\(D:(\\d{14})Z\\)"_s);
    const auto match = stamp.match(QString::fromLatin1(bytes));
    if (!match.hasMatch())
        return true;
    const QByteArray date = QDateTime::fromSecsSinceEpoch(*epoch, QTimeZone::utc())
                                .toString(u"yyyyMMddHHmmss"_s)
                                .toLatin1();
    if (date.size() != 14)
        return false;
    bytes.replace(match.capturedStart(1), 14, date);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Paints the pages one after another into the PDF at `path`.
template <typename Pages>
bool writePdf(const QString& path, const PrintStyle& style, QString* error, const Pages& pages) {
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(worksheetTitle());
    writer.setCreator(u"strativa-sheet"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(error, sheetText(u"cannot write %1").arg(path));
    bool first = true;
    auto nextPage = [&] {
        if (!first)
            writer.newPage();
        first = false;
    };
    pages(painter, nextPage);
    painter.end();
    if (QFileInfo(path).size() == 0 || !stampCreationDate(path, style.epoch))
        return fail(error, sheetText(u"nothing could be written to %1").arg(path));
    return true;
}

} // namespace

QString worksheetTitle() {
    return u"この地層ができるまでに何が起きたか"_s;
}

bool writeWorksheet(const QString& path, const Sheet& sheet, const PrintStyle& style,
                    QString* error) {
    const MonoPictures mono = monoPicturesOf(QList<Sheet>{sheet}, style).first();
    return writePdf(path, style, error, [&](QPainter& painter, const auto& nextPage) {
        nextPage();
        drawPupilPage(painter, sheet, mono, style);
        nextPage();
        drawAnswerPage(painter, sheet, mono);
    });
}

bool writeClassBooklets(const QString& pupilsPath, const QString& answersPath,
                        const QList<Sheet>& sheets, const PrintStyle& style, QString* error) {
    const QList<MonoPictures> mono = monoPicturesOf(sheets, style);
    const bool pupils =
        writePdf(pupilsPath, style, error, [&](QPainter& painter, const auto& nextPage) {
            for (qsizetype i = 0; i < sheets.size(); ++i) {
                nextPage();
                drawPupilPage(painter, sheets[i], mono[i], style);
            }
        });
    return pupils &&
           writePdf(answersPath, style, error, [&](QPainter& painter, const auto& nextPage) {
               for (qsizetype i = 0; i < sheets.size(); ++i) {
                   nextPage();
                   drawAnswerPage(painter, sheets[i], mono[i]);
               }
           });
}

} // namespace strativa::sheet
