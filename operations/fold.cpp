// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fold.h"

#include "int16.h"
#include "lesson.h"

#include <cmath>

namespace strativa {

namespace {
constexpr int columnCount = 357;
constexpr int amplitude = 20;
constexpr double pi = 3.1415; // the wave's shape is fixed by this value, not by the exact one
constexpr int bottomRow = Surface::size - 1;
constexpr int runLimit = 2;

// Whether the fold arches the surface (its highest point 20 rows higher, its
// lowest 20 rows lower). p, q and r are the events of the three steps before
// it; the first row that holds applies, and r is looked at only after a fault
// and a fold.
bool arches(bool flat, EventCode p, EventCode q, EventCode r) {
    constexpr EventCode fault = EventCode::Fault;
    constexpr EventCode fold = EventCode::Fold;
    if (flat)
        return true;
    if (p == fold && q != fault)
        return true;
    if (p == fold && q == fault)
        return r != fault;
    if (p == fault && q == fold)
        return r != fault;
    return false; // among them every fold right after a fault not preceded by a fold
}
} // namespace

std::string Fold::refusal(const Lesson& lesson) const {
    if (lesson.state().foldRun != runLimit)
        return {};
    return "これ以上しゅう曲を実行すると、エラーします。\r"
           "　　堆積、浸食、火山活動（火山灰）\r"
           "のどれかを実行すると、できるようになります。";
}

std::string Fold::explanation() const {
    return "ゆっくりと、力が加えられるとしゅう曲ができます。";
}

void Fold::finishCommand(Lesson& lesson) {
    SectionState& s = lesson.state();
    s.foldRun = checked16(s.foldRun + 1);
    lesson.history().foldRun[lesson.stepCount()] = s.foldRun;
}

Operation::Progress Fold::tick(Lesson& lesson) {
    if (foldColumn < columnCount) {
        foldColumn = checked16(foldColumn + 1);
        const int x = foldColumn;
        lesson.playSound("type.wav");
        const std::int16_t offset = offsetAt(x);
        if (offset >= 0)
            raiseColumn(lesson, x, offset);
        else
            lowerColumn(lesson, x, -offset);
    }

    if (foldColumn != columnCount)
        return Progress::Running;
    adjustLevels(lesson);
    return Progress::Done;
}

std::int16_t Fold::offsetAt(int x) {
    return roundHalfEven(amplitude * std::sin(x * pi / 180));
}

// Everything from the surface down moves d rows up; the bottom d + 1 rows of
// the column become basement.
void Fold::raiseColumn(Lesson& lesson, int x, int d) {
    Surface& surface = lesson.surface();
    for (int y = lesson.state().surfaceTop; y <= bottomRow; ++y) {
        surface.setPixel(x, y - d, surface.pixel(x, y));
        if (y == bottomRow)
            surface.drawLine(x, bottomRow - d, x, Surface::size, basementColour);
    }
}

// Everything from the surface down moves e rows down, bottom first, and open
// space follows it down. Black pixels (fault marks, erosion surfaces) move
// with the rock like every other colour, as they do in the raised half.
void Fold::lowerColumn(Lesson& lesson, int x, int e) {
    Surface& surface = lesson.surface();
    const Rgb medium = lesson.state().mediumColour;
    for (int y = Surface::size; y >= lesson.state().surfaceTop; --y) {
        const Rgb c = surface.pixel(x, y);
        surface.setPixel(x, y, medium);
        if (y + e <= Surface::size && x < Surface::size)
            surface.setPixel(x, y + e, c);
    }
}

void Fold::adjustLevels(Lesson& lesson) {
    SectionState& s = lesson.state();
    const int n = lesson.stepCount();
    if (arches(s.isFlat(), lesson.stepEvent(n - 1), lesson.stepEvent(n - 2),
               lesson.stepEvent(n - 3))) {
        s.surfaceTop = checked16(s.surfaceTop - amplitude);
        s.surfaceBottom = checked16(s.surfaceBottom + amplitude);
    }
}

} // namespace strativa
