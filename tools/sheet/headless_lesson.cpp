/*
 * Runs lesson steps without an event loop: perform gives the command, then ticks that operation's
 * timer itself until it stops, so the caller gets either a finished step or the words of the
 * caution that refused it.
 */
#include "headless_lesson.h"

#include <stdexcept>

namespace strativa::sheet {

namespace {
// Far more ticks than the longest animation takes (a fold: 357).
constexpr int tickLimit = 100000;
} // namespace

HeadlessLesson::HeadlessLesson(const QString& programDir)
    : simulation_(effects_, programDir, snapshots_.path()) {
    if (!snapshots_.isValid())
        throw std::runtime_error("no temporary folder for the snapshots can be made");
    simulation_.start();
}

QString HeadlessLesson::perform(EventCode code) {
    // Cautions pile up in effects_, so only a longer list shows that this command was refused.
    const qsizetype cautionsBefore = effects_.cautions.size();
    simulation_.command(code);
    if (effects_.cautions.size() > cautionsBefore)
        return effects_.cautions.last();
    const TimerId timer = simulation_.operation(code).timer();
    for (int ticks = 0; simulation_.lesson().timers().running(timer); ++ticks) {
        if (ticks == tickLimit)
            throw std::runtime_error("an animation did not come to its end");
        simulation_.tick(timer);
    }
    return {};
}

} // namespace strativa::sheet
