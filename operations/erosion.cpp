#include "erosion.h"

#include "lesson.h"

namespace strativa {

void Erosion::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
