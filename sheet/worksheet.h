// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "replay.h"

#include <QList>
#include <QString>

namespace strativa::sheet {

// The printable worksheet, two A4 pages. Page 1 for the pupil: the title, the
// final section large, the chosen columns as columnar sections beside it with
// a legend, and a numbered blank for every step after the first. Page 2, the
// answer key: every step's picture with its list line and its explanation.
// Returns false, with the reason in `error`, when the file cannot be written.
bool writeWorksheet(const QString& path, const QList<Step>& steps, const QList<int>& columns,
                    QString* error);

// Columnar sections that fit beside the section on the page.
inline constexpr int maxColumns = 4;

// The title printed on the pupil's page.
QString worksheetTitle();

} // namespace strativa::sheet
