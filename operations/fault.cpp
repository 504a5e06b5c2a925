// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

namespace {
constexpr int faultThrow = 20;
constexpr int firstSourceRow = 336; // its copy lands on the bottom row
constexpr int markFreeColumn = 180; // from here on open space gets no mark
constexpr int runLimit = 2;

// How far the trace moves right from one row to the next.
std::int16_t traceStep(int surfaceTop) {
    return roundHalfEven((360.0 - surfaceTop) / (714 - 2 * surfaceTop));
}

enum class LevelDrop { None, Top, Bottom };

// Which level drops by the throw at the end of a fault. p, q and r are the
// events of the three steps before it; the first row that holds applies, and
// r is looked at only after a fault and a fold.
LevelDrop levelDrop(bool flat, EventCode p, EventCode q, EventCode r) {
    constexpr EventCode fault = EventCode::Fault;
    constexpr EventCode fold = EventCode::Fold;
    if (flat)
        return LevelDrop::Bottom;
    if (p == fold && q != fault)
        return LevelDrop::Top;
    if (p == fault && q != fold)
        return LevelDrop::Bottom;
    if (p == fold && q == fault)
        return r == fold ? LevelDrop::Top : LevelDrop::Bottom;
    if (p == fault && q == fold)
        return r == fold ? LevelDrop::Top : LevelDrop::Bottom;
    return LevelDrop::None; // an uneven surface after any other event
}
} // namespace

std::string Fault::refusal(const Lesson& lesson) const {
    if (lesson.state().faultRun != runLimit)
        return {};
    return "これ以上断層を実行すると、エラーします。\r"
           "　　堆積、浸食、火山活動（火山灰）\r"
           "のどれかを実行すると、できるようになります。";
}

std::string Fault::explanation() const {
    return "急に大きな力が加えられると断層ができます。";
}

void Fault::prepare(Lesson& lesson) {
    faultColumn = roundHalfEven(lesson.state().surfaceTop / 2.0);
}

void Fault::finishCommand(Lesson& lesson) {
    SectionState& s = lesson.state();
    s.faultRun = checked16(s.faultRun + 1);
    lesson.history().faultRun[lesson.stepCount()] = s.faultRun;
}

Operation::Progress Fault::tick(Lesson& lesson) {
    const int rows = rowCount(lesson.state().surfaceTop);

    if (faultRow < rows) {
        lesson.playSound("type.wav");
        shiftRow(lesson);
        faultColumn = checked16(faultColumn + traceStep(lesson.state().surfaceTop));
        faultRow = checked16(faultRow + 1);
    }

    if (faultRow != rows)
        return Progress::Running;
    adjustLevels(lesson);
    return Progress::Done;
}

// Rows 336 up to surfaceTop - 31. Two surfaces leave nothing to shift, and
// the step ends in its first tick with the level rule alone: one at row 357,
// where the trace step would divide by zero, and any below row 368, whose
// count would never be reached. Between those the rows are shifted as on any
// other ground.
int Fault::rowCount(int surfaceTop) {
    const int rows = firstSourceRow + 32 - surfaceTop;
    if (surfaceTop == Surface::size || rows < 0)
        return 0;
    return rows;
}

void Fault::shiftRow(Lesson& lesson) {
    const SectionState& s = lesson.state();
    Surface& surface = lesson.surface();
    const int y = firstSourceRow - faultRow;
    for (int x = 0; x <= faultColumn; ++x)
        surface.setPixel(x, y + faultThrow, surface.pixel(x, y));

    // The trace is marked in rock; in open space only on a flat surface and
    // left of column 180, so that the mark stops at the ground surface.
    const bool openSpace = surface.pixel(faultColumn, y) == s.mediumColour;
    if (!openSpace || (s.isFlat() && faultColumn < markFreeColumn))
        surface.drawLine(faultColumn, y + faultThrow, faultColumn - 2, y + faultThrow, black);
}

void Fault::adjustLevels(Lesson& lesson) {
    SectionState& s = lesson.state();
    const int n = lesson.stepCount();
    switch (levelDrop(s.isFlat(), lesson.stepEvent(n - 1), lesson.stepEvent(n - 2),
                      lesson.stepEvent(n - 3))) {
    case LevelDrop::Top: s.surfaceTop = checked16(s.surfaceTop + faultThrow); break;
    case LevelDrop::Bottom: s.surfaceBottom = checked16(s.surfaceBottom + faultThrow); break;
    case LevelDrop::None: break;
    }
}

void Fault::reset() {
    faultColumn = 0;
    faultRow = 0;
}

} // namespace strativa
