// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include "colours.h"

#include <cstdint>

namespace strativa {

// Slow compression bends the layers into one sine wave across the section,
// one column a tick from left to right: the left half is raised into an arch
// with pink basement below it, the right half lowered into a trough with open
// space above it. No third fold in a row until deposition, erosion or ash.
class Fold final : public Operation {
public:
    EventCode code() const override { return EventCode::Fold; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override { foldColumn = 0; }
    bool atRest() const override { return foldColumn == 0; }

    // The rock pushed up from below under a raised column.
    static constexpr Rgb basementColour = 0xffff50ffu; // (255,80,255)

    // Rows column x is raised by (positive) or lowered by (negative).
    static std::int16_t offsetAt(int x);

private:
    static void raiseColumn(Lesson& lesson, int x, int d);
    static void lowerColumn(Lesson& lesson, int x, int e);
    static void adjustLevels(Lesson& lesson);

    std::int16_t foldColumn = 0; // the column handled by the latest tick
};

} // namespace strativa
