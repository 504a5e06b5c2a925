#include "fold.h"

#include "lesson.h"

namespace strativa {

void Fold::tick(Lesson& lesson) {
    lesson.timers().stop(timer());
    lesson.finishStep();
}

} // namespace strativa
