// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise mode in the real window (offscreen): the 「もんだい」 menu and
// window, what each comparison shows, the answer, saving the lesson and the
// pupil's answer, opening an answer again and looking back at a step.
#include "answer_file.h"
#include "answer_name_box.h"
#include "answers.h"
#include "exercise_file.h"
#include "exercise_mode.h"
#include "exercise_window.h"
#include "history_replayer.h"
#include "light_palette.h"
#include "look_back_window.h"
#include "main_window.h"
#include "test_support.h"
#include "window_placement.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

using enum EventCode;

// 堆積 火山灰 隆起 しん食: the ash and the uplift may be swapped.
const exercise::Events target{Deposition, VolcanicAsh, Uplift, Erosion};

// The event names stand in the same order as in target, and several tests compare the window with
// target's own picture, so the two lists must change together.
QByteArray targetFile() {
    return R"({"format": "strativa-exercise", "version": 1, "title": "もんだい 3", )"
           R"("events": ["堆積", "火山灰", "隆起", "しん食"]})";
}

// The same events with a number and no title. The number is what the saved answer's file name
// starts with, 7 becoming No07, and what is read back from it.
QByteArray sheetFile() {
    return R"({"format": "strativa-exercise", "version": 1, "number": 7, )"
           R"("events": ["堆積", "火山灰", "隆起", "しん食"]})";
}

// Finds a descendant by its object name. A missing one aborts the run, so callers use the result
// without a null check; a test that expects a missing widget must call findChild itself.
template <typename T = QWidget> T* child(QWidget& window, const QString& name) {
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// The documentation's picture, when asked for: the もんだい window and, beside
// its buttons, the box its 「こたえをほぞん…」 opened, framed and titled as a
// window manager would (the offscreen platform draws no frames).
void saveScreenshot(QWidget& window, QWidget& box, const QString& file) {
    const QPixmap behind = window.grab();
    const QPixmap front = box.grab();
    const int bar = 24;
    const QSize boxSize(front.width() + 2, front.height() + bar + 1);
    // The box is centred on the window's right edge, so the picture is wider by half the box and a
    // margin of 8. With a window 400 wide and a framed box 202 wide, the box covers 299 to 500 and
    // the picture is 509 wide.
    QPixmap shot(behind.width() + boxSize.width() / 2 + 8, behind.height());
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, behind);
    const QPoint at(behind.width() - boxSize.width() / 2, behind.height() - boxSize.height() - 90);
    // A dark rectangle under the box serves as title bar and frame: the box is drawn over it one
    // pixel in from the left and 24 down, which leaves a line of one pixel at the sides and the
    // bottom.
    painter.fillRect(QRect(at, boxSize), QColor(0x40, 0x40, 0x40));
    painter.setPen(Qt::white);
    painter.setFont(box.font());
    painter.drawText(QRect(at + QPoint(8, 0), QSize(boxSize.width() - 8, bar)),
                     Qt::AlignVCenter | Qt::AlignLeft, box.windowTitle());
    painter.drawPixmap(at + QPoint(1, bar), front);
    painter.end();
    shot.save(file);
}

} // namespace

// Each test, and each row of a test with data, gets a lesson, main window and exercise mode of its
// own from init(). Tests act through the widgets or the simulation, then check both the window and
// the lesson behind it.
class ExerciseModeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuComesAfterTheSoundMenu();
    void openingStartsALessonAndShowsTheTarget();
    void badFileChangesNothing();
    void textsFromTheFileAreShownAsTheyAreAndCut_data();
    void textsFromTheFileAreShownAsTheyAreAndCut();
    void wrongPictureIsOutlinedAndRightOneSolved();
    void answerIsShownOnlyWhenConfirmed();
    void closingTheWindowLeavesAFreeLesson();
    void lessonIsSavedAsAnExercise();
    void answerIsSavedFromTheWindow_data();
    void answerIsSavedFromTheWindow();
    void answerFileOpensWithTheHistoryReplayed();
    void lookingBackShowsAStepAndChangesNothing();
    void newWindowsKeepTheLightColoursUnderADarkTheme();
    void escAsksThenEndsTheExercise_data();
    void escAsksThenEndsTheExercise();
    void screenReadersHearTheTargetAndTheVerdict();
    void lookBackIsHeardAndClosesWithEsc();
    void windowGoesBesideAndInsideTheScreen_data();
    void windowGoesBesideAndInsideTheScreen();

