#include "fault.h"

#include "lesson.h"

namespace strativa {

void Fault::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
