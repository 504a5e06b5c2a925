// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_mode.h"

#include "answer_name_box.h"
#include "exercise_texts.h"
#include "exercise_window.h"
#include "fonts.h"
#include "light_palette.h"
#include "main_window.h"
#include "qt_bridge.h"
#include "simulation.h"
#include "teacher_tools.h"
#include "window_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// Joins the main window to the exercise flow. Menu items and dialogs yield a path or a level, the
// flow does the work on files and exercises, and an exercise that opens ends in showExercise,
// which fills and raises the one exercise window. From then on the main window's synced signal
// leads, through a timer of zero length, to compare, which asks the flow to observe the lesson and
// has the exercise window show the result. Only the making of a practice exercise leaves the
// thread of the windows.
const QString fileFilter = u"もんだいのファイル (*.strativa)"_s;

// The words of a file failure as Qt's file classes have always put them
// here, in the pupil's language when Qt's translations are loaded.
std::string failureWords(const exercise::FileFailure& failure) {
    using Kind = exercise::FileFailure::Kind;
    switch (failure.kind) {
    case Kind::Folder:
        // Context and English text together are the key into Qt's translations; changing either
        // would leave the pupil with English.
        return toUtf8(QCoreApplication::translate("QSaveFile", "Filename refers to a directory"));
    case Kind::NotWritable:
        return toUtf8(QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable")
                          .arg(toQString(failure.path)));
    case Kind::System: break;
    }
    // Only a System failure gets here. The errno values listed have words in Qt's translations;
    // the others get the flow's English ones.
    switch (failure.error) {
    case 0: return toUtf8(QCoreApplication::translate("QIODevice", "Unknown error"));
    case EACCES: return toUtf8(QCoreApplication::translate("QIODevice", "Permission denied"));
    case EMFILE: return toUtf8(QCoreApplication::translate("QIODevice", "Too many open files"));
    case ENOENT:
        return toUtf8(QCoreApplication::translate("QIODevice", "No such file or directory"));
    case ENOSPC: return toUtf8(QCoreApplication::translate("QIODevice", "No space left on device"));
    default: return exercise::englishFailureWords(failure);
    }
}

} // namespace

ExerciseMode::ExerciseMode(MainWindow& window, Simulation& simulation, Effects& effects)
    : window_(window), flow_(simulation, effects, failureWords) {
    buildMenu(toQString(simulation.lesson().programDir()));
    connect(&window_, &MainWindow::synced, this, &ExerciseMode::scheduleComparison);
}

ExerciseMode::~ExerciseMode() {
    // Destroying a QThread that still runs ends the program, so closing waits until the exercise
    // being made is done. With no exercise in the making the pointer is null.
    if (practice_)
        practice_->wait();
}

void ExerciseMode::buildMenu(const QString& programDir) {
    QMenu* menu = window_.menuBar()->addMenu(u"もんだい"_s);
    menu->setObjectName(u"MONDAI"_s);
    useLightPalette(menu);
    menu->setFont(uiFont(10.5));
    // The callables take no argument, so the checked flag that triggered carries is dropped.
    auto addItem = [this, menu](const QString& name, const QString& caption, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    addItem(u"HIRAKU"_s, u"もんだいをひらく…"_s, [this] { chooseFile(); });
    // Levels count from 1, and each callable keeps its own copy of the level: the item for level 2
    // is named RENSHU2 and calls openPractice(2).
    for (int level = 1; level <= exercise::levelCount; ++level)
        addItem(u"RENSHU%1"_s.arg(level), toQString(exercise::practiceTitle(level)),
                [this, level] { openPractice(level); });
    addItem(u"HOZON"_s, u"いまのできごとをほぞん…"_s, [this] { chooseSaveFile(); });
    // The teacher's part, apart from the pupil's.
    menu->addSeparator();
    new TeacherTools(*menu, window_, programDir);
}

void ExerciseMode::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(&window_, u"もんだいをひらく"_s,
                                                      documentsFolder(), fileFilter);
    // A cancelled dialog gives an empty path.
    if (!path.isEmpty())
        openFile(path);
}

void ExerciseMode::openFile(const QString& path) {
    // When the flow refuses the file, the exercise window is not touched, so an exercise already
    // on show stays there.
    if (flow_.openFile(toUtf8(path)))
        showExercise();
}

