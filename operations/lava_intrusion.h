// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "colours.h"
#include "operation.h"

#include <cstdint>

namespace strativa {

// Magma forces its way up from below: a dark red band of filled circles enters
// at the bottom edge and climbs up and to the left, one circle a tick, until
// its front lies just below the lowest point of the ground surface. The
// section state does not change. Refused when that point lies too deep for
// the band to be seen.
class LavaIntrusion final : public Operation {
public:
    EventCode code() const override { return EventCode::LavaIntrusion; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    Progress tick(Lesson& lesson) override;
    void reset() override { lavaStep = 0; }
    bool atRest() const override { return lavaStep == 0; }

    static constexpr int radius = 10;
    static constexpr Rgb lavaColour = rgb(170, 0, 0);

    // The circles drawn for a surface whose lowest point lies at `surfaceBottom`.
    static int circleCount(int surfaceBottom) { return 352 - surfaceBottom; }

private:
    std::int16_t lavaStep = 0; // circles drawn so far
};

} // namespace strativa
