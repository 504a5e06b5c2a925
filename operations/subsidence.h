// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <cstdint>

namespace strativa {

// The sea level rises and the section sinks: the hollows are flooded from the
// lowest point up, then the water climbs from the highest point to the top of
// the picture, and the crow gives way to a fish.
class Subsidence final : public Operation {
public:
    EventCode code() const override { return EventCode::Subsidence; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    void prepare(Lesson& lesson) override;
    void choosePhase(bool flat) override {
        subsidencePhase = flat ? Phase::FloodAbove : Phase::FloodHollows;
    }
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override;
    bool atRest() const override {
        return subsidencePhase == Phase::Idle && floodRow == 0 && waterRow == 0;
    }

private:
    // FloodHollows comes first on uneven ground; FloodAbove floods what lies
    // above the highest point.
    enum class Phase : std::int16_t { Idle = 0, FloodAbove = 1, FloodHollows = 2 };

    Phase subsidencePhase = Phase::Idle;
    std::int16_t floodRow = 0; // hollow rows flooded, counted up from the lowest point
    std::int16_t waterRow = 0; // rows flooded above the highest point
};

} // namespace strativa