private:
    QString writeExercise(const QByteArray& bytes);
    void play(EventCode code);
    // The pointer is null until an exercise has been opened, so call this only after a successful
    // openFile().
    ExerciseWindow& exerciseWindow() { return *mode_->exerciseWindow(); }

    // Declared in the order they are built, each on the ones before it, so that destruction runs
    // the other way round.
    std::unique_ptr<test::Rig> rig_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ExerciseMode> mode_;
    // Lives as long as the test object, not one test, so files written by one test are still there
    // for the next, and writeExercise() overwrites its own.
    QTemporaryDir files_;
};

void ExerciseModeTest::init() {
    rig_ = std::make_unique<test::Rig>();
    window_ = std::make_unique<MainWindow>(rig_->simulation);
    mode_ = std::make_unique<ExerciseMode>(*window_, rig_->simulation, rig_->effects);
    // Looking back is connected apart from the exercise mode, so it works in a free lesson with no
    // exercise opened.
    connectLookBack(*window_, rig_->simulation);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void ExerciseModeTest::cleanup() {
    // The reverse of init(): the mode was given the window and the simulation, and the window the
    // simulation, so neither may outlive what it was built on.
    mode_.reset();
    window_.reset();
    rig_.reset();
}

QString ExerciseModeTest::writeExercise(const QByteArray& bytes) {
    // The base name matters: an exercise without a title is headed by it. It has no blank before
    // the 3, unlike the title in targetFile(), so a heading tells which of the two it came from.
    const QString path = files_.filePath(u"もんだい3.strativa"_s);
    QFile file(path);
    // A short write counts as a failure too. The file is closed on return, so the caller can open
    // the path at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the exercise file");
    return path;
}

// As a click and the timer ticks would, then the comparison that follows.
void ExerciseModeTest::play(EventCode code) {
    rig_->simulation.press(int(code));
    // The window is brought up to date twice, once with the event begun and once with its
    // animation over, as the second sync is the one that sees the finished step.
    window_->sync();
    rig_->simulation.runToEnd(rig_->simulation.operation(code).timer());
    window_->sync();
    // The comparison is not made inside sync() but from the event loop, so without this a caller
    // would read the verdict of the step before.
    QCoreApplication::processEvents();
}

void ExerciseModeTest::menuComesAfterTheSoundMenu() {
    QStringList menus;
    for (QAction* action : window_->menuBar()->actions())
        menus.append(action->menu()->objectName());
    // Menus are told apart by object name, in menu bar order, so this fails both when a menu is
    // missing and when it is in the wrong place.
    QCOMPARE(menus, QStringList({u"game"_s, u"HELP"_s, u"KOUKA"_s, u"MONDAI"_s}));
    auto* menu = child<QMenu>(*window_, u"MONDAI"_s);
    QCOMPARE(menu->title(), u"もんだい"_s);
    // The pupil's part; the teacher's follows a separator (tst_teacher_tools).
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            break;
        items.append(action->text());
    }
    QCOMPARE(items,
             QStringList({u"もんだいをひらく…"_s, u"れんしゅうもんだい（やさしい）"_s,
                          u"れんしゅうもんだい（ふつう）"_s, u"れんしゅうもんだい（むずかしい）"_s,
                          u"いまのできごとをほぞん…"_s}));
    // The added menu must not take any room from the drawing area.
    QCOMPARE(window_->centralWidget()->size(), MainWindow::clientSize);
}

