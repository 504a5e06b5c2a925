// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"
#include "event_code.h"
#include "icon_animation.h"
#include "layer_colours.h"
#include "past_events.h"
#include "section_state.h"
#include "snapshot_store.h"
#include "surface.h"
#include "timers.h"

#include <string>

namespace strativa {

// One lesson at a time: the section state, the step history, the list of past
// events, the picture and its snapshots, the creature, the timers' running
// flags, the nine buttons' enabled flag and the explanation line. It knows
// nothing of widgets or real time; the window forwards clicks and ticks and
// shows what this holds.
class Lesson {
public:
    // Folders and texts are UTF-8.
    Lesson(Effects& effects, std::string programDir, std::string snapshotDir);

    // START: a new lesson with the initial section. Step 1 counts as a
    // deposition and is explained by that event's sentence.
    void start(const std::string& depositionExplanation);
    // Undoes the latest step; nothing at step 1.
    void stepBack();
    // Enters step stepCount() + 1 in the history and the list.
    void recordStep(EventCode code);
    // Ends the lesson when it has 15 steps, the ground has risen above row 133
    // or more than 22 layers have been laid.
    void checkLessonEnd();
    // The common end of every animation: the snapshot, then the buttons.
    void finishStep();
    void saveSnapshot();
    void deleteSnapshots();

    void tickIcons() { icons_.tick(); }
    void toggleSound() { soundOn_ = !soundOn_; }
    // Plays a file of the program folder when sound is on.
    void playSound(const std::string& fileName, bool wait = false);

    void setButtonsEnabled(bool enabled) { buttonsEnabled_ = enabled; }
    void setExplanation(const std::string& text) { explanation_ = text; }
    // The sea-land switch: the colour of the open space above the ground and
    // the creature crossing it, sea water and a fish or sky and a crow.
    void setOpenSpace(Ground ground);
    Effects& effects() { return effects_; }

    int stepCount() const { return pastEvents_.count(); }
    bool started() const { return started_; }
    bool lessonEnded() const { return lessonEnded_; }
    bool buttonsEnabled() const { return buttonsEnabled_; }
    bool soundOn() const { return soundOn_; }
    // Steps undone since the program began, START or not.
    int stepsUndone() const { return stepsUndone_; }
    const std::string& explanation() const { return explanation_; }
    const std::string& programDir() const { return programDir_; }

    SectionState& state() { return state_; }
    const SectionState& state() const { return state_; }
    StepHistory& history() { return history_; }
    const StepHistory& history() const { return history_; }
    EventCode stepEvent(int step) const;
    const PastEvents& pastEvents() const { return pastEvents_; }
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    LayerColours& colours() { return colours_; }
    const LayerColours& colours() const { return colours_; }
    IconAnimation& icons() { return icons_; }
    const IconAnimation& icons() const { return icons_; }
    TimerBank& timers() { return timers_; }
    const TimerBank& timers() const { return timers_; }
    SnapshotStore& snapshots() { return snapshots_; }
    const SnapshotStore& snapshots() const { return snapshots_; }

    static constexpr int maxSteps = strativa::maxSteps;
    static constexpr int highestGround = 133;
    static constexpr int maxLayers = 22;

private:
    void showPicture(int step);

    Effects& effects_;
    std::string programDir_;
    SnapshotStore snapshots_;
    SectionState state_;
    StepHistory history_;
    PastEvents pastEvents_;
    Surface surface_;
    LayerColours colours_;
    IconAnimation icons_;
    TimerBank timers_;
    std::string explanation_;
    bool soundOn_ = false;
    int stepsUndone_ = 0;
    bool buttonsEnabled_ = false;
    bool lessonEnded_ = false;
    bool started_ = false;
};

} // namespace strativa
