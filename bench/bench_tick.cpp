// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one tick costs. Every operation runs on flat and uneven ground inside
// the real main window, ticked by hand so that nothing but the tick is timed:
// the Simulation's tick, the window's sync and the repaint it causes (the
// posted update request is delivered at once). The last tick of an animation
// includes finishStep, which keeps the snapshot and hands it to the store's
// writer thread: the file is written and read back there, outside the time of
// the tick. Then the snapshot and its parts alone, and the window's own
// repaints.
//
//   bench_tick [--rounds N] [--paced] [--sound]
//
// --paced spaces the ticks as the timers do (needed under X11, where back to
// back repaints wait for the server); --sound plays the effects through SDL.

#include "bench_support.h"
#include "bitmap_file.h"
#include "main_window.h"
#include "window_effects.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;

namespace {

// Times the steps of a simulated animation and of its window, and prints tables of medians and
// worst cases. One window and one simulation, built in main, are shared by the tables, which run
// one after another, each bringing them to a known state first. Work is timed in milliseconds and
// multiplied by 1000 when printed. Changes reach the screen by the same order throughout: change
// the simulation or lesson, sync the window, then deliver the posted events, so a paint falls
// inside the measurement that caused it. An event filter on the picture widget counts its paint
// events without consuming them.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Sends whatever is posted for this thread, update requests among it, without entering the event
// loop. Expired timers are not served here, so the window's own timers cannot slip a tick in
// between two measured ones.
void deliverRepaint() {
    QCoreApplication::sendPostedEvents();
}

// With --paced the ticks come one interval apart, as in the program, and the
// event loop runs in between (the window's own timers silenced), so that a
// display server has finished with one picture before the next is timed.
struct Pacing {
    MainWindow* window = nullptr; // none: back to back
    void pause(int ms) const {
        if (!window)
            return;
        // The timers keep running and expiring while the loop below turns; only their signals are
        // held back. Without this the window would advance the animation itself during the pause,
        // and those ticks would be missing from the measurements.
        const auto timers = window->findChildren<QTimer*>();
        for (QTimer* t : timers)
            t->blockSignals(true);
        QElapsedTimer clock;
        clock.start();
        // Polls until the interval is over instead of sleeping, because replies from the display
        // server must be handled meanwhile. The 5 ms limit keeps one call from overrunning the
        // interval by much.
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Unblocks every timer in the list whatever its state was before, so a timer that
        // something else had blocked would come out of the pause unblocked.
        for (QTimer* t : timers)
            t->blockSignals(false);
    }
};
Pacing pacing; // set once from the command line

struct Sample {
    std::vector<double> core;     // Simulation::tick alone, every tick but the last
    std::vector<double> whole;    // with sync and repaint, every tick but the last
    std::vector<double> lastCore; // the last tick alone, the snapshot handed on
    std::vector<double> last;     // the last tick with sync and repaint
    std::vector<double> command;
    int ticks = 0;
    int paints = 0;
};

// Answers milliseconds with fractions, as the difference of two readings of a clock that is
// already running; the clock is never restarted, so one clock can serve a whole series.
double timed(const QElapsedTimer& clock, const std::function<void()>& work) {
    const double start = nowMs(clock);
    work();
    return nowMs(clock) - start;
}

// Plays one operation from the click to its last tick and appends the times to the sample. The
// scenario's ground must be prepared so that the click is accepted: if no animation starts, the
// loop is never entered and the round yields only a command time and 0 ticks.
void measure(MainWindow& window, Simulation& simulation, const Scenario& scenario,
             PaintCounter& counter, Sample& sample) {
    QElapsedTimer clock;
    clock.start();
    prepare(simulation, scenario);
    // Shows the prepared ground before the clock matters; otherwise the repaint of the preparation
    // would be charged to the click.
    window.sync();
    deliverRepaint();
    auto* button = window.findChild<QPushButton*>(u"Command%1"_s.arg(int(scenario.code)));
    sample.command.push_back(timed(clock, [&] {
        button->click();
        deliverRepaint();
    }));
    const TimerId timer = simulation.operation(scenario.code).timer();
    // Read after the click has been painted, so the paints column holds what came during the ticks
    // and not the repaint of the command.
    const int paintsBefore = counter.paints;
    int ticks = 0;
    while (simulation.lesson().timers().running(timer)) {
        // The pause comes before the start time is read, so waiting is never part of a tick.
        pacing.pause(intervalMs(timer));
        const double start = nowMs(clock);
        simulation.tick(timer);
        // Core and whole share one start, so whole includes core. With a tick of 0.2 ms followed
        // by 0.5 ms of sync and repaint, core is 0.2 and whole 0.7.
        const double core = nowMs(clock) - start;
        window.sync();
        deliverRepaint();
        const double whole = nowMs(clock) - start;
        ++ticks;
        // Whether a tick was the last is known only once it has run, so the times are taken first
        // and sorted into their vectors afterwards.
        if (simulation.lesson().timers().running(timer)) {
            sample.core.push_back(core);
            sample.whole.push_back(whole);
        } else {
            sample.lastCore.push_back(core);
            sample.last.push_back(whole);
        }
    }
    sample.ticks = ticks;
    sample.paints = counter.paints - paintsBefore;
}

void printTickTable(MainWindow& window, Simulation& simulation, PaintCounter& counter, int rounds) {
    std::printf("\ntick cost in microseconds, %d rounds. core = Simulation::tick alone; "
                "whole = tick + sync + repaint;\nlast = the tick that ends the animation, "
                "snapshot handed to its writer; command = the click that starts it\n",
                rounds);
    std::printf("%-22s %5s %6s | %6s %7s | %6s %6s %7s | %8s %8s %8s | %7s\n", "", "ticks",
                "paints", "core", "core", "whole", "whole", "whole", "last", "last", "last",
                "command");
    std::printf("%-22s %5s %6s | %6s %7s | %6s %6s %7s | %8s %8s %8s | %7s\n", "operation", "", "",
                "median", "max", "median", "p99", "max", "core med", "median", "max", "median");
    double worstWhole = 0, worstLast = 0;
    std::vector<double> allLast;
    for (const Scenario& scenario : scenarios()) {
        Sample sample;
        for (int r = 0; r < rounds; ++r)
            measure(window, simulation, scenario, counter, sample);
        const Stats core = statsOf(sample.core), whole = statsOf(sample.whole),
                    lastCore = statsOf(sample.lastCore), last = statsOf(sample.last),
                    command = statsOf(sample.command);
        worstWhole = std::max(worstWhole, whole.worst);
        worstLast = std::max(worstLast, last.worst);
        allLast.insert(allLast.end(), sample.last.begin(), sample.last.end());
        std::printf("%-22s %5d %6d | %6.1f %7.1f | %6.1f %6.1f %7.1f | %8.1f %8.1f %8.1f | %7.1f\n",
                    qPrintable(scenario.name), sample.ticks, sample.paints, core.median * 1000,
                    core.worst * 1000, whole.median * 1000, whole.p99 * 1000, whole.worst * 1000,
                    lastCore.median * 1000, last.median * 1000, last.worst * 1000,
                    command.median * 1000);
    }
    std::printf("worst tick %.1f us (target <= 1000); last tick with sync and repaint, all "
                "cases: median %.1f us, worst %.1f us (goal <= 300)\n",
                worstWhole * 1000, statsOf(allLast).median * 1000, worstLast * 1000);
}

void printRow(const char* name, std::vector<double> times) {
    const Stats s = statsOf(std::move(times));
    std::printf("  %-44s %8.1f %8.1f %8.1f\n", name, s.median * 1000, s.p99 * 1000, s.worst * 1000);
}

// `before` runs untimed ahead of each repetition.
std::vector<double> repeat(
    int count, const std::function<void()>& work, const std::function<void()>& before = [] {}) {
    QElapsedTimer clock;
    clock.start();
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        before();
        // The pause follows the untimed preparation, so with paced ticks the display server has 20
        // ms to finish with that work before the timing starts.
        pacing.pause(20);
        times.push_back(timed(clock, work));
    }
    return times;
}

