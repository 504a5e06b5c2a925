// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <cstdint>

namespace strativa {

// The sea level falls and the section comes out of the water: everything above
// the ground turns from sea water to sky, row by row from the top, and the
// fish gives way to a crow.
class Uplift final : public Operation {
public:
    EventCode code() const override { return EventCode::Uplift; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    void prepare(Lesson& lesson) override;
    void choosePhase(bool flat) override { upliftPhase = flat ? Phase::Flat : Phase::DrainHollows; }
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override;
    bool atRest() const override { return upliftPhase == Phase::Idle && skyRow == 0; }

private:
    // DrainHollows: on uneven ground the water between the highest and the
    // lowest point drains from the hollows only.
    enum class Phase : std::int16_t { Idle = 0, Flat = 1, DrainHollows = 2 };

    Phase upliftPhase = Phase::Idle;
    std::int16_t skyRow = 0; // the next row to turn into sky
};

} // namespace strativa
