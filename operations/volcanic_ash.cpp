#include "volcanic_ash.h"

#include "lesson.h"

namespace strativa {

void VolcanicAsh::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
