// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view_state.h"

#include "clock.h"
#include "lesson.h"
#include "section_description.h"

#include <algorithm>
#include <utility>

namespace strativa {

namespace {

// Compares a lesson with what was remembered from the previous look and reports the differences,
// so that a shell redraws just those. take() does the comparing, and simple values go through
// changed(), which also stores the new value for the next comparison. Each look overwrites that
// memory and takes the surface's changed area with it, so a result the shell drops is not reported
// again. bits() packs the flags of one result into a single number.
template <typename T> bool changed(T& shown, const T& now, bool first) {
    if (!first && shown == now)
        return false;
    shown = now;
    return true;
}

} // namespace

ViewChanges ViewState::take(Lesson& lesson, const Clock& clock) {
    ViewChanges c;
    const bool first = first_;
    first_ = false;
    c.buttons = changed(buttons_, lesson.buttonsEnabled(), first);
    c.explanation = changed(explanation_, lesson.explanation(), first);
    c.soundOn = changed(soundOn_, lesson.soundOn(), first);

    const std::vector<std::string>& lines = lesson.pastEvents().lines();
    if (first || lines != lines_) {
        // Both ends are given, so lists of different lengths compare without running over: old A,
        // B, C against new A, B gives firstLine 2 and lineCount 2, which redraws nothing and drops
        // the third line.
        const auto differ = std::mismatch(lines.begin(), lines.end(), lines_.begin(), lines_.end());
        c.lines = true;
        c.firstLine = first ? 0 : int(differ.first - lines.begin());
        c.lineCount = int(lines.size());
        lines_ = lines;
    }

    const SectionState& state = lesson.state();
    const Described described{lesson.started(), state.layerCount, state.onLand == 1, state.isFlat(),
                              lesson.stepEvent(lesson.stepCount())};
    // The text is built only when one of these facts differs, so a new fact used in
    // describeSection must join Described or the text goes stale.
    if (described != described_) {
        described_ = described;
        std::string text = describeSection(lesson);
        c.description = changed(description_, text, first);
    }

    const IconAnimation& icons = lesson.icons();
    c.creatureFiles = changed(creatureLoads_, icons.loads(), first);
    const std::array<bool, 2> frames{icons.visible(IconAnimation::Frame::First),
                                     icons.visible(IconAnimation::Frame::Second)};
    // Stored before the || below, which would skip the call, and leave the old position
    // remembered, whenever the frames changed.
    const bool moved = changed(creatureLeft_, int(icons.left()), first);
    c.creature = changed(frames_, frames, first) || moved;

    c.picture = lesson.surface().takeChanged();

    for (int t = 1; t <= timerCount; ++t) {
        const TimerId id = TimerId(t);
        const bool scheduled = clock.scheduled(id);
        const unsigned schedules = clock.schedules(id);
        TimerChange& change = c.timer[std::size_t(t)];
        // The count catches a timer set again between two looks: scheduled both times, but 3 then
        // 4, is Started.
        if (scheduled && schedules != schedules_[std::size_t(t)])
            change = TimerChange::Started;
        else if (!scheduled && scheduled_[std::size_t(t)])
            change = TimerChange::Stopped;
        scheduled_[std::size_t(t)] = scheduled;
        schedules_[std::size_t(t)] = schedules;
    }

    c.buttonsEnabled = buttons_;
    c.soundIsOn = soundOn_;
    c.started = lesson.started();
    c.creatureLeft = creatureLeft_;
    c.framesShown = frames_;
    return c;
}

int ViewChanges::bits() const {
    const std::array<std::pair<bool, ViewBit>, 13> table{{
        {buttons, ButtonsChanged},
        {explanation, ExplanationChanged},
        {lines, LinesChanged},
        {soundOn, SoundOnChanged},
        {description, DescriptionChanged},
        {creatureFiles, CreatureFilesChanged},
        {creature, CreatureChanged},
        {!picture.isEmpty(), PictureChanged},
        {buttonsEnabled, ButtonsEnabled},
        {soundIsOn, SoundIsOn},
        {started, Started},
        {framesShown[0], FirstFrameShown},
        {framesShown[1], SecondFrameShown},
    }};
    int bits = 0;
    for (const auto& [set, bit] : table)
        bits |= set ? bit : 0;
    return bits;
}

} // namespace strativa
