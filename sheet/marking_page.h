// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "worksheet.h"

#include <QList>

#include <functional>

class QPainter;

namespace strativa::sheet {

// The marking pages that open a class set's answer booklet: one table of
// every sheet number with its key and every other right order, under the
// rule that every order giving the same section is right, in two columns.
// One page holds a class of 30 at any level; a larger class goes on over as
// many as it needs, each begun by `nextPage`, on a painter at the pages'
// resolution.
void drawMarkingPages(QPainter& painter, const QList<Sheet>& sheets,
                      const std::function<void()>& nextPage);

} // namespace strativa::sheet
