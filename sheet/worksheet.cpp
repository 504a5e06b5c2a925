// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet.h"

#include "column_section.h"
#include "event_code.h"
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
constexpr double keyCellHeight = 62;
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

QList<Patch> patchesOf(const QImage& image) {
    QList<Patch> done;
    QList<Patch> open;
    for (int y = 0; y < image.height(); ++y) {
        QList<Patch> row;
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour)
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

// The picture as filled rectangles rather than an embedded image: the PDF
// writer would store an image as JPEG, which blurs the exact layer colours.
// Each rectangle reaches half a pixel into its neighbours to the right and
// below, which are drawn later, so that no hairline seam shows between them.
void picture(QPainter& p, const QRectF& r, const QImage& image) {
    const double pixel = r.width() / image.width();
    for (const Patch& patch : patchesOf(image)) {
        const bool lastColumn = patch.x + patch.width == image.width();
        const bool lastRow = patch.y + patch.height == image.height();
        p.fillRect(QRectF(r.left() + patch.x * pixel, r.top() + patch.y * pixel,
                          (patch.width + (lastColumn ? 0 : 0.5)) * pixel,
                          (patch.height + (lastRow ? 0 : 0.5)) * pixel),
                   QColor::fromRgb(patch.colour));
    }
    p.setPen(linePen(0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

QString columnLetter(int i) {
    return QString(QChar(u'A' + i));
}

QString eventName(EventCode code) {
    return listText(code).mid(1);
} // without the colon

void drawHeader(QPainter& p) {
    text(p, box(margin, 12, pageWidth - 2 * margin, 12), 20, worksheetTitle(), Qt::AlignCenter);
    text(p, box(margin, 26, pageWidth - 2 * margin, 7), 11,
         u"　　年　　組　　番　名前＿＿＿＿＿＿＿＿＿＿＿＿"_s, Qt::AlignRight | Qt::AlignVCenter);
    text(p, box(margin, 36, pageWidth - 2 * margin, 13), 10.5,
         u"下の図は、ある場所の地層の断面です。この地層ができるまでに起きたできごとを、"
         u"起きた順に下のらんに書きましょう。"_s);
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
// beside it, each labelled with its thickness where there is room.
void drawColumn(QPainter& p, const QImage& finalPicture, int x, int index, double left) {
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
        p.fillRect(box(left, y, barWidth, h), QColor::fromRgb(run.colour));
        const double middle = y + h / 2;
        if (middle - labelHeight / 2 >= labelsEnd) {
            text(p, box(left + barWidth + 0.8, middle - labelHeight / 2, 7, labelHeight), 6.5,
                 QString::number(run.rows));
            labelsEnd = middle + labelHeight / 2;
        }
    }
    p.setPen(linePen(0.25));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box(left, top, barWidth, rowToMm(Surface::size) - top));
}

void drawColumns(QPainter& p, const QImage& finalPicture, const QList<int>& columns) {
    text(p, box(columnsLeft, sectionTop, columnsWidth, 5), 10, u"柱状図"_s);
    text(p, box(columnsLeft, sectionTop + 5, columnsWidth, 8), 7,
         u"数字は層の厚さ（画面の点の数）"_s, Qt::AlignLeft | Qt::AlignTop);
    const double slot = columnsWidth / std::max(int(columns.size()), 2);
    for (int i = 0; i < columns.size(); ++i)
        drawColumn(p, finalPicture, columns[i], i, columnsLeft + 2 + i * slot);
}

// The kinds of rock in the chosen columns, each with the colours it has there.
void drawLegend(QPainter& p, const QImage& finalPicture, const QList<int>& columns) {
    QList<RockKind> kinds;
    QList<QList<QRgb>> colours;
    for (int x : columns) {
        for (const Run& run : columnRuns(finalPicture, x)) {
            const RockKind kind = kindOf(run.colour);
            qsizetype k = kinds.indexOf(kind);
            if (k < 0) {
                kinds.append(kind);
                colours.append(QList<QRgb>());
                k = kinds.size() - 1;
            }
            if (!colours[k].contains(run.colour))
                colours[k].append(run.colour);
        }
    }
    double x = margin;
    double y = sectionTop + sectionSize + 5;
    text(p, box(x, y, 12, 5), 9, u"記号"_s);
    x += 12;
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const QString name = kindName(kinds[k]);
        const int swatches = std::min(int(colours[k].size()), 8);
        const double nameWidth = int(name.size()) * 3.3 + 2;
        const double width = swatches * 4.5 + nameWidth + 6;
        if (x + width > pageWidth - margin) {
            x = margin + 12;
            y += 6.5;
        }
        for (int c = 0; c < swatches; ++c) {
            p.fillRect(box(x, y + 0.5, 4, 4), QColor::fromRgb(colours[k][c]));
            p.setPen(linePen(0.15));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box(x, y + 0.5, 4, 4));
            x += 4.5;
        }
        text(p, box(x + 1, y, nameWidth, 5), 9, name);
        x += nameWidth + 6;
    }
}

void drawWordBank(QPainter& p) {
    QStringList names;
    for (int c = 1; c <= operationCount; ++c)
        names.append(eventName(EventCode(c)));
    text(p, box(margin, blanksTop - 9, pageWidth - 2 * margin, 6), 9.5,
         u"できごとのことば：　"_s + names.join(u"　"_s));
}

// Step 1 is filled in as the example; a blank line for every later step.
void drawBlanks(QPainter& p, int stepCount) {
    const int perColumn = stepCount > 8 ? (stepCount + 1) / 2 : stepCount;
    const double columnWidth = (pageWidth - 2 * margin) / 2;
    const double rowHeight = std::min(11.0, (blanksBottom - blanksTop) / perColumn);
    for (int step = 1; step <= stepCount; ++step) {
        const int column = stepCount > 8 ? (step - 1) / perColumn : 0;
        const int row = stepCount > 8 ? (step - 1) % perColumn : step - 1;
        const double x = margin + column * columnWidth;
        const double y = blanksTop + row * rowHeight;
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

void drawPupilPage(QPainter& p, const QList<Step>& steps, const QList<int>& columns) {
    const QImage& finalPicture = steps.last().picture;
    drawHeader(p);
    picture(p, box(sectionLeft(columns), sectionTop, sectionSize, sectionSize), finalPicture);
    if (!columns.isEmpty()) {
        drawColumnMarks(p, columns);
        drawColumns(p, finalPicture, columns);
        drawLegend(p, finalPicture, columns);
    }
    drawWordBank(p);
    drawBlanks(p, int(steps.size()));
}

void drawAnswerPage(QPainter& p, const QList<Step>& steps) {
    text(p, box(margin, 10, pageWidth - 2 * margin, 10), 16, u"こたえ（先生用）"_s,
         Qt::AlignCenter);
    for (int i = 0; i < steps.size(); ++i) {
        const double x = margin + (i % keyColumns) * keyCellWidth + (keyCellWidth - keyPicture) / 2;
        const double y = keyTop + (i / keyColumns) * keyCellHeight;
        picture(p, box(x, y, keyPicture, keyPicture), steps[i].picture);
        text(p, box(x, y + keyPicture + 1, keyPicture, 5), 9, steps[i].listLine.trimmed());
        text(p, box(x, y + keyPicture + 6, keyPicture, 14), 7, steps[i].explanation.trimmed(),
             Qt::AlignLeft | Qt::AlignTop);
    }
}

// Qt stamps the PDF with the time of writing and offers no way to set it. For
// reproducible output the stamp is rewritten, same length, to the time in
// SOURCE_DATE_EPOCH, the usual convention of reproducible builds.
bool stampCreationDate(const QString& path) {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (!ok)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    static const QRegularExpression stamp(u"/CreationDate \\(D:(\\d{14})Z\\)"_s);
    const auto match = stamp.match(QString::fromLatin1(bytes));
    if (!match.hasMatch())
        return true;
    const QByteArray date = QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc())
                                .toString(u"yyyyMMddHHmmss"_s)
                                .toLatin1();
    if (date.size() != 14)
        return true;
    bytes.replace(match.capturedStart(1), 14, date);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

QString worksheetTitle() {
    return u"この地層ができるまでに何が起きたか"_s;
}

bool writeWorksheet(const QString& path, const QList<Step>& steps, const QList<int>& columns,
                    QString* error) {
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(worksheetTitle());
    writer.setCreator(u"strativa-sheet"_s);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = u"cannot write %1"_s.arg(path);
        return false;
    }
    drawPupilPage(painter, steps, columns);
    writer.newPage();
    drawAnswerPage(painter, steps);
    painter.end();
    if (QFileInfo(path).size() == 0 || !stampCreationDate(path)) {
        if (error)
            *error = u"nothing could be written to %1"_s.arg(path);
        return false;
    }
    return true;
}

} // namespace strativa::sheet
