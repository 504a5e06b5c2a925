// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the exercise and look-back windows go, on the real windows of an
// offscreen platform with two screens: a school's 1024 x 768 and a large
// one. Neither window covers Form1's list or buttons, the look-back never
// covers the target, and on a large screen nothing is covered or made smaller.
#include "exercise_file.h"
#include "exercise_mode.h"
#include "exercise_window.h"
#include "generator.h"
#include "look_back_window.h"
#include "main_window.h"
#include "test_support.h"
#include "window_placement.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The widget's own area in global coordinates, without a window frame. Mapping the origin works
// for a child too, whose geometry() is relative to its parent.
QRect onScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Form1's list with its heading, and its nine buttons, on the screen.
QList<QRect> listAndButtons(const MainWindow& window) {
    QList<QRect> rects;
    for (const QString& name : {u"List1"_s, u"Label2"_s})
        rects.append(onScreen(*window.findChild<QWidget*>(name)));
    // The buttons are looked up by object name, counting from Command1, so the last index is
    // included. Each name must exist in the window, because the result is dereferenced at once.
    for (int i = 1; i <= buttonCount; ++i)
        rects.append(onScreen(*window.findChild<QWidget*>(u"Command%1"_s.arg(i))));
    return rects;
}

// True once the frame shares at least one pixel with a rectangle; rectangles that merely touch
// edge to edge do not count, and an empty list gives false.
bool coversAny(const QRect& frame, const QList<QRect>& rects) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const QRect& r) { return frame.intersects(r); });
}

} // namespace

// The first test opens the real windows and measures them on each screen; the second gives
// placementAvoiding plain rectangles, so its choices can be checked to the pixel without a window.
class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void exerciseAndLookBackKeepWhatThePupilNeedsInSight_data();
    void exerciseAndLookBackKeepWhatThePupilNeedsInSight();
    void placementAvoidsEveryRectangleAtTheLargestScale_data();
    void placementAvoidsEveryRectangleAtTheLargestScale();
};

void WindowPlacementTest::exerciseAndLookBackKeepWhatThePupilNeedsInSight_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("fullSize");
    QTest::newRow("1024 x 768") << u"school"_s << false;
    QTest::newRow("1920 x 1080") << u"large"_s << true;
}

void WindowPlacementTest::exerciseAndLookBackKeepWhatThePupilNeedsInSight() {
    QFETCH(QString, screen);
    QFETCH(bool, fullSize);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    // The order of the screens is not assumed: whichever of the two bears the name is taken, and
    // the next check fails if neither does.
    QScreen* chosen = screens[0]->name() == screen ? screens[0] : screens[1];
    QCOMPARE(chosen->name(), screen);
    const QRect available = chosen->availableGeometry();

    test::Rig rig;
    MainWindow window(rig.simulation);
    ExerciseMode mode(window, rig.simulation, rig.effects);
    connectLookBack(window, rig.simulation);
    // The position is relative to the chosen screen, so its corner is added; the large screen
    // starts at x = 1024. Moving before show() makes the window open there.
    window.move(available.topLeft() + MainWindow::initialPosition);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), chosen);

    const exercise::Generated generated =
        exercise::generateExercise(2, 7, toUtf8(rig.folder.path()));
    QVERIFY(generated.exercise);
    QTemporaryDir files;
    // The exercise goes through a real file, as mode.openFile takes a path. The name is not ASCII,
    // so such a path is exercised as well.
    const QString path = files.filePath(u"もんだい.strativa"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(exercise::exerciseJson(*generated.exercise)));
    // Closing flushes the text to disk before openFile reads it.
    file.close();
    mode.openFile(path);
    ExerciseWindow* exerciseWindow = mode.exerciseWindow();
    QVERIFY(exerciseWindow && exerciseWindow->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(exerciseWindow));

    // Measured once the exercise window is open, and used again for the look-back, so Form1 has to
    // stay where it is from here on.
    const QList<QRect> working = listAndButtons(window);
    const QRect exerciseFrame = exerciseWindow->frameGeometry();
    QVERIFY(available.contains(exerciseFrame));
    QVERIFY2(!coversAny(exerciseFrame, working), "the exercise covers Form1's list or buttons");
    auto* target = exerciseWindow->findChild<QWidget*>(u"target"_s);
    // Two truth values are compared, so this also demands a reduced target on the small screen,
    // where the next line limits the reduction to half the picture's size.
    QCOMPARE(target->width() == Surface::size + 2, fullSize);
    QVERIFY(target->width() >= Surface::size / 2);
    if (fullSize)
        QVERIFY(!exerciseFrame.intersects(window.frameGeometry()));

    // Two steps, then a look back at the first.
    rig.simulation.press(int(EventCode::Uplift));
    rig.simulation.runToEnd(TimerId::Uplift);
    // runToEnd drives the simulation directly, so the window is brought up to date before its list
    // is read.
    window.sync();
    auto* list = window.findChild<QListWidget*>(u"List1"_s);
    QCOMPARE(list->count(), 2);
    // Emitting the list's own signal stands in for the pupil activating the first entry, with no
    // mouse or key events.
    emit list->itemActivated(list->item(0));
    auto* lookBack = window.findChild<LookBackWindow*>(u"lookBackWindow"_s);
    QVERIFY(lookBack && lookBack->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(lookBack));
    const QRect lookBackFrame = lookBack->frameGeometry();
    QVERIFY(available.contains(lookBackFrame));
    // Only the target counts here: on the small screen the look-back may overlap other parts of
    // the exercise window. The large screen has the stricter check at the end.
    QVERIFY2(!lookBackFrame.intersects(onScreen(*target)), "the look-back covers the target");
    QVERIFY2(!coversAny(lookBackFrame, working), "the look-back covers Form1's list or buttons");
    QCOMPARE(lookBack->width() == Surface::size + 2, fullSize);
    if (fullSize)
        QVERIFY(!lookBackFrame.intersects(exerciseFrame));
}

