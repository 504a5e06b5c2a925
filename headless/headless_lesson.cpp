// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_lesson.h"

#include <stdexcept>

namespace strativa {

// Prepares a simulation with its snapshots in a folder or in memory and starts it, throwing if the
// folder is invalid. Each perform then compares the number of cautions before and after to
// recognise a refusal.
HeadlessLesson::HeadlessLesson(const std::string& programDir, Snapshots snapshots)
    : snapshots_(snapshots == Snapshots::InFiles ? std::make_unique<TemporaryFolder>() : nullptr),
      simulation_(effects_, programDir, snapshots_ ? snapshots_->path() : std::string()) {
    if (snapshots_ && !snapshots_->isValid())
        throw std::runtime_error("no temporary folder for the snapshots can be made");
    simulation_.start();
}

std::string HeadlessLesson::perform(EventCode code) {
    const std::size_t cautionsBefore = effects_.cautions.size();
    const int ticks = simulation_.perform(code);
    // Tested before `ticks`, so a step that raised a caution returns its text and never throws.
    if (effects_.cautions.size() > cautionsBefore)
        return effects_.cautions.back();
    if (ticks < 0)
        throw std::runtime_error("an animation did not come to its end");
    return {};
}

} // namespace strativa
