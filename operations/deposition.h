// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include "colours.h"

#include <cstdint>

namespace strativa {

// Sediment settles in still water: three layers on a flat floor; on an uneven
// floor the hollows are filled in bands first, then two layers go on top.
class Deposition final : public Operation {
public:
    EventCode code() const override { return EventCode::Deposition; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return false; } // the fish swims on
    void prepare(Lesson& lesson) override;
    void choosePhase(bool flat) override {
        depositionPhase = flat ? Phase::Flat : Phase::FillHollows;
    }
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override;
    bool atRest() const override;

    // The colour of a filled hollow row, by its distance from the lowest point.
    static Rgb bandColour(int fillRow);

private:
    // Flat lays the layers at once; FillHollows first fills an uneven floor.
    enum class Phase : std::int16_t { Idle = 0, Flat = 1, FillHollows = 2 };

    // Draws one line of the layer being laid; answers whether it was the
    // last line of the last of `layers`.
    bool drawLayerLine(Lesson& lesson, int layers);

    Phase depositionPhase = Phase::Idle;
    std::int16_t layersDone = 0;
    std::int16_t linesInLayer = 0;
    std::int16_t fillRow = 0;
};

} // namespace strativa
