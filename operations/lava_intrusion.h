#pragma once

#include "operation.h"

namespace strativa {

class LavaIntrusion final : public Operation {
public:
    EventCode code() const override { return EventCode::LavaIntrusion; }
    TimerId timer() const override { return TimerId::Timer9; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