void ExerciseModeTest::openingStartsALessonAndShowsTheTarget() {
    mode_->openFile(writeExercise(targetFile()));
    QVERIFY(mode_->active());
    QVERIFY(rig_->lesson().started());
    QVERIFY(rig_->lesson().buttonsEnabled());
    QVERIFY(exerciseWindow().isVisible());
    QCOMPARE(exerciseWindow().windowTitle(), u"もんだい"_s);
    QCOMPARE(child<QLabel>(exerciseWindow(), u"heading"_s)->text(), u"もんだい 3"_s);
    // The START section counts as step 1, so the four events of the target are numbered 2 to 5.
    QVERIFY(child<QLabel>(exerciseWindow(), u"eventCount"_s)->text().contains(u"2〜5 番"_s));
    const QImage shown = child(exerciseWindow(), u"target"_s)->grab().toImage();
    const QImage expected =
        toQImage(exercise::replayHistory(target, toUtf8(rig_->folder.path())).picture);
    // The view has a border of one pixel, hence the copy from (1, 1). The format is converted
    // because images of different formats never compare equal.
    QCOMPARE(shown.copy(1, 1, 357, 357).convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY(rig_->effects.cautions.isEmpty());

    play(Deposition);
    mode_->openPractice(2); // a second exercise replaces the first, once it is made
    // A practice exercise is made in the background: the call returns at once, and the old
    // exercise stays until the new one is ready.
    QVERIFY(mode_->generating());
    mode_->openPractice(3); // ignored meanwhile
    QTRY_VERIFY(!mode_->generating());
    QCOMPARE(child<QLabel>(exerciseWindow(), u"heading"_s)->text(),
             u"れんしゅうもんだい（ふつう）"_s);
    // The deposition played before is gone: the new exercise has begun a lesson that holds just
    // the START step.
    QCOMPARE(rig_->lesson().stepCount(), 1);
    // Time for the request for level 3 to show itself, had it been kept for later instead of
    // dropped.
    QTest::qWait(100);
    QCOMPARE(child<QLabel>(exerciseWindow(), u"heading"_s)->text(),
             u"れんしゅうもんだい（ふつう）"_s);
}

void ExerciseModeTest::textsFromTheFileAreShownAsTheyAreAndCut_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // Exactly 60 letters long, which is the longest title shown whole; one more would be cut and
    // end in an ellipsis.
    const QString markup =
        uR"(<h1 style="color:green">せいかい！</h1><img src="/any/local.png">)"_s;
    QTest::newRow("markup") << markup << markup;
    const QString huge = uR"(<img width="30000" height="30000" src="x">)"_s;
    QTest::newRow("huge picture") << huge << huge;
    const QString long_ = QString(300000, u'あ'); // 900 KB, in the file's limit
    QTest::newRow("a megabyte of title") << long_ << long_.left(60) + u"…"_s;
    // Latin letters take one byte each, so this title has 999800 bytes and leaves 200 below a
    // million for the JSON around it. Having no place to break, it would also stretch a window
    // that fitted itself to its text.
    const QString word = QString(1000000 - 200, u'x');
    QTest::newRow("one long word") << word << word.left(60) + u"…"_s;
}

// The title is shown as the letters it is, never as markup, and cut: the
// window keeps its size whatever the file says.
void ExerciseModeTest::textsFromTheFileAreShownAsTheyAreAndCut() {
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QString escaped = title;
    // The title goes into a JSON string, where a bare quote would end it. None of the titles has a
    // backslash, so quotes are all that needs escaping.
    escaped.replace(u'"', u"\\\""_s);
    mode_->openFile(writeExercise(
        uR"({"format": "strativa-exercise", "version": 1, "title": ")"_s.append(escaped)
            .append(uR"(", "events": ["堆積"]})"_s)
            .toUtf8()));
    QVERIFY(rig_->effects.cautions.isEmpty());
    auto* heading = child<QLabel>(exerciseWindow(), u"heading"_s);
    // Checked apart from the text, since a label left to its default guesses from the content
    // whether it is rich text, while text() returns the same letters either way.
    QCOMPARE(heading->textFormat(), Qt::PlainText);
    QCOMPARE(heading->text(), shown);
    // Lets the layout settle, as the size read next would otherwise be the one from before the new
    // heading.
    QCoreApplication::processEvents();
    const QSize size = exerciseWindow().size();
    QVERIFY2(size.width() < 500 && size.height() < 800,
             qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
}

void ExerciseModeTest::badFileChangesNothing() {
    // A free lesson is under way when the file is refused, so there is something that a careless
    // opening could wipe out.
    rig_->simulation.start();
    play(Deposition);
    mode_->openFile(writeExercise(R"({"format": "strativa-exercise", "version": 9})"));
    QCOMPARE(rig_->effects.cautions.size(), 1);
    QVERIFY(rig_->effects.cautions[0].contains(u"version 9"_s));
    QVERIFY(!mode_->active());
    QVERIFY(!mode_->exerciseWindow());
    // START and the deposition, both still there.
    QCOMPARE(rig_->lesson().stepCount(), 2);
}