// The generator gets a thread of its own and nothing of the lesson.
void ExerciseMode::openPractice(int level) {
    // The mask keeps the random 64 bits from exceeding largestSeed.
    const auto order = flow_.orderPractice(level, QRandomGenerator::global()->generate64() &
                                                      exercise::largestSeed);
    // A second choice during generation must end here: the reset below would otherwise destroy a
    // running thread.
    if (!order)
        return;
    // Both callables own the result jointly. The worker writes it, and the window's thread reads
    // it only after the wait, so it needs no lock.
    auto made = std::make_shared<exercise::Generated>();
    practice_.reset(QThread::create([made, order] { *made = order->make(); }));
    // Connected before the start, so that the signal cannot be missed. Having this as context
    // brings the callable to the window's thread, and drops it if the ExerciseMode is gone.
    connect(practice_.get(), &QThread::finished, this, [this, made, order] {
        practice_->wait();
        // The thread object is the sender of the signal being handled, so the event loop deletes
        // it later. The release also leaves practice_ null for the destructor and the next
        // exercise.
        practice_.release()->deleteLater();
        // Qt stacks override cursors: this takes off the one set just before the start.
        QGuiApplication::restoreOverrideCursor();
        if (flow_.openPractice(*order, *made))
            showExercise();
    });
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    practice_->start();
}

void ExerciseMode::showExercise() {
    // Made once and reused, since end only hides it; connecting on every exercise would deliver
    // each signal several times.
    if (!exerciseWindow_) {
        exerciseWindow_ = new ExerciseWindow(flow_, &window_);
        connect(exerciseWindow_, &ExerciseWindow::closed, this, &ExerciseMode::end);
        connect(exerciseWindow_, &ExerciseWindow::answerRevealed, this,
                [this] { flow_.answerRevealed(); });
        connect(exerciseWindow_, &ExerciseWindow::saveAnswerChosen, this,
                &ExerciseMode::chooseAnswerFile);
    }
    exerciseWindow_->showExercise();
    // Read before show changes it. A window coming back from hidden is placed anew, while one
    // already open stays where the pupil moved it.
    const bool firstShow = !exerciseWindow_->isVisible();
    exerciseWindow_->show();
    if (firstShow)
        placeBeside(*exerciseWindow_, window_);
    exerciseWindow_->raise();
    window_.sync();
}

void ExerciseMode::end() {
    flow_.end();
    // While the window is closing, closed arrives with it still visible. Hiding sends no close
    // event, so this does not run in a circle.
    if (exerciseWindow_ && exerciseWindow_->isVisible())
        exerciseWindow_->hide();
}

// The comparison waits until the event loop is free again, so that the
// last tick of an animation and its repaint are never held up by it.
void ExerciseMode::scheduleComparison() {
    // However many synced signals come before the timer fires, they make one comparison.
    if (!flow_.active() || comparisonScheduled_)
        return;
    comparisonScheduled_ = true;
    QTimer::singleShot(0, this, &ExerciseMode::compare);
}

void ExerciseMode::compare() {
    // Cleared first, so that a sync during the comparison can schedule the next one.
    comparisonScheduled_ = false;
    if (!flow_.observe())
        return;
    // The window exists by now: the ways to open an exercise here go straight on to showExercise,
    // which makes it.
    exerciseWindow_->showComparison();
    if (flow_.solved())
        showSolved();
}

void ExerciseMode::showSolved() {
    auto* box = new QMessageBox(QMessageBox::Information, toQString(flow_.statusText()),
                                toQString(flow_.solvedText()), QMessageBox::Ok, &window_);
    box->setObjectName(u"solved"_s);
    useLightPalette(box);
    // open returns at once, so the box must outlive this method and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ExerciseMode::chooseSaveFile() {
    const QString path = QFileDialog::getSaveFileName(
        &window_, u"いまのできごとをほぞん"_s,
        QDir(documentsFolder()).filePath(toQString(exercise::savedLessonFileName())), fileFilter);
    if (!path.isEmpty())
        saveLessonTo(toQString(exercise::withExerciseSuffix(toUtf8(path))));
}

bool ExerciseMode::saveLessonTo(const QString& path) {
    return flow_.saveLessonTo(toUtf8(path));
}

// The name first; the attempt is taken as it stands when the pupil says
// ほぞん, as on the page, and written only once a file is chosen.
void ExerciseMode::chooseAnswerFile() {
    if (!flow_.active())
        return;
    AnswerNameBox box(toQString(flow_.pupilName()), exerciseWindow_);
    if (box.exec() != QDialog::Accepted)
        return;
    // The clock is read after the name box is accepted, not when the button was pressed.
    std::optional<exercise::Attempt> attempt = flow_.attempt(window_.nowMs());
    if (!attempt)
        return;
    // Set before the file name is proposed, since answerFileName and saveAnswerTo both receive the
    // whole attempt.
    attempt->name = toUtf8(box.name());
    const QString path = QFileDialog::getSaveFileName(
        exerciseWindow_, toQString(exercise::saveAnswerTitle()),
        QDir(documentsFolder()).filePath(toQString(flow_.answerFileName(*attempt))), fileFilter);
    if (!path.isEmpty())
        flow_.saveAnswerTo(exercise::withExerciseSuffix(toUtf8(path)), *attempt);
}

void openExerciseGiven(ExerciseMode& mode, const QString& path) {
    if (!path.isEmpty())
        mode.openFile(path);
}

} // namespace strativa
