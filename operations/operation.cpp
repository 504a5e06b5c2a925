#include "operation.h"

namespace strativa {

QString Operation::refusal(const Lesson&) const {
    return {};
}
void Operation::prepare(Lesson&) {}
void Operation::choosePhase(bool) {}
void Operation::finish(Lesson&) {}

} // namespace strativa
