// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "generator.h"
#include "sheet_folder.h"
#include "worksheet.h"

#include <QList>
#include <QString>

namespace strativa::sheet {

// A class set: `size` different exercises of one level, drawn from `seed`.
struct ClassRequest {
    int size = 0;
    int level = 0;
    quint64 seed = 0;
    QList<int> columns;
    PrintStyle style;    // its threads draw the exercises too
    QString webUrl = {}; // the web edition each pupil's QR code opens; empty for none
};

struct ClassOutcome {
    FolderResult result = FolderResult::Failed;
    bool generated = false; // false: some sheet found no exercise within the budget
    QString error;
    exercise::GenerationReport report; // over every sheet
};

// The printed form of an exercise: its steps replayed, its swappable pairs
// and number kept.
Sheet sheetOf(const exercise::Exercise& exercise, const QList<int>& columns,
              const QString& programDir);

// Writes the class set into `outDir` as one folder: pupils.pdf, answers.pdf,
// class.json and exercise-NN.strativa for sheet NN, all or nothing.
ClassOutcome writeClassSet(const QString& outDir, const ClassRequest& request,
                           const QString& programDir);

QString exerciseFileName(int number);

} // namespace strativa::sheet
