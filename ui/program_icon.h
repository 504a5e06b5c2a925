// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace strativa {

// The program's icon as delivered in the program folder, or a drawn stand-in
// when the file is missing: every window shows it.
QIcon programIcon(const QString& programDir);

} // namespace strativa
