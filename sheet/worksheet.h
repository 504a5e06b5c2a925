// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "replay.h"

#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace strativa::sheet {

// One exercise as it is printed.
struct Sheet {
    QList<Step> steps; // step 1, the initial section, first
    QList<int> columns;
    // i: the events i and i + 1 after START, steps i + 2 and i + 3, may be
    // written in either order.
    QList<int> swappable;
    std::optional<int> number; // its number in a class set
    // Every right order of the events after START, the key first; the
    // marking page of a class set lists them.
    std::vector<std::vector<EventCode>> answers = {};
    int level = 0;     // its exercise's level: the word bank's events; 0 for all
    QString link = {}; // the web edition on this exercise, as a QR code; empty for none
};

struct PrintStyle {
    bool mono = false;           // black-and-white fills instead of the colours
    std::optional<qint64> epoch; // the PDF's creation date, for reproducible files
    int threads = 0;             // for the black-and-white pictures; 0: all cores
    bool noteSwaps = false;      // tell the pupil that swappable steps may go either way
};

// The printable worksheet, two A4 pages. Page 1 for the pupil: the title, the
// final section large, the chosen columns as columnar sections beside it with
// a legend, a numbered blank for every step after the first, and the
// correlation of ash beds when two columns cross them all. Page 2, the answer
// key: the answer, the steps that may be swapped, every step's picture with
// its list line and its explanation. Returns false, with the reason in
// `error`, when the file cannot be written.
bool writeWorksheet(const QString& path, const Sheet& sheet, const PrintStyle& style,
                    QString* error);

// A class set's two booklets: every pupil's page in `pupilsPath`; in
// `answersPath` the marking pages, then every key page, in the order of the
// sheets.
bool writeClassBooklets(const QString& pupilsPath, const QString& answersPath,
                        const QList<Sheet>& sheets, const PrintStyle& style, QString* error);

// The sheets `first` to `first + count - 1` of a class set, made when asked.
using SheetBatch = std::function<QList<Sheet>(int first, int count)>;
// How many sheets a class set's booklets hold in memory at once.
inline constexpr int sheetBatchSize = 16;
// The same for sheets made batch by batch, so that a large class needs no
// more memory than a small one. `keys` holds every sheet's number, events
// and right orders, without pictures, for the marking pages that open the
// answer booklet.
bool writeClassBooklets(const QString& pupilsPath, const QString& answersPath,
                        const QList<Sheet>& keys, const SheetBatch& batch, const PrintStyle& style,
                        QString* error);

// Columnar sections that fit beside the section on the page.
inline constexpr int maxColumns = 4;

// The title printed on the pupil's page.
QString worksheetTitle();

// The face every printed page uses, at `points`.
QFont sheetFont(double points);

} // namespace strativa::sheet