void ExerciseModeTest::wrongPictureIsOutlinedAndRightOneSolved() {
    // Comes before the events, since the last check looks for the chime among the sounds played.
    rig_->simulation.toggleSound();
    mode_->openFile(writeExercise(targetFile()));
    auto* status = child<QLabel>(exerciseWindow(), u"status"_s);
    for (EventCode code : {Deposition, Uplift, VolcanicAsh}) // ash and uplift swapped
        play(code);
    // Three events against the target's four: no verdict is given before the lesson has as many
    // events as the target.
    QVERIFY(status->text().isEmpty());
    // The fourth event brings the comparison, and it is the wrong one: the target ends with
    // erosion.
    play(Subsidence);
    QCOMPARE(status->text(), u"ちがうところがあります"_s);
    // The area expected to be outlined is worked out afresh from the two pictures, in picture
    // coordinates, where the view's are one more in x and y.
    const QRect area = toQRect(exercise::differingArea(
        exercise::replayHistory(target, toUtf8(rig_->folder.path())).picture,
        rig_->surface().image()));
    const QImage shown = child(exerciseWindow(), u"target"_s)->grab().toImage();
    // The outline runs one pixel outside the area (the view's border is 1),
    // white between black dashes.
    int white = 0;
    // One pixel outside the area and one in for the border cancel out at the top left, but add up
    // to two at the right. An area from 10 to 20 across with its top at 30 has its upper line on
    // row 30 of the view, from 10 to 22.
    for (int x = area.left(); x <= area.right() + 2; ++x)
        white += shown.pixelColor(x, area.top()) == Qt::white ? 1 : 0;
    // A quarter is well below what evenly dashed white would give, so the test does not hang on
    // where the dashes start.
    QVERIFY(white > area.width() / 4);
    // Inside the outline the target's own picture must still be seen, so the centre pixel is
    // compared with the picture unmarked.
    QCOMPARE(shown.pixelColor(1 + area.center().x(), 1 + area.center().y()),
             toQImage(exercise::replayHistory(target, toUtf8(rig_->folder.path())).picture)
                 .pixelColor(area.center()));
    // Button 9 takes back the last event. With three events left there is nothing to compare, so
    // the verdict goes as well.
    rig_->simulation.press(9);
    window_->sync();
    QCoreApplication::processEvents();
    QVERIFY(status->text().isEmpty());
    // From here on the recorded sounds belong to the solving event alone.
    rig_->effects.clear();
    play(Erosion);
    QCOMPARE(status->text(), u"せいかい！"_s);
    // The box does not block: play() has returned while it is still open, so it is looked up as a
    // child of the main window and closed by hand below.
    auto* box = window_->findChild<QMessageBox*>(u"solved"_s);
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->windowTitle(), u"せいかい！"_s);
    QVERIFY(box->text().contains(u"1 回"_s));
    QVERIFY(rig_->effects.sounds.contains(u"chime01.wav"_s));
    box->accept();
}

void ExerciseModeTest::answerIsShownOnlyWhenConfirmed() {
    mode_->openFile(writeExercise(targetFile()));
    auto* answer = child<QLabel>(exerciseWindow(), u"answer"_s);
    // The click opens a modal box and does not return until that is closed. The answer to it must
    // therefore be queued beforehand, to run inside the box's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    child<QPushButton>(exerciseWindow(), u"showAnswer"_s)->click();
    // Asks for the label's own hidden flag, which does not depend on whether the window around it
    // is on screen.
    QVERIFY(answer->isHidden());
    // Goes past the question, so no box has to be answered here.
    exerciseWindow().revealAnswer(true);
    QVERIFY(!answer->isHidden());
    // Steps are numbered with START as 1, so the ash and the uplift, second and third in target,
    // appear as 3 and 4, each with the mark that they may be swapped.
    QCOMPARE(answer->text(),
             u"こたえ：1. 堆積（はじめの地層） → 2. 堆積 → 3. 火山灰 ↕ → 4. 隆起 ↕ → 5. しん食\n"
             u"↕ 3 と 4 は、入れかえても同じ地層になります。"_s);
}

void ExerciseModeTest::closingTheWindowLeavesAFreeLesson() {
    mode_->openFile(writeExercise(targetFile()));
    play(Deposition);
    // Closing in this way asks nothing. The exercise ends but the steps stay, and the next event
    // is simply added to them.
    exerciseWindow().close();
    QVERIFY(!mode_->active());
    QCOMPARE(rig_->lesson().stepCount(), 2);
    play(VolcanicAsh);
    QCOMPARE(rig_->lesson().stepCount(), 3);
}

