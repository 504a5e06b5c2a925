#pragma once

#include "operation.h"

namespace strativa {

class Subsidence final : public Operation {
public:
    EventCode code() const override { return EventCode::Subsidence; }
    TimerId timer() const override { return TimerId::Timer4; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
