// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson.h"

#include "fatal.h"
#include "initial_section.h"
#include "int16.h"
#include "paths.h"

namespace strativa {

namespace {
constexpr const char* endMessage = "おしまい。STARTしなおして下さい。";
} // namespace

Lesson::Lesson(Effects& effects, std::string programDir, std::string snapshotDir)
    : effects_(effects), programDir_(programDir),
      snapshots_(std::move(programDir), std::move(snapshotDir)) {}

void Lesson::start(const std::string& depositionExplanation) {
    buttonsEnabled_ = true;
    lessonEnded_ = false;
    started_ = true;
    history_.stepEvent.fill(0);
    history_.faultRun.fill(0);
    history_.foldRun.fill(0);
    deleteSnapshots(); // counts the old lesson's steps by the list, so before it is cleared
    setOpenSpace(Ground::UnderSea);
    timers_.start(TimerId::Creature);
    colours_.reset();
    showPicture(1);
    state_.layerCount = initialLayerCount;
    pastEvents_.clear();
    pastEvents_.append(EventCode::Deposition);
    explanation_ = depositionExplanation;
    history_.stepEvent[1] = std::int16_t(EventCode::Deposition);
    state_.surfaceTop = initialSurfaceTop;
    state_.surfaceBottom = state_.surfaceTop;
    state_.setGround(Ground::UnderSea);
    state_.faultRun = 0;
    state_.foldRun = 0;
    playSound("chime01.wav");
}

void Lesson::stepBack() {
    const int n = stepCount();
    if (n <= 1)
        return;
    ++stepsUndone_;
    snapshots_.remove(n);
    showPicture(n - 1);
    state_.surfaceTop = history_.surfaceTop[n - 1];
    state_.surfaceBottom = history_.surfaceBottom[n - 1];
    state_.layerCount = history_.layerCount[n - 1];
    if (stepEvent(n) == EventCode::Uplift || stepEvent(n) == EventCode::Subsidence) {
        const Ground before = stepEvent(n) == EventCode::Uplift ? Ground::UnderSea : Ground::OnLand;
        setOpenSpace(before);
        state_.setGround(before);
    }
    state_.faultRun = history_.faultRun[n - 1];
    state_.foldRun = history_.foldRun[n - 1];
    history_.faultRun[n] = 0;
    history_.foldRun[n] = 0;
    history_.stepEvent[n] = 0;
    pastEvents_.removeLast();
    playSound("boyon.wav");
}

void Lesson::setOpenSpace(Ground ground) {
    const bool land = ground == Ground::OnLand;
    state_.mediumColour = land ? sky : seaWater;
    icons_.load(land ? IconAnimation::Creature::Crow : IconAnimation::Creature::Fish);
}

void Lesson::recordStep(EventCode code) {
    const int m = stepCount();
    if (m + 1 >= StepHistory::size)
        fatal("step %d is past the end of the history", m + 1);
    history_.surfaceTop[m] = state_.surfaceTop;
    history_.surfaceBottom[m] = state_.surfaceBottom;
    history_.layerCount[m] = state_.layerCount;
    history_.stepEvent[m + 1] = std::int16_t(code);
    pastEvents_.append(code);
}

void Lesson::checkLessonEnd() {
    if (stepCount() == maxSteps || state_.surfaceTop < highestGround ||
        state_.layerCount > maxLayers) {
        buttonsEnabled_ = false;
        explanation_ = endMessage;
        lessonEnded_ = true;
    }
}

void Lesson::finishStep() {
    saveSnapshot();
    if (!lessonEnded_)
        buttonsEnabled_ = true;
}

// What is shown afterwards is exactly the picture saved: the very pixels
// drawn, shared with the kept snapshot and with the writer thread, which
// writes and checks its file meanwhile, away from the event loop. Nothing is
// copied or repainted for it here; the next pixel drawn copies the picture
// first (a step back or START shows another one instead).
void Lesson::saveSnapshot() {
    const int n = stepCount();
    if (n < 2)
        return; // the initial section is delivered, never written
    snapshots_.save(n, surface_.image());
}

void Lesson::deleteSnapshots() {
    const int c = stepCount();
    for (int step = 2; step <= c; ++step)
        snapshots_.remove(step);
}

void Lesson::playSound(const std::string& fileName, bool wait) {
    if (soundOn_)
        effects_.playSound(joinPath(programDir_, fileName), wait);
}

EventCode Lesson::stepEvent(int step) const {
    if (step < 0 || step >= StepHistory::size)
        return EventCode::None;
    return EventCode(history_.stepEvent[step]);
}

void Lesson::showPicture(int step) {
    surface_.setImage(snapshots_.load(step, colours_));
}

} // namespace strativa
