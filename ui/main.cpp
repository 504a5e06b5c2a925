#include "main_window.h"
#include "program_folder.h"
#include "simulation.h"
#include "window_effects.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"strativa"_s);
    QApplication::setApplicationDisplayName(u"Strativa"_s);

    const QString programDir = strativa::programFolder();
    strativa::WindowEffects effects;
    strativa::closeOnTerminationSignals();
    const strativa::SnapshotFolder snapshotFolder(programDir);
    strativa::Simulation simulation(effects, programDir, snapshotFolder.path());
    strativa::MainWindow window(simulation);
    effects.setParentWindow(&window);
    window.show();
    return app.exec();
}