void ExerciseModeTest::lessonIsSavedAsAnExercise() {
    // The title read back below is this base name, since no title is given when saving.
    const QString path = files_.filePath(u"いまの.strativa"_s);
    QVERIFY(!mode_->saveLessonTo(path)); // no lesson yet
    QCOMPARE(rig_->effects.cautions.size(), 1);
    rig_->simulation.start();
    for (EventCode code : target)
        play(code);
    QVERIFY(mode_->saveLessonTo(path));
    const exercise::ExerciseRead read =
        exercise::readExerciseFile(toUtf8(path), toUtf8(rig_->folder.path()));
    QVERIFY2(read.exercise, read.message.c_str());
    QCOMPARE(read.exercise->events, target);
    QCOMPARE(toQString(read.exercise->title), u"いまの"_s);
    // An index from 0 into the events, naming the first of a pair that may be swapped: 1 stands
    // for the ash at 1 and the uplift at 2.
    QCOMPARE(read.exercise->swappable, std::vector<int>{1});
    // The target is drawn again from the events when the file is read, so this also shows that
    // replaying gives the same picture as playing.
    QCOMPARE(read.target, rig_->surface().image());
}

void ExerciseModeTest::answerIsSavedFromTheWindow_data() {
    QTest::addColumn<QString>("typed"); // in the name box; empty: やめる
    QTest::addColumn<bool>("chosen");   // a file chosen in the dialog
    QTest::addColumn<QString>("offered");
    QTest::newRow("a name") << u"たなか"_s << true << u"No07-たなか.strativa"_s;
    QTest::newRow("a number with blanks") << u" 12 "_s << true << u"No07-12.strativa"_s;
    // An empty string but not a null one: the box is accepted with nothing typed, and the offered
    // name loses its hyphen along with the name.
    QTest::newRow("no name") << u""_s << true << u"No07.strativa"_s;
    QTest::newRow("the file dialog cancelled") << u"たなか"_s << false << u"No07-たなか.strativa"_s;
    // A null string, which the test takes as the sign to cancel the box. No file dialog follows,
    // so no name is offered.
    QTest::newRow("the name box cancelled") << QString() << false << QString();
}

