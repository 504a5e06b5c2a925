// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "marking_page.h"

#include "event_words.h"

#include <QPainter>
#include <QPen>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

constexpr double pageWidth = 210;
constexpr double pageBottom = 284;
constexpr double margin = 15;
constexpr double numberWidth = 16;
constexpr double labelWidth = 22;

// Millimetres on the page at the painter's resolution.
struct Page {
    QPainter& painter;
    QFont font;
    int dpi;

    double px(double mm) const { return mm * dpi / 25.4; }
    QRectF box(double x, double y, double w, double h) const {
        return {px(x), px(y), px(w), px(h)};
    }
    void text(const QRectF& r, double points, const QString& s, int flags, bool bold = false) {
        QFont f = font;
        f.setPointSizeF(points);
        f.setBold(bold);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(r, flags | Qt::TextWordWrap, s);
    }
    // The height in millimetres the text takes in a box `width` wide.
    double height(double width, double points, const QString& s) {
        QFont f = font;
        f.setPointSizeF(points);
        painter.setFont(f);
        const QRectF used = painter.boundingRect(
            box(0, 0, width, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
        return used.height() * 25.4 / dpi;
    }
    void rule(double y, double widthMm) {
        QPen pen(Qt::black, px(widthMm));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(px(margin), px(y)), QPointF(px(pageWidth - margin), px(y)));
    }
};

double drawHead(Page& page, bool continued) {
    const QString title = u"採点用の一覧（先生用）"_s + (continued ? u"（つづき）"_s : QString());
    page.text(page.box(margin, 10, pageWidth - 2 * margin, 9), 15, title, Qt::AlignCenter);
    page.text(page.box(margin, 20, pageWidth - 2 * margin, 7), 11,
              u"同じ断面になる順番はすべて正解"_s, Qt::AlignCenter, true);
    page.text(page.box(margin, 27, pageWidth - 2 * margin, 10), 8,
              u"1 番は、どのシートも はじめの地層（堆積）です。数字は、らんの番号です。"
              u"「こたえ」のほかに「ほかの正解」の順番で書いてあっても正解にします。"_s,
              Qt::AlignLeft | Qt::AlignTop);
    return 38;
}

} // namespace

QString numberedOrder(const std::vector<EventCode>& order) {
    QStringList steps;
    for (std::size_t i = 0; i < order.size(); ++i)
        steps.append(u"%1 %2"_s.arg(i + 2).arg(captionOf(order[i])));
    return steps.join(u" → "_s);
}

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
        lines.append(u"なし"_s);
    return lines;
}

void drawMarkingPages(QPainter& painter, const QList<Sheet>& sheets, const QFont& font, int dpi,
                      const std::function<void()>& nextPage) {
    Page page{painter, font, dpi};
    const double points = font.pointSizeF();
    const double ordersLeft = margin + numberWidth + labelWidth;
    const double ordersWidth = pageWidth - margin - ordersLeft;
    nextPage();
    double y = drawHead(page, false);
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const Sheet& sheet = sheets[s];
        const QStringList lines = markingLines(sheet);
        QList<double> heights;
        double total = 0;
        for (const QString& line : lines) {
            heights.append(page.height(ordersWidth, points, line) + 0.6);
            total += heights.last();
        }
        if (y + total > pageBottom) {
            nextPage();
            y = drawHead(page, true);
        }
        page.rule(y, s == 0 ? 0.3 : 0.1);
        y += 0.8;
        const QString number =
            sheet.number ? u"No. %1"_s.arg(*sheet.number) : u"No. %1"_s.arg(s + 1);
        page.text(page.box(margin, y, numberWidth, heights[0]), points + 1, number,
                  Qt::AlignLeft | Qt::AlignTop, true);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i < 2)
                page.text(page.box(margin + numberWidth, y, labelWidth, heights[i]), points,
                          i == 0 ? u"こたえ"_s : u"ほかの正解"_s, Qt::AlignLeft | Qt::AlignTop);
            page.text(page.box(ordersLeft, y, ordersWidth, heights[i]), points, lines[i],
                      Qt::AlignLeft | Qt::AlignTop, i == 0);
            y += heights[i];
        }
    }
    page.rule(y + 0.3, 0.3);
}

} // namespace strativa::sheet
