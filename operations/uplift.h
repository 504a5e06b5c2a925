// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "operation.h"

#include <QtGlobal>

namespace strativa {

// The sea level falls and the section comes out of the water: everything above
// the ground turns from sea water to sky, row by row from the top, and the
// fish gives way to a crow.
class Uplift final : public Operation {
public:
    EventCode code() const override { return EventCode::Uplift; }
    TimerId timer() const override { return TimerId::Timer3; }
    QString refusal(const Lesson& lesson) const override;
    QString explanation() const override;
    void prepare(Lesson& lesson) override;
    void choosePhase(bool flat) override { upliftPhase = flat ? 1 : 2; }
    void finish(Lesson& lesson) override;
    void tick(Lesson& lesson) override;
    void reset() override;

    qint16 upliftPhase = 0; // 0 idle, 1 flat, 2 uneven, 3 finishing
    qint16 skyRow = 0;      // the next row to turn into sky

private:
    void endAnimation(Lesson& lesson);
};

} // namespace strativa