void printSnapshotTable(MainWindow& window, Simulation& simulation) {
    constexpr int count = 300;
    simulation.start();
    simulation.perform(EventCode::Fold);
    Lesson& lesson = simulation.lesson();
    const Picture picture = lesson.surface().image();
    // Worked out once for all rows. They rely on the step count staying as it is here, since
    // removeFile clears this one path and no other.
    const std::string path = lesson.snapshots().path(lesson.stepCount());
    const PictureSize size = picture.size();

    // In a lesson the file of a step never exists when the step is saved:
    // step back and START delete it first. So each repetition starts without
    // it; replacing an existing file is shown apart.
    const auto removeFile = [&] {
        // A snapshot still being written could put its file in place after the removal, and the
        // next repetition would then replace a file instead of creating one.
        lesson.snapshots().waitForWrites();
        QFile::remove(toQString(path));
    };
    std::printf("\nsnapshot of one step in microseconds (%d times each)\n", count);
    std::printf("  %-44s %8s %8s %8s\n", "", "median", "p99", "max");
    printRow("saveSnapshot (on the event loop)",
             repeat(
                 count, [&] { lesson.saveSnapshot(); }, removeFile));
    printRow("saveSnapshot until its file is written and checked",
             repeat(
                 count,
                 [&] {
                     lesson.saveSnapshot();
                     lesson.snapshots().waitForWrites();
                 },
                 removeFile));
    printRow("saveSnapshot + repaint of the picture", repeat(
                                                          count,
                                                          [&] {
                                                              lesson.saveSnapshot();
                                                              window.sync();
                                                              deliverRepaint();
                                                          },
                                                          removeFile));
    printRow("repaint of the whole picture alone", repeat(count, [&] {
                 // The picture is replaced by itself, so each repetition draws the same content.
                 lesson.surface().setImage(lesson.surface().image());
                 window.sync();
                 deliverRepaint();
             }));
    printRow("writeBitmap", repeat(
                                count, [&] { writeBitmap(path, picture); }, removeFile));
    // Nothing is removed here: the row before leaves its last file behind, so even the first
    // repetition replaces an existing one. The readBitmap row in turn reads the file this row
    // leaves.
    printRow("writeBitmap over an existing file",
             repeat(count, [&] { writeBitmap(path, picture); }));
    printRow("readBitmap", repeat(count, [&] { readBitmap(path, size); }));
    // The roles are swapped: writing is the untimed preparation and removeFile the timed work.
    // writeBitmap returns only when its file is in place, so no queued snapshot lengthens the wait
    // inside removeFile.
    printRow("delete the file", repeat(count, removeFile, [&] { writeBitmap(path, picture); }));
    printRow("  part: QImage::save as BMP into memory", repeat(count, [&] {
                 QBuffer buffer;
                 buffer.open(QIODevice::WriteOnly);
                 toQImage(picture).save(&buffer, "BMP");
             }));
    // The row above ended by deleting the file, so it is written again for the parts that read it.
    writeBitmap(path, picture);
    QFile file(toQString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    printRow("  part: QImage::loadFromData of the BMP", repeat(count, [&] {
                 QImage image;
                 image.loadFromData(bytes, "BMP");
             }));
    const QString other = toQString(path) + u".bench"_s;
    printRow("  part: write the bytes to a new file", repeat(
                                                          count,
                                                          [&] {
                                                              // The file object is destroyed inside the timed
                                                              // work, so flushing and closing count as part of the
                                                              // write.
                                                              QFile out(other);
                                                              out.open(QIODevice::WriteOnly);
                                                              out.write(bytes);
                                                          },
                                                          [&] { QFile::remove(other); }));
    // The preparation only removes the file of the repetition before, so the last one is left to
    // be deleted here.
    QFile::remove(other);
    printRow("  part: read the file", repeat(count, [&] {
                 QFile in(toQString(path));
                 in.open(QIODevice::ReadOnly);
                 in.readAll();
             }));
}

void printWindowTable(MainWindow& window, Simulation& simulation) {
    simulation.start();
    window.sync();
    deliverRepaint();
    Lesson& lesson = simulation.lesson();
    const auto showButtons = [&](bool enabled) {
        lesson.setButtonsEnabled(enabled);
        window.sync();
        deliverRepaint();
    };
    std::printf("\nthe window alone in microseconds (sync + repaint)\n");
    std::printf("  %-44s %8s %8s %8s\n", "", "median", "p99", "max");
    printRow("creature (Timer1) tick", repeat(300, [&] {
                 simulation.tick(TimerId::Creature);
                 window.sync();
                 deliverRepaint();
             }));
    // The opposite state is set and painted untimed before each repetition. Without it, only the
    // first of the 300 would change anything.
    printRow("nine buttons enabled",
             repeat(
                 300, [&] { showButtons(true); }, [&] { showButtons(false); }));
    printRow("nine buttons disabled",
             repeat(
                 300, [&] { showButtons(false); }, [&] { showButtons(true); }));
    int flip = 0;
    printRow("explanation line changed", repeat(300, [&] {
                 // Alternates the two texts, so each repetition really changes the line: flip 1
                 // gives the first text, 2 the second, 3 the first again.
                 lesson.setExplanation(++flip % 2 ? "おしまい。STARTしなおして下さい。"
                                                  : "海水面が下がり地上にでてきました。");
                 window.sync();
                 deliverRepaint();
             }));
}

// What the style does for one enabled button, drawn into an image of the
// window's format; then one button's whole repaint through the window.
void printButtonTable(MainWindow& window, Simulation& simulation) {
    simulation.start();
    window.sync();
    deliverRepaint();
    auto* button = window.findChild<QPushButton*>(u"Command7"_s);
    QStyleOptionButton option;
    // Takes rectangle, palette and state from the live button, so the style draws it as it stands
    // now. The rectangle starts at 0,0 and therefore fits the canvas, which has the button's size.
    option.initFrom(button);
    option.text = button->text();
    option.features = QStyleOptionButton::None;
    QImage canvas(button->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    QStyle* style = button->style();
    const auto draw = [&](QStyle::ControlElement element) {
        // The element is copied because it is a parameter of draw and gone by the time repeat runs
        // the returned function; the rest may be captured by reference, as it lives until the end
        // of printButtonTable.
        return [&, element] { style->drawControl(element, &option, &painter, button); };
    };
    std::printf("\none button (%s) in microseconds\n", qPrintable(button->text()));
    std::printf("  %-44s %8s %8s %8s\n", "", "median", "p99", "max");
    printRow("style: whole button (CE_PushButton)", repeat(1000, draw(QStyle::CE_PushButton)));
    printRow("style: bevel alone", repeat(1000, draw(QStyle::CE_PushButtonBevel)));
    printRow("style: caption alone", repeat(1000, draw(QStyle::CE_PushButtonLabel)));
    printRow("background of the window behind it",
             repeat(1000, [&] { painter.fillRect(canvas.rect(), QColor(192, 192, 192)); }));
    painter.end();
    // QWidget::repaint paints at once instead of posting a request, so no deliverRepaint is
    // needed.
    printRow("repaint of the button in the window", repeat(300, [&] { button->repaint(); }));
    // At the end of an animation the focus comes back from wherever greying
    // the buttons sent it.
    window.activateWindow();
    // The focus is moved to the list and painted untimed, so only the way back to the button is
    // measured.
    auto* list = window.findChild<QWidget*>(u"List1"_s);
    printRow("focus from the list back to the button", repeat(
                                                           300,
                                                           [&] {
                                                               button->setFocus();
                                                               deliverRepaint();
                                                           },
                                                           [&] {
                                                               list->setFocus();
                                                               deliverRepaint();
                                                           }));
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt chooses its platform plugin while QApplication is constructed, so a default has to be
    // settled before that.
    chooseDefaultPlatform();
    // Read from argv directly, because the audio driver is settled before the application object
    // and its argument list exist.
    const bool sound = std::any_of(argv + 1, argv + argc,
                                   [](const char* a) { return QByteArray(a) == "--sound"; });
    // A driver already named in the environment is kept; an empty variable counts as unset. SDL's
    // dummy driver makes no audible sound, so the benchmark needs no audio device.
    if (sound && qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 5);

    // Built either way but handed over only with sound. The order of these locals matters: the
    // window is destroyed before the simulation it refers to, and the effects outlive both.
    WindowEffects soundEffects;
    Bench bench(sound ? &soundEffects : nullptr);
    Simulation& simulation = bench.simulation;
    MainWindow window(simulation);
    if (app.arguments().contains(u"--paced"_s))
        pacing.window = &window;
    PaintCounter counter;
    // Only the picture widget is watched, so repaints of buttons or list do not enter the paints
    // column.
    window.findChild<QWidget*>(u"Picture1"_s)->installEventFilter(&counter);
    window.show();
    QElapsedTimer settle;
    settle.start();
    // Lets the window be shown and painted for the first time with the event loop running, so this
    // one-off work does not land in the first scenario.
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::printf("tick benchmark on platform '%s', sound %s, ticks %s\n",
                qPrintable(QGuiApplication::platformName()), sound ? "on (SDL)" : "off",
                pacing.window ? "one interval apart" : "back to back");
    // The switch is a toggle, so it is thrown exactly once, before the first table.
    if (sound)
        simulation.toggleSound();
    printTickTable(window, simulation, counter, rounds);
    printSnapshotTable(window, simulation);
    printWindowTable(window, simulation);
    printButtonTable(window, simulation);
    if (!bench.quiet.cautions.empty())
        std::printf("warning: %d caution boxes: a scenario did not prepare its ground\n",
                    int(bench.quiet.cautions.size()));
    simulation.closeProgram();
    return 0;
}