// 「こたえをほぞん…」 in the window, through the name box and the file dialog
// in the documents folder, the file read back as the teacher's marking reads
// it. Cancelling either writes nothing.
void ExerciseModeTest::answerIsSavedFromTheWindow() {
    QFETCH(QString, typed);
    QFETCH(bool, chosen);
    QFETCH(QString, offered);
    mode_->openFile(writeExercise(sheetFile()));
    for (EventCode code : {Deposition, VolcanicAsh, Uplift, Fault}) // a wrong last event
        play(code);
    exerciseWindow().revealAnswer(true);
    // The file is saved here, away from the documents folder that the dialog starts in, so that a
    // cancelled dialog can be checked by this folder being empty.
    QTemporaryDir folder;
    // A documents folder of the test's own, as the desktop names it.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(u"config"_s) && QDir(home.path()).mkpath(u"書類"_s));
    QFile dirs(home.filePath(u"config/user-dirs.dirs"_s));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // On Linux, Qt looks up the documents folder in this file below XDG_CONFIG_HOME, so the
    // variable has to be set before the dialog opens.
    dirs.write("XDG_DOCUMENTS_DIR=\"" + home.filePath(u"書類"_s).toUtf8() + "\"\n");
    dirs.close();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    QString prompt;
    QString shownName;
    QString dialogFile;
    QString dialogFolder;
    // The boxes come one after the other inside the click.
    QTimer answering;
    answering.setInterval(20);
    connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<AnswerNameBox*>(modal)) {
            prompt = box->windowTitle();
            shownName = child<QLineEdit>(*box, u"pupilName"_s)->text();
            // Tests for null, not for empty, as an empty name is a case of its own that goes on to
            // the file dialog.
            if (typed.isNull()) {
                child<QPushButton>(*box, u"cancel"_s)->click();
                // No second box will come, so there is nothing left to wait for.
                answering.stop();
                return;
            }
            child<QLineEdit>(*box, u"pupilName"_s)->insert(typed); // as an input method does
            // Pictures are written only when the environment names a folder for them, and for one
            // row, so the others do not overwrite the file.
            if (const QString shots = qEnvironmentVariable("STRATIVA_SCREENSHOTS");
                !shots.isEmpty() && QTest::currentDataTag() == QByteArray("a name"))
                saveScreenshot(exerciseWindow(), *box,
                               QDir(shots).filePath(u"exercise-answer-save.png"_s));
            child<QPushButton>(*box, u"save"_s)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Stopped before the dialog is closed, so that no later tick can answer it a second
            // time.
            answering.stop();
            // Name and folder are noted before setDirectory() below changes where the dialog
            // stands.
            dialogFile = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialogFolder = dialog->directory().absolutePath();
            if (!chosen) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(folder.path());     // the name as offered
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept(); // as its save button does
        }
    });
    answering.start();
    child<QPushButton>(exerciseWindow(), u"saveAnswer"_s)->click();
    answering.stop();
    // Put back before the checks, since a failing one leaves the function at once and later rows
    // would look into a folder that has been deleted.
    qputenv("XDG_CONFIG_HOME", configHome);
    QCOMPARE(prompt, u"こたえをほぞん"_s);
    QVERIFY(shownName.isEmpty());
    QCOMPARE(dialogFile, offered);
    // With the name box cancelled there was no file dialog, so there is no folder to compare.
    if (!offered.isEmpty())
        QCOMPARE(dialogFolder, home.filePath(u"書類"_s));
    QVERIFY(rig_->effects.cautions.isEmpty());
    // False in both cancelled rows, whichever of the two boxes was cancelled.
    if (!chosen) {
        QVERIFY(QDir(folder.path()).isEmpty());
        return;
    }
    const exercise::AnswerRead read =
        exercise::readAnswerFile(toUtf8(folder.filePath(offered)), toUtf8(rig_->folder.path()));
    QVERIFY2(read.readable(), read.message.c_str());
    QCOMPARE(read.exercise.exercise->number, std::optional<int>(7));
    QCOMPARE(read.exercise.exercise->events, target);
    const exercise::Attempt& attempt = *read.attempt;
    // The pupil's own events are kept beside the exercise's: the file holds the target with
    // erosion last and the attempt with the fault.
    QCOMPARE(attempt.events, (exercise::Events{Deposition, VolcanicAsh, Uplift, Fault}));
    QVERIFY(!attempt.solved);
    QCOMPARE(attempt.differs, 1);
    QCOMPARE(attempt.stepsBack, 0);
    QVERIFY(attempt.answerShown);
    // The time taken varies from run to run, so only a sensible range is checked.
    QVERIFY(attempt.seconds >= 0 && attempt.seconds < 600);
    // Blanks around the name are dropped in the file as they are in the file name: " 12 " is
    // stored as "12".
    QCOMPARE(toQString(attempt.name), typed.trimmed());
}

// An answer file chosen in the もんだい menu's dialog opens the exercise with
// the pupil's lesson pressed again from START: the list, the picture and
// the verdict as the pupil left them.
void ExerciseModeTest::answerFileOpensWithTheHistoryReplayed() {
    // The ash and the uplift are the other way round than in the target, which still counts as
    // solved.
    const exercise::Events pupil{Deposition, Uplift, VolcanicAsh, Erosion};
    exercise::Exercise sheet;
    // A number but no title, so the heading checked below comes from the file's name.
    sheet.number = 7;
    sheet.events = target;
    exercise::Attempt attempt;
    attempt.events = pupil;
    attempt.solved = true;
    attempt.differs = 2;
    attempt.name = "たなか";
    const QString path =
        writeExercise(QByteArray::fromStdString(exercise::answerJson(sheet, attempt)));
    // A lesson with a fold in it is open beforehand. The list and picture checked below hold no
    // trace of it, as the replay begins again from START.
    rig_->simulation.start();
    play(Fold);
    mode_->openFile(path);
    QVERIFY(rig_->effects.cautions.isEmpty());
    QVERIFY(mode_->active());
    QCOMPARE(child<QLabel>(exerciseWindow(), u"heading"_s)->text(),
             u"もんだい3（たなか のこたえ）"_s);
    QCOMPARE(child<QLabel>(exerciseWindow(), u"status"_s)->text(), u"せいかい！"_s);
    QVERIFY(!window_->findChild<QMessageBox*>(u"solved"_s)); // no box for what was found before
    QCOMPARE(rig_->surface().image(),
             exercise::replayHistory(pupil, toUtf8(rig_->folder.path())).picture);
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    // START and the pupil's four events; the last of them is row 4.
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->item(4)->text(), toQString(rig_->lesson().pastEvents().lines()[4]));
    QVERIFY(rig_->lesson().buttonsEnabled());
}

