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
    void prepare(Lesson& lesson) override;
    void choosePhase(bool flat) override {
        depositionPhase = flat ? Phase::Flat : Phase::FillHollows;
    }
    void finish(Lesson& lesson) override;
    void tick(Lesson& lesson) override;
    void reset() override;

    // The colour of a filled hollow row, by its distance from the lowest point.
    static Rgb bandColour(int fillRow);

    // Flat lays the layers at once; FillHollows first fills an uneven floor.
    enum class Phase : std::int16_t { Idle = 0, Flat = 1, FillHollows = 2, Finishing = 3 };

    Phase depositionPhase = Phase::Idle;
    std::int16_t layersDone = 0;
    std::int16_t linesInLayer = 0;
    std::int16_t fillRow = 0;

private:
    void drawLayerLine(Lesson& lesson);
    void endAnimation(Lesson& lesson);
};

} // namespace strativa
