// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <cstdint>

namespace strativa {

// Ash from a nearby eruption, one row a tick: a blanket of 20 rows on a flat
// surface; on an uneven one the hollows are filled where there is open space,
// then 5 full rows go on top. Successive falls alternate between two greys.
class VolcanicAsh final : public Operation {
public:
    EventCode code() const override { return EventCode::VolcanicAsh; }
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    void choosePhase(bool flat) override { ashPhase = flat ? Phase::Blanket : Phase::FillHollows; }
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override;
    bool atRest() const override { return ashPhase == Phase::Idle && ashRow == 0; }

private:
    // Blanket covers a flat surface; FillHollows fills and covers an uneven one.
    enum class Phase : std::int16_t { Idle = 0, Blanket = 1, FillHollows = 2 };

    void drawAshLine(Lesson& lesson, int y);
    void fillHollowRow(Lesson& lesson);
    // The fall is complete: the new levels, and the other grey for the next.
    static Progress endFall(Lesson& lesson, int rows);

    Phase ashPhase = Phase::Idle;
    std::int16_t ashRow = 0; // rows laid so far
};

} // namespace strativa
