// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

namespace strativa {

// The program's rounded Japanese face at a size in points, with fallbacks for
// machines that lack it.
QFont uiFont(double pointSize);
// The serif face of the version box.
QFont serifFont(double pointSize);

} // namespace strativa
