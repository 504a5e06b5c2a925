// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace strativa::sheet {

struct Marking;

// results.pdf: a page with the table of answers, as results.csv has them,
// then per sheet how many solved it and the wrong first step given most
// often. A class of some forty pupils fits the one page; a larger table goes
// on over the pages it needs. Empty, with the reason in `error`, when no PDF
// could be made.
QByteArray resultsPdf(const Marking& marking, QString* error);

} // namespace strativa::sheet
