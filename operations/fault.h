#pragma once

#include "operation.h"

namespace strativa {

class Fault final : public Operation {
public:
    EventCode code() const override { return EventCode::Fault; }
    TimerId timer() const override { return TimerId::Timer6; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
