// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "operation.h"

namespace strativa {

std::string Operation::refusal(const Lesson&) const {
    return {};
}
void Operation::prepare(Lesson&) {}
void Operation::choosePhase(bool) {}
void Operation::finishCommand(Lesson&) {}

} // namespace strativa
