#include "lava_intrusion.h"

#include "lesson.h"

namespace strativa {

void LavaIntrusion::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
