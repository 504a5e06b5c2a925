#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace strativa::test {

void RecordingEffects::playSound(const QString& path, bool wait) {
    sounds.append(QFileInfo(path).fileName());
    waits.append(wait);
}

QString deliveredDataDir() {
    return QStringLiteral(STRATIVA_DATA_DIR);
}

ProgramFolder::ProgramFolder() {
    const QDir data(deliveredDataDir());
    const QStringList files = data.entryList(QDir::Files);
    for (const QString& name : files) {
        if (name.endsWith(QStringLiteral("TISOU.BMP")) && name != QStringLiteral("1TISOU.BMP"))
            continue; // snapshots a manual run of the program left behind
        QFile::copy(data.filePath(name), dir_.filePath(name));
    }
}

Rig::Rig() : simulation(effects, folder.path(), folder.path()) {}

int runToEnd(Simulation& simulation, TimerId timer, int limit) {
    int ticks = 0;
    while (simulation.lesson().timers().running(timer)) {
        if (ticks == limit)
            return -1;
        simulation.tick(timer);
        ++ticks;
    }
    return ticks;
}

int perform(Simulation& simulation, EventCode code) {
    simulation.command(code);
    return runToEnd(simulation, simulation.operation(code).timer());
}

} // namespace strativa::test
