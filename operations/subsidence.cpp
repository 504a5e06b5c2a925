#include "subsidence.h"

#include "lesson.h"

namespace strativa {

void Subsidence::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