void ExerciseModeTest::lookingBackShowsAStepAndChangesNothing() {
    rig_->simulation.start();
    play(Deposition);
    play(Uplift);
    // Loaded before its file is removed, to have something to compare with. Steps count from 1 and
    // list rows from 0, so step 2 is row 1.
    const QImage step2 = toQImage(rig_->lesson().snapshots().load(2, rig_->lesson().colours()));
    const Picture now = rig_->surface().image();
    QFile::remove(toQString(rig_->lesson().snapshots().path(2))); // the memory copy stands in
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    auto* lookBack = child<LookBackWindow>(*window_, u"lookBackWindow"_s);
    QVERIFY(lookBack->isVisible());
    QCOMPARE(lookBack->windowTitle(), list->item(1)->text().trimmed());
    QCOMPARE(lookBack->picture(), step2);
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // The second step is opened with the mouse instead of the keyboard, and the same window, still
    // open, must change over to it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(lookBack->windowTitle(), list->item(0)->text().trimmed());
    QCOMPARE(lookBack->picture(),
             toQImage(rig_->lesson().snapshots().load(1, rig_->lesson().colours())));
    // Picture, step count and buttons all stay as they were: looking back only reads the lesson.
    QCOMPARE(rig_->surface().image(), now);
    QCOMPARE(rig_->lesson().stepCount(), 3);
    QVERIFY(rig_->lesson().buttonsEnabled());
}

// A dark desktop theme reaches a window or a menu of its own unless the
// program gives it its colours.
void ExerciseModeTest::newWindowsKeepTheLightColoursUnderADarkTheme() {
    const QPalette before = QApplication::palette();
    // A palette built from one dark colour has light text on dark ground, which stands in for the
    // desktop's theme.
    QApplication::setPalette(QPalette(QColor(53, 53, 53)));
    mode_->openFile(writeExercise(targetFile()));
    play(Deposition);
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    const QPalette light = lightPalette();
    // The exercise window, the menu and the look-back window are top-level windows, which take the
    // application's palette unless given one.
    const QList<QWidget*> widgets{&exerciseWindow(), child<QMenu>(*window_, u"MONDAI"_s),
                                  child<LookBackWindow>(*window_, u"lookBackWindow"_s)};
    for (QWidget* widget : widgets) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
            QCOMPARE(widget->palette().color(role), light.color(role));
    }
    // The palette belongs to the application and not to this test's window, so it would carry over
    // to the tests that follow.
    QApplication::setPalette(before);
}

void ExerciseModeTest::escAsksThenEndsTheExercise_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("いいえ: the exercise goes on") << false;
    QTest::newRow("はい: a free lesson") << true;
}

// Esc in the 「もんだい」 window, on its button too, asks first, as ending
// an exercise by mistake would lose the pupil's search.
void ExerciseModeTest::escAsksThenEndsTheExercise() {
    QFETCH(bool, yes);
    mode_->openFile(writeExercise(targetFile()));
    play(Deposition);
    QString asked;
    // Queued before the key press, which does not return while the question is open. The text is
    // copied before the click, as the box may be gone afterwards.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        asked = box->text();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // Sent to a button inside the window, so it also shows that the focused button does not
    // swallow the key.
    QTest::keyClick(child<QPushButton>(exerciseWindow(), u"showAnswer"_s), Qt::Key_Escape);
    QCOMPARE(asked, u"もんだいをおわりますか？"_s);
    QCOMPARE(exerciseWindow().isVisible(), !yes);
    QCOMPARE(mode_->active(), !yes);
    // The same for both answers: ending the exercise keeps the steps already made.
    QCOMPARE(rig_->lesson().stepCount(), 2);
}

