// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <cstdint>

namespace strativa {

// Running water wears the land down: 10 rows of a flat surface, or an uneven
// one down to its lowest point. A black band two rows high travels down ahead
// of the cut and stays as the erosion surface.
class Erosion final : public Operation {
public:
    EventCode code() const override { return EventCode::Erosion; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return false; } // the crow flies on
    void prepare(Lesson& lesson) override;
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override { cutRows = 0; }
    bool atRest() const override { return cutRows == 0; }

private:
    void cutRow(Lesson& lesson);
    void endCut(Lesson& lesson);

    std::int16_t cutRows = 0;
};

} // namespace strativa