void WindowPlacementTest::placementAvoidsEveryRectangleAtTheLargestScale_data() {
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("placed");
    // Its right-hand neighbour starts at x = 724: 76 + 640 = 716, and a gap of 8. The same gap
    // below the exercise rectangle in the third row gives y = 330 + 8 = 338.
    const QRect form(76, 106, 640, 430);
    QTest::newRow("room on the right")
        << QList<QRect>{form} << QRect(0, 0, 1280, 1024) << 1.0 << QPoint(724, 106);
    // 300 pixels on the right of Form1: 0.75 of 400 fits.
    QTest::newRow("1024: smaller on the right")
        << QList<QRect>{form} << QRect(0, 0, 1024, 768) << 0.75 << QPoint(724, 106);
    // Beside the second rectangle once the first leaves no room.
    QTest::newRow("below the exercise") << QList<QRect>{form, QRect(724, 0, 300, 330)}
                                        << QRect(0, 0, 1024, 768) << 0.75 << QPoint(724, 338);
    // A rectangle as large as the screen leaves no free spot at any scale. The scale 0.0 marks
    // that no placement is expected, and the point is then never read.
    QTest::newRow("no room at all")
        << QList<QRect>{QRect(0, 0, 1024, 768)} << QRect(0, 0, 1024, 768) << 0.0 << QPoint();
}

// A window of 400 x 400 at full size.
void WindowPlacementTest::placementAvoidsEveryRectangleAtTheLargestScale() {
    QFETCH(QList<QRect>, keepClear);
    QFETCH(QRect, screen);
    QFETCH(double, scale);
    QFETCH(QPoint, placed);
    // The size is asked for scale by scale, so the window can shrink: 0.75 gives 300 x 300, just
    // what remains between x = 724 and the edge at 1024.
    const auto sizeAt = [](double s) { return QSize(int(400 * s), int(400 * s)); };
    const std::optional<Fitted> fitted =
        placementAvoiding(keepClear, pictureScales, sizeAt, screen);
    if (scale == 0) {
        QVERIFY(!fitted);
        return;
    }
    QVERIFY(fitted);
    QCOMPARE(fitted->scale, scale);
    QCOMPARE(fitted->frame.topLeft(), placed);
    // These two hold for every row with a placement, whatever position the table names.
    QVERIFY(screen.contains(fitted->frame));
    QVERIFY(!coversAny(fitted->frame, keepClear));
}

// Two screens side by side: a school's 1024 x 768, and a large one.
int main(int argc, char* argv[]) {
    // Has to outlive the application's start, since the platform plugin reads the file in it; the
    // directory is removed when main returns.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(u"screens.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "school", "x": 0, "y": 0, "width": 1024, "height": 768,
         "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},
        {"name": "large", "x": 1024, "y": 0, "width": 1920, "height": 1080,
         "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    file.close();
    // Set before QApplication is constructed, because the platform plugin is chosen and loaded
    // there. That is why this test has its own main instead of QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_placement.moc"
