#pragma once

#include "operation.h"

namespace strativa {

class Uplift final : public Operation {
public:
    EventCode code() const override { return EventCode::Uplift; }
    TimerId timer() const override { return TimerId::Timer3; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
