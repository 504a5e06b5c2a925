// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QCoreApplication;

namespace strativa {

// Qt's own words (context menus, standard buttons, dialogs) in Japanese, as
// every other text of the program is, whatever the desktop's language. The
// translation comes with Qt; false when it is not installed.
bool installQtTranslations(QCoreApplication& app);

} // namespace strativa
