// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results_pdf.h"

#include "marking.h"
#include "page_units.h"
#include "sheet_texts.h"
#include "worksheet.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Lays out the marked answers of a class as a PDF in memory: a heading with totals, a table of one
// row an answer, then one line a sheet. resultsPdf feeds the texts top down to Pages, which keeps
// the height reached in millimetres and turns to a new page when the next piece would not fit.
// Rows are measured before they are drawn, because a wrapped text sets the height of its whole
// row.
constexpr double margin = 15;
constexpr double pageBottom = 297 - 12;
constexpr double rowPoints = 7.5;
constexpr double padding = 0.8;

struct Column {
    QString title;
    double width;
    int align;
};

// Widths are in millimetres. The order must match that of cellsOf, since titles, widths and cells
// are paired by index alone.
const std::array<Column, 8> columns{{
    {u"番号"_s, 10, Qt::AlignHCenter},
    {u"名前"_s, 30, Qt::AlignLeft},
    {u"結果"_s, 14, Qt::AlignLeft},
    {u"こたえの順番"_s, 68, Qt::AlignLeft},
    {u"ちがう"_s, 11, Qt::AlignRight},
    {u"もどった"_s, 13, Qt::AlignRight},
    {u"見た"_s, 11, Qt::AlignHCenter},
    {u"時間"_s, 13, Qt::AlignRight},
}};

// The last four cells need the record of an attempt and show a dash without one. A note stands in
// brackets before the order, so a note with no order given reads as the note followed by （なし）.
std::array<QString, 8> cellsOf(const MarkedAnswer& a) {
    const auto& t = a.attempt;
    return {QString::number(a.number),
            a.name,
            markText(a.mark),
            (a.note.isEmpty() ? QString() : u"（"_s + a.note + u"）"_s) +
                (a.given.empty() ? u"（なし）"_s : orderText(a.given)),
            t ? QString::number(t->differs) : u"－"_s,
            t ? QString::number(t->stepsBack) : u"－"_s,
            t ? (t->answerShown ? u"はい"_s : u"いいえ"_s) : u"－"_s,
            t ? timeText(t->seconds) : u"－"_s};
}

// Lays out lines top down and starts a new page when the next one would not
// fit.
class Pages {
public:
    Pages(QPdfWriter& writer, QPainter& painter) : writer_(writer), p_(painter) {}

    double y() const { return y_; }
    // Makes no page break itself: a gap that passes the bottom is dropped when the next need()
    // starts a page.
    void advance(double height) { y_ += height; }
    void need(double height) {
        // The limit is 285 mm: at 280 a line of 4.6 still fits, at 281 it would end at 285.6 and
        // goes to the top of a new page.
        if (y_ + height <= pageBottom)
            return;
        writer_.newPage();
        y_ = margin;
    }
    // The height the texts of a row take, each wrapped in its column.
    double rowHeight(const std::array<QString, 8>& cells) {
        // The painter measures in its current font, so this must be the font that row() draws
        // with, or the wrapping would differ.
        p_.setFont(sheetFont(rowPoints));
        double height = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRectF r = p_.boundingRect(box(0, 0, columns[i].width - 2 * padding, 200),
                                             Qt::TextWordWrap, cells[i]);
            // The bounds come back in dots, while the layout counts in millimetres.
            height = std::max(height, mmOfDots(r.height()));
        }
        return height + 2 * padding;
    }
    void row(const std::array<QString, 8>& cells, bool head) {
        const double height = rowHeight(cells);
        // Must come before y_ is used below, as it may move y_ to the top of a new page.
        need(height);
        double x = margin;
        p_.setFont(sheetFont(rowPoints));
        // Filled before the texts, which the grey would otherwise cover.
        if (head)
            p_.fillRect(box(margin, y_, 180, height), QColor(225, 225, 225));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            p_.setPen(Qt::black);
            p_.drawText(box(x + padding, y_ + padding, columns[i].width - 2 * padding,
                            height - 2 * padding),
                        columns[i].align | Qt::AlignVCenter | Qt::TextWordWrap, cells[i]);
            x += columns[i].width;
        }
        p_.setPen(QPen(Qt::black, mm(0.15)));
        p_.drawLine(QPointF(mm(margin), mm(y_ + height)),
                    QPointF(mm(margin + 180), mm(y_ + height)));
        y_ += height;
    }
    // Nothing is measured or wrapped here: the caller gives a height that suits the point size,
    // such as 4.6 mm for 8 points, which are about 2.8 mm.
    void line(const QString& text, double points, double height) {
        need(height);
        p_.setFont(sheetFont(points));
        p_.setPen(Qt::black);
        p_.drawText(box(margin, y_, 180, height), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += height;
    }

private:
    QPdfWriter& writer_;
    QPainter& p_;
    double y_ = margin;
};

} // namespace

QByteArray resultsPdf(const Marking& marking, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this inner block so that it is finished with the buffer before the
        // bytes are checked and returned.
        QPdfWriter writer(&buffer);
        // mm() counts on this resolution, and the zero margins below put the origin at the paper's
        // corner, so that 15 mm is measured from its edge. Both are set before the painter begins.
        writer.setResolution(dpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(u"採点の結果"_s);
        writer.setCreator(u"strativa-sheet"_s);
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = sheetText(u"the results could not be laid out as a PDF");
            return {};
        }
        Pages pages(writer, painter);
        pages.line(u"採点の結果"_s, 16, 10);
        int solved = 0;
        for (const MarkedAnswer& a : marking.answers)
            solved += a.mark == Mark::Solved ? 1 : 0;
        pages.line(u"レベル %1　プリント %2 まい　こたえ %3 こ　正解 %4 こ"_s.arg(marking.set.level)
                       .arg(marking.set.sheets.size())
                       .arg(marking.answers.size())
                       .arg(solved),
                   9, 6);
        pages.advance(2);
        // The titles go through row() like any answer, so they wrap and line up with the cells
        // beneath.
        std::array<QString, 8> head;
        for (std::size_t i = 0; i < columns.size(); ++i)
            head[i] = columns[i].title;
        pages.row(head, true);
        for (const MarkedAnswer& a : marking.answers)
            pages.row(cellsOf(a), false);

        pages.advance(5);
        pages.line(u"プリントごとのまとめ"_s, 11, 7);
        for (const SheetSummary& s : sheetSummaries(marking)) {
            QString text =
                u"No. %1　%2 人中 %3 人が正解"_s.arg(s.number).arg(s.answers).arg(s.solved);
            // Added only when the summary holds a common wrong step; otherwise the line ends after
            // the count of right answers.
            if (s.commonWrong)
                text += u"　いちばん多いまちがい：%1　%2 人"_s
                            .arg(wrongStepText(*s.commonWrong, s.sheetEvents))
                            .arg(s.commonWrongCount);
            pages.line(text, 8, 4.6);
        }
        // Ending the painter completes the PDF, so no page can be drawn after this.
        painter.end();
    }
    if (bytes.isEmpty() && error)
        *error = sheetText(u"the results could not be laid out as a PDF");
    return bytes;
}

} // namespace strativa::sheet
