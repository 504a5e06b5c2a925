#pragma once

#include "operation.h"

namespace strativa {

class Erosion final : public Operation {
public:
    EventCode code() const override { return EventCode::Erosion; }
    TimerId timer() const override { return TimerId::Timer5; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
