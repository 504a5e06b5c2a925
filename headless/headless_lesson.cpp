// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_lesson.h"

#include <stdexcept>

namespace strativa {

HeadlessLesson::HeadlessLesson(const QString& programDir, Snapshots snapshots)
    : snapshots_(snapshots == Snapshots::InFiles ? std::make_unique<QTemporaryDir>() : nullptr),
      simulation_(effects_, toUtf8(programDir),
                  snapshots_ ? toUtf8(snapshots_->path()) : std::string()) {
    if (snapshots_ && !snapshots_->isValid())
        throw std::runtime_error("no temporary folder for the snapshots can be made");
    simulation_.start();
}

QString HeadlessLesson::perform(EventCode code) {
    const qsizetype cautionsBefore = effects_.cautions.size();
    const int ticks = simulation_.perform(code);
    if (effects_.cautions.size() > cautionsBefore)
        return effects_.cautions.last();
    if (ticks < 0)
        throw std::runtime_error("an animation did not come to its end");
    return {};
}

} // namespace strativa
