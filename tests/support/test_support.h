#pragma once

#include "effects.h"
#include "simulation.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace strativa::test {

// Remembers every sound and caution box instead of playing or showing them.
class RecordingEffects final : public Effects {
public:
    void playSound(const QString& path, bool wait) override;
    void caution(const QString& message) override { cautions.append(message); }

    // The file names played, without the folder.
    QStringList sounds;
    QList<bool> waits;
    QStringList cautions;
    int count(const QString& fileName) const { return int(sounds.count(fileName)); }
    void clear() {
        sounds.clear();
        waits.clear();
        cautions.clear();
    }
};

// A temporary program folder holding copies of the delivered data files.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

// A simulation on its own temporary program folder, with recorded effects.
struct Rig {
    Rig();
    ProgramFolder folder;
    RecordingEffects effects;
    Simulation simulation;
    Lesson& lesson() { return simulation.lesson(); }
    Surface& surface() { return simulation.lesson().surface(); }
    SectionState& state() { return simulation.lesson().state(); }
};

// The folder the build makes the delivered data files in.
QString deliveredDataDir();

// Ticks the timer until it stops; returns the ticks it took (0 if it was not
// running, -1 if it had not stopped after `limit` ticks).
int runToEnd(Simulation& simulation, TimerId timer, int limit = 10000);

// Presses an operation's button and runs its animation to the end.
int perform(Simulation& simulation, EventCode code);

} // namespace strativa::test
