// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagrams.h"
#include "headless_lesson.h"
#include "qt_bridge.h"
#include "section_pictures.h"

#include "colours.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "layer_colours.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using strativa::EventCode;

namespace {

// Makes the help pictures and writes them as PNG files into the program directory. Two tables say
// what to draw: one pairs a file name with simulation events, the other with a function that
// paints without a simulation. main runs play on each scene, which replays the events in a fresh
// lesson and may pass the final section through the scene's draw function. Results gather in one
// list, and saving starts after the last picture is drawn, so a refused step leaves the directory
// untouched. Such a refusal travels as an exception from play to main.
struct Scene {
    QString file;
    std::vector<EventCode> steps;
    // Turns the final section into the picture; the section itself if empty.
    std::function<QImage(const QImage&)> draw;
};

constexpr EventCode Deposition = EventCode::Deposition;
constexpr EventCode Uplift = EventCode::Uplift;
constexpr EventCode Subsidence = EventCode::Subsidence;
constexpr EventCode Erosion = EventCode::Erosion;
constexpr EventCode Fault = EventCode::Fault;
constexpr EventCode Fold = EventCode::Fold;
constexpr EventCode Ash = EventCode::VolcanicAsh;
constexpr EventCode Lava = EventCode::LavaIntrusion;

// Scenes do not build on one another, so each row spells out its full history from the initial
// section. The erosion row, for instance, repeats the deposition and uplift of the row above it.
// An empty step list gives the initial section as it stands.
const std::vector<Scene> scenes{
    {u"help-start.png"_s, {}, {}},
    {u"help-deposition.png"_s, {Deposition}, {}},
    {u"help-uplift.png"_s, {Deposition, Uplift}, {}},
    {u"help-erosion.png"_s, {Deposition, Uplift, Erosion}, {}},
    {u"help-subsidence.png"_s, {Deposition, Uplift, Erosion, Subsidence}, {}},
    {u"help-unconformity.png"_s, {Deposition, Fold, Uplift, Erosion, Subsidence, Deposition}, {}},
    {u"help-fault.png"_s, {Deposition, Fault}, {}},
    {u"help-fold.png"_s, {Deposition, Fold}, {}},
    {u"help-fill.png"_s, {Deposition, Fault, Deposition}, {}},
    {u"help-ash.png"_s, {Ash, Deposition}, {}},
    {u"help-lava.png"_s, {Deposition, Lava}, {}},
    // The exercise: its answer is given in the help, and no other order of
    // the same events gives this picture.
    {u"help-history.png"_s, {Ash, Deposition, Uplift, Erosion, Subsidence, Deposition, Fault}, {}},
    {u"help-column.png"_s,
     {Deposition, Ash, Deposition, Uplift, Erosion, Subsidence, Deposition},
     [](const QImage& section) { return strativa::helpshots::columnPicture(section, {120}); }},
    {u"help-correlation.png"_s,
     {Ash, Deposition, Ash, Deposition, Fault},
     [](const QImage& section) {
         // Joining ash beds takes two neighbouring columns, so this scene cuts at 60 and 300,
         // where the scene before cuts at 120 alone.
         return strativa::helpshots::columnPicture(section, {60, 300});
     }},
};

// Pictures that show colours or ideas rather than a lesson.
const std::vector<std::pair<QString, std::function<QImage()>>> drawings{
    {u"help-colour-layers.png"_s,
     [] { return strativa::helpshots::swatchStrip(strativa::helpshots::layerColourList()); }},
    {u"help-colour-fill.png"_s,
     [] { return strativa::helpshots::swatchStrip(strativa::helpshots::hollowFillColourList()); }},
    {u"help-colour-ash.png"_s,
     [] {
         return strativa::helpshots::swatchStrip(
             {strativa::LayerColours::ashLight, strativa::LayerColours::ashDark});
     }},
    {u"help-colour-sea.png"_s,
     [] { return strativa::helpshots::swatchStrip({strativa::seaWater}); }},
    {u"help-colour-sky.png"_s, [] { return strativa::helpshots::swatchStrip({strativa::sky}); }},
    {u"help-colour-black.png"_s,
     [] { return strativa::helpshots::swatchStrip({strativa::black}); }},
    {u"help-colour-lava.png"_s,
     [] { return strativa::helpshots::swatchStrip({strativa::LavaIntrusion::lavaColour}); }},
    {u"help-colour-basement.png"_s,
     [] { return strativa::helpshots::swatchStrip({strativa::Fold::basementColour}); }},
    {u"help-normal-fault.png"_s,
     [] { return strativa::helpshots::faultDiagram(strativa::helpshots::FaultKind::Normal); }},
    {u"help-reverse-fault.png"_s,
     [] { return strativa::helpshots::faultDiagram(strativa::helpshots::FaultKind::Reverse); }},
    {u"help-sediments.png"_s, [] { return strativa::helpshots::sedimentDiagram(); }},
    {u"help-fossils.png"_s, [] { return strativa::helpshots::fossilDiagram(); }},
    {u"help-eras.png"_s, [] { return strativa::helpshots::eraDiagram(); }},
};

// Replays the scene's steps through the program's own simulation; a refused
// step means the picture would not show what the help says.
QImage play(const QString& programDir, const Scene& scene) {
    // Built anew for each scene, so no event of one picture carries over into the next.
    strativa::HeadlessLesson lesson(strativa::toUtf8(programDir));
    for (EventCode code : scene.steps) {
        // An empty caution means the step was carried out. Otherwise the exception ends the run at
        // the first refusal, with the file name in front to show which scene it came from.
        const QString caution = strativa::toQString(lesson.perform(code));
        if (!caution.isEmpty())
            throw std::runtime_error(qPrintable(scene.file + u": refused: "_s + caution));
    }
    // The lesson is destroyed when this function returns, so copy() gives the picture pixels of
    // its own.
    const QImage section = toQImage(lesson.lesson().surface().image()).copy();
    // Calling an empty std::function would throw, hence the test.
    return scene.draw ? scene.draw(section) : section;
}

} // namespace

// strativa-helpshots PROGRAM_DIR: reads the initial section there and writes
// the help pictures beside it.
int main(int argc, char* argv[]) {
    // Qt takes its own options out of argc and argv here, so the count below sees what is left:
    // with -platform offscreen DIR, argc falls from 4 to 2.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: strativa-helpshots PROGRAM_DIR\n");
        return 2;
    }
    const QDir programDir(QString::fromLocal8Bit(argv[1]));
    std::vector<std::pair<QString, QImage>> pictures;
    try {
        for (const Scene& scene : scenes)
            pictures.emplace_back(scene.file, play(programDir.path(), scene));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    for (const auto& [file, draw] : drawings)
        pictures.emplace_back(file, draw());
    for (const auto& [file, picture] : pictures) {
        const QString path = programDir.filePath(file);
        // A failed save stops the run; pictures saved earlier in the list stay on disk.
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
