// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "marking_page.h"

#include "event_words.h"
#include "page_units.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

constexpr double pageWidth = 210;
constexpr double pageBottom = 287;
constexpr double margin = 12;
constexpr double gutter = 5;
constexpr double numberWidth = 10;
constexpr int columns = 2;

constexpr double tablePoints = 7; // the table's text, before it is fitted

// Text on the page in the sheets' face.
struct Page {
    QPainter& painter;

    static QFont font(double points, bool bold) {
        QFont f = sheetFont(points);
        f.setBold(bold);
        return f;
    }
    void text(const QRectF& r, double points, const QString& s, int flags, bool bold = false) {
        painter.setFont(font(points, bold));
        painter.setPen(Qt::black);
        painter.drawText(r, flags | Qt::TextWordWrap, s);
    }
    // The width in millimetres of one line of the text.
    double width(double points, const QString& s, bool bold) const {
        return mmOfDots(QFontMetricsF(font(points, bold), painter.device()).horizontalAdvance(s));
    }
    // The height in millimetres the text takes in a box `width` wide.
    double height(double width, double points, const QString& s) {
        QFont f = sheetFont(points);
        painter.setFont(f);
        const QRectF used = painter.boundingRect(
            box(0, 0, width, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
        return mmOfDots(used.height());
    }
    void rule(double x, double y, double widthMm, double penMm) {
        QPen pen(Qt::black, mm(penMm));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(point(x, y), point(x + widthMm, y));
    }
};

double drawHead(Page& page, bool continued) {
    const QString title = u"採点用の一覧（先生用）"_s + (continued ? u"（つづき）"_s : QString());
    page.text(box(margin, 9, pageWidth - 2 * margin, 8), 14, title, Qt::AlignCenter);
    page.text(box(margin, 17, pageWidth - 2 * margin, 6), 11, u"同じ断面になる順番はすべて正解"_s,
              Qt::AlignCenter, true);
    page.text(box(margin, 24, pageWidth - 2 * margin, 9), 7.5,
              u"太字がこたえ、その下がほかの正解の順番です。②、③… は、らんの番号です"
              u"（① は、どのシートも はじめの地層の堆積です）。"_s,
              Qt::AlignLeft | Qt::AlignTop);
    return 32;
}

// The largest size, down to a floor a teacher still reads, at which every
// order of the class keeps to one line of its column.
double fittedPoints(const Page& page, const QList<QStringList>& blocks, double points,
                    double width) {
    constexpr double smallest = 6;
    auto fits = [&](double size) {
        for (const QStringList& lines : blocks) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (page.width(size, lines[i], i == 0) > width)
                    return false;
            }
        }
        return true;
    };
    // In steps, since a face comes only in whole sizes of the device's dots.
    while (points > smallest && !fits(points))
        points = std::max(smallest, points - 0.25);
    return points;
}

// A line too wide even so goes on over the next between two steps, never
// inside a word.
QString brokenBetweenSteps(const Page& page, const QString& line, double points, bool bold,
                           double width) {
    QStringList steps = line.split(u' ');
    for (qsizetype i = 1; i < steps.size(); ++i)
        steps[i].prepend(u' ');
    return piecesOnLines(steps,
                         [&](const QString& s) { return page.width(points, s, bold) > width; });
}

// An order of events after START in button words, numbered as the pupil's
// blanks are (the first event is step 2): "②堆積 ③隆起 ④しん食". Circled
// numbers, as worksheets number steps, keep an order of eight on one line of
// a column.
QString numberedOrder(const std::vector<EventCode>& order) {
    QStringList steps;
    for (std::size_t i = 0; i < order.size(); ++i)
        steps.append(QChar(char16_t(u'①' + i + 1)) + captionOf(order[i]));
    return steps.join(u' ');
}

// What the marking page says of a sheet with one right order only.
QString noOtherOrder() {
    return u"（ほかの正解なし）"_s;
}

// The lines of the marking page for one sheet: its key order, then every
// other right order, or noOtherOrder() when there is none.
QStringList markingLines(const Sheet& sheet) {
    QStringList lines;
    std::vector<EventCode> key;
    for (qsizetype i = 1; i < sheet.steps.size(); ++i)
        key.push_back(sheet.steps[i].code);
    lines.append(numberedOrder(key));
    for (const std::vector<EventCode>& order : sheet.answers) {
        if (order != key)
            lines.append(numberedOrder(order));
    }
    if (lines.size() == 1)
        lines.append(noOtherOrder());
    return lines;
}

} // namespace

// The sheets run down the left half of the page, then the right one; when
// the rest of the class fits on the page, the halves are made about even.
void drawMarkingPages(QPainter& painter, const QList<Sheet>& sheets,
                      const std::function<void()>& nextPage) {
    Page page{painter};
    const double columnWidth = (pageWidth - 2 * margin - (columns - 1) * gutter) / columns;
    const double ordersWidth = columnWidth - numberWidth;
    QList<QStringList> orders;
    for (const Sheet& sheet : sheets)
        orders.append(markingLines(sheet));
    const double points = fittedPoints(page, orders, tablePoints, ordersWidth);
    struct Block {
        QStringList lines;
        QList<double> heights;
        double total = 1.1; // the rule above and the space below
    };
    QList<Block> blocks;
    for (const QStringList& lines : orders) {
        Block block;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            block.lines.append(brokenBetweenSteps(page, lines[i], points, i == 0, ordersWidth));
            block.heights.append(page.height(ordersWidth, points, block.lines.last()) + 0.3);
            block.total += block.heights.last();
        }
        blocks.append(block);
    }
    nextPage();
    const double top = drawHead(page, false);
    const double room = pageBottom - top;
    auto firstColumnEnd = [&](qsizetype from) {
        double rest = 0;
        for (qsizetype i = from; i < blocks.size(); ++i)
            rest += blocks[i].total;
        return rest <= columns * room ? top + rest / columns : pageBottom;
    };
    double y = top;
    int column = 0;
    double columnEnd = firstColumnEnd(0);
    for (qsizetype s = 0; s < blocks.size(); ++s) {
        const Block& block = blocks[s];
        const bool full = column == 0 && y > top && y + block.total / 2 > columnEnd;
        if (full || y + block.total > pageBottom) {
            if (++column == columns) {
                nextPage();
                drawHead(page, true);
                column = 0;
                columnEnd = firstColumnEnd(s);
            }
            y = top;
        }
        const double left = margin + column * (columnWidth + gutter);
        page.rule(left, y, columnWidth, 0.1);
        y += 0.5;
        const Sheet& sheet = sheets[s];
        const QString number =
            sheet.number ? u"No. %1"_s.arg(*sheet.number) : u"No. %1"_s.arg(s + 1);
        page.text(box(left, y, numberWidth, block.heights[0]), points, number,
                  Qt::AlignLeft | Qt::AlignTop, true);
        for (qsizetype i = 0; i < block.lines.size(); ++i) {
            page.text(box(left + numberWidth, y, ordersWidth, block.heights[i]), points,
                      block.lines[i], Qt::AlignLeft | Qt::AlignTop, i == 0);
            y += block.heights[i];
        }
        y += 0.6;
    }
}

} // namespace strativa::sheet
