// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <cstdint>

namespace strativa {

// A sudden break: everything left of an inclined trace drops 20 rows, one row
// a tick from near the bottom upward, and a short black mark follows the trace.
// No third fault in a row until deposition, erosion or volcanic ash.
class Fault final : public Operation {
public:
    EventCode code() const override { return EventCode::Fault; }
    std::string refusal(const Lesson& lesson) const override;
    std::string explanation() const override;
    bool pausesCreature() const override { return true; }
    void prepare(Lesson& lesson) override;
    void finishCommand(Lesson& lesson) override;
    Progress tick(Lesson& lesson) override;
    void reset() override;
    bool atRest() const override { return faultColumn == 0 && faultRow == 0; }

    // The rows the animation shifts, one a tick, for a surface whose highest
    // point lies at `surfaceTop`.
    static int rowCount(int surfaceTop);
    // The trace's column on the row the next tick shifts.
    int traceColumn() const { return faultColumn; }

private:
    void shiftRow(Lesson& lesson);
    static void adjustLevels(Lesson& lesson);

    std::int16_t faultColumn = 0; // trace column on the row being shifted
    std::int16_t faultRow = 0;    // rows shifted so far
};

} // namespace strativa
