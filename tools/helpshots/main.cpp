#include "headless_lesson.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using strativa::EventCode;

namespace {

struct Scene {
    QString file;
    std::vector<EventCode> steps;
};

const std::vector<Scene> scenes{
    {u"help-start.png"_s, {}},
    {u"help-deposition.png"_s, {EventCode::Deposition}},
    {u"help-uplift.png"_s, {EventCode::Deposition, EventCode::Uplift}},
    {u"help-erosion.png"_s, {EventCode::Deposition, EventCode::Uplift, EventCode::Erosion}},
    {u"help-subsidence.png"_s,
     {EventCode::Deposition, EventCode::Uplift, EventCode::Erosion, EventCode::Subsidence}},
    {u"help-unconformity.png"_s,
     {EventCode::Deposition, EventCode::Fold, EventCode::Uplift, EventCode::Erosion,
      EventCode::Subsidence, EventCode::Deposition}},
    {u"help-fault.png"_s, {EventCode::Deposition, EventCode::Fault}},
    {u"help-fold.png"_s, {EventCode::Deposition, EventCode::Fold}},
    {u"help-ash.png"_s, {EventCode::VolcanicAsh, EventCode::Deposition}},
    {u"help-lava.png"_s, {EventCode::Deposition, EventCode::LavaIntrusion}},
    {u"help-history.png"_s,
     {EventCode::Deposition, EventCode::Fault, EventCode::Uplift, EventCode::Erosion,
      EventCode::Subsidence, EventCode::Deposition, EventCode::VolcanicAsh, EventCode::Deposition}},
};

// Runs each step of the scene to its end; why a step could not be taken, or
// empty. A refused step would leave a picture that does not show what the
// help says.
QString play(strativa::HeadlessLesson& headless, const Scene& scene) {
    try {
        for (EventCode code : scene.steps) {
            const QString refusal = headless.perform(code);
            if (!refusal.isEmpty())
                return refusal;
        }
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// strativa-helpshots PROGRAM_DIR: reads the initial section there and writes
// the help pictures beside it.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: strativa-helpshots PROGRAM_DIR\n");
        return 2;
    }
    const QDir programDir(QString::fromLocal8Bit(argv[1]));
    for (const Scene& scene : scenes) {
        strativa::HeadlessLesson headless(programDir.path());
        const QString failure = play(headless, scene);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s: the steps did not run to their end (%s)\n",
                         qPrintable(scene.file), qPrintable(failure));
            return 1;
        }
        const QString path = programDir.filePath(scene.file);
        if (!headless.lesson().surface().image().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
