#pragma once

#include "operation.h"

namespace strativa {

class VolcanicAsh final : public Operation {
public:
    EventCode code() const override { return EventCode::VolcanicAsh; }
    TimerId timer() const override { return TimerId::Timer8; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
