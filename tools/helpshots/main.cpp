// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "simulation.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using strativa::EventCode;

namespace {

// Sound is never switched on; a caution means the scene asks for a step the
// section does not allow, and the picture would not show what the help says.
class SilentEffects final : public strativa::Effects {
public:
    void playSound(const QString&, bool) override {}
    void caution(const QString& message) override { cautions.append(message); }
    QStringList cautions;
};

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

// Presses the button of each step and ticks its timer until the animation
// has finished, as the window's timer would.
bool play(strativa::Simulation& simulation, const Scene& scene, SilentEffects& effects) {
    simulation.start();
    for (EventCode code : scene.steps) {
        simulation.command(code);
        if (!effects.cautions.isEmpty())
            return false;
        if (simulation.runToEnd(simulation.operation(code).timer()) < 0)
            return false;
    }
    return true;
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
    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        return 1;
    for (const Scene& scene : scenes) {
        SilentEffects effects;
        strativa::Simulation simulation(effects, programDir.path(), snapshots.path());
        if (!play(simulation, scene, effects)) {
            std::fprintf(stderr, "%s: the steps did not run to their end (%s)\n",
                         qPrintable(scene.file), qPrintable(effects.cautions.join(u" / "_s)));
            return 1;
        }
        const QString path = programDir.filePath(scene.file);
        if (!simulation.lesson().surface().image().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        simulation.lesson().deleteSnapshots();
    }
    return 0;
}
