#pragma once

#include "operation.h"

namespace strativa {

class Fold final : public Operation {
public:
    EventCode code() const override { return EventCode::Fold; }
    TimerId timer() const override { return TimerId::Timer7; }
    QString explanation() const override { return {}; }
    void tick(Lesson& lesson) override;
    void reset() override {}
};

} // namespace strativa
