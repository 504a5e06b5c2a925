#include "uplift.h"

#include "lesson.h"

namespace strativa {

void Uplift::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