// The target is an image named and described in Picture1's words, less the
// last event; the verdict is a status in colours of 4.5 : 1 or more.
void ExerciseModeTest::screenReadersHearTheTargetAndTheVerdict() {
    mode_->openFile(writeExercise(targetFile()));
    QAccessibleInterface* view =
        QAccessible::queryAccessibleInterface(child(exerciseWindow(), u"target"_s));
    QCOMPARE(view->role(), QAccessible::Graphic);
    QCOMPARE(view->text(QAccessible::Name), u"もんだいの地層の断面"_s);
    const QString described = view->text(QAccessible::Description);
    // The last event is part of the answer, so naming it here would give that part away.
    QVERIFY(!described.contains(u"最後のできごと"_s));
    for (EventCode code : target)
        play(code);
    // The pupil's section, once it is the target's, is described alike.
    const QString picture = QAccessible::queryAccessibleInterface(child(*window_, u"Picture1"_s))
                                ->text(QAccessible::Description);
    // The pupil's description goes on to name the last event. Cut off there, it must match the
    // target's word for word.
    QCOMPARE(described, picture.left(picture.indexOf(u"最後のできごと"_s)));

    auto* status = child<QLabel>(exerciseWindow(), u"status"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->role(), QAccessible::StatusBar);
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name),
             u"せいかい！"_s);
    const QRgb grey = exerciseWindow().palette().color(QPalette::Window).rgb();
    QVERIFY(test::contrastRatio(status->palette().color(QPalette::WindowText).rgb(), grey) >= 4.5);
    if (auto* box = window_->findChild<QMessageBox*>(u"solved"_s))
        box->accept();
    // Takes back the erosion so that another fourth event can bring the wrong verdict, whose text
    // has a colour of its own to check.
    rig_->simulation.press(9);
    window_->sync();
    play(Subsidence);
    QCOMPARE(status->text(), u"ちがうところがあります"_s);
    QVERIFY(test::contrastRatio(status->palette().color(QPalette::WindowText).rgb(), grey) >= 4.5);
}

void ExerciseModeTest::lookBackIsHeardAndClosesWithEsc() {
    rig_->simulation.start();
    play(Deposition);
    play(Uplift);
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    auto* lookBack = child<LookBackWindow>(*window_, u"lookBackWindow"_s);
    QVERIFY(lookBack->isVisible());
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(child(*lookBack, u"picture"_s));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name),
             u"地層の断面（%1）"_s.arg(list->item(1)->text().trimmed()));
    // This is the section after step 2, so the last event named is the deposition and not the
    // uplift that followed. Here the event may be named, unlike in the target's description.
    QCOMPARE(picture->text(QAccessible::Description),
             u"地層は8層です。海の中です。地面は平らです。最後のできごと：堆積。"_s);
    QVERIFY(QTest::qWaitForWindowExposed(lookBack));
    // Goes to the native window and not to a chosen widget, so Qt itself decides who gets the key,
    // as with a real key press.
    QTest::keyClick(lookBack->windowHandle(), Qt::Key_Escape);
    QVERIFY(!lookBack->isVisible());
}

void ExerciseModeTest::windowGoesBesideAndInsideTheScreen_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");
    const QRect anchor(76, 106, 640, 430);
    // The frame ends at 76 + 640 = 716, and a gap of 8 gives 724. The window then reaches 1124,
    // inside 1280.
    QTest::newRow("right") << QRect(0, 0, 1280, 1024) << QPoint(724, 106);
    // The screen ends at 800, so 1124 is too far. On the left, 76 - 8 - 400 = -332 still lies
    // inside a screen that starts at -500.
    QTest::newRow("left") << QRect(-500, 0, 1300, 1024) << QPoint(-332, 106);
    // Neither side has room. Below, 106 + 430 + 8 = 544, and the window ends at 1044, inside 1100.
    QTest::newRow("below") << QRect(0, 0, 800, 1100) << QPoint(76, 544);
    // Below would end at 1044, beyond 768, so no place fits. The window goes to the right and is
    // pushed back in to 1024 - 400 = 624, where it overlaps the frame.
    QTest::newRow("nowhere: right, inside") << QRect(0, 0, 1024, 768) << QPoint(624, 106);
}

// A window of 400 x 500 beside Form1's frame.
void ExerciseModeTest::windowGoesBesideAndInsideTheScreen() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    const QRect anchor(76, 106, 640, 430);
    const QRect rect = besidePlacement(anchor, QSize(400, 500), screen);
    QCOMPARE(rect.topLeft(), placed);
    // Being wholly on the screen comes before keeping clear of the frame, as the last row shows.
    QVERIFY(screen.contains(rect));
}

// The form of the macro that makes a QApplication, which the widgets and message boxes here need.
QTEST_MAIN(ExerciseModeTest)
#include "tst_exercise_mode.moc"
