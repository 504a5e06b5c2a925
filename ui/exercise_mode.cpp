// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_mode.h"

#include "effects.h"
#include "exercise_texts.h"
#include "exercise_window.h"
#include "fonts.h"
#include "generator.h"
#include "light_palette.h"
#include "main_window.h"
#include "qt_bridge.h"
#include "simulation.h"
#include "window_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

const QString fileFilter = u"もんだいのファイル (*.strativa)"_s;

// The words of a file failure as Qt's file classes have always put them
// here, in the pupil's language when Qt's translations are loaded.
std::string failureWords(const exercise::FileFailure& failure) {
    using Kind = exercise::FileFailure::Kind;
    // The first two kinds have words of their own; System goes on to the error number below.
    // Context and English text together are the key into Qt's translations, so a changed letter
    // would lose the translation.
    switch (failure.kind) {
    case Kind::Folder:
        return toUtf8(QCoreApplication::translate("QSaveFile", "Filename refers to a directory"));
    case Kind::NotWritable:
        return toUtf8(QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable")
                          .arg(toQString(failure.path)));
    case Kind::System: break;
    }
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

// Falls back to the home folder where the platform names no documents folder.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

ExerciseMode::ExerciseMode(MainWindow& window, Simulation& simulation, Effects& effects)
    : window_(window), simulation_(simulation), effects_(effects) {
    buildMenu();
    // Syncs also come while no exercise is open; scheduleComparison drops those.
    connect(&window_, &MainWindow::synced, this, &ExerciseMode::scheduleComparison);
}

// A QThread must not be destroyed while it runs, so closing waits for a practice exercise that is
// still being made.
ExerciseMode::~ExerciseMode() {
    if (practice_)
        practice_->wait();
}

void ExerciseMode::buildMenu() {
    QMenu* menu = window_.menuBar()->addMenu(u"もんだい"_s);
    menu->setObjectName(u"MONDAI"_s);
    useLightPalette(menu);
    menu->setFont(uiFont(10.5));
    auto addItem = [this, menu](const QString& name, const QString& caption, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    addItem(u"HIRAKU"_s, u"もんだいをひらく…"_s, [this] { chooseFile(); });
    // One item for each level from 1 up; the slot captures the level by value, as the loop
    // variable is gone when the item is chosen.
    for (int level = 1; level <= exercise::levelCount; ++level)
        addItem(u"RENSHU%1"_s.arg(level), toQString(exercise::practiceTitle(level)),
                [this, level] { openPractice(level); });
    addItem(u"HOZON"_s, u"いまのできごとをほぞん…"_s, [this] { chooseSaveFile(); });
}

void ExerciseMode::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(&window_, u"もんだいをひらく"_s,
                                                      documentsFolder(), fileFilter);
    if (!path.isEmpty())
        openFile(path);
}

void ExerciseMode::openFile(const QString& path) {
    const exercise::ExerciseRead read =
        exercise::readExerciseFile(toUtf8(path), simulation_.lesson().programDir(), failureWords);
    // A file that cannot be read ends here with a caution, before begin, so the current lesson and
    // exercise go on untouched.
    if (!read.exercise) {
        effects_.caution(read.message);
        return;
    }
    exercise::Exercise exercise = *read.exercise;
    // An exercise without a title takes the file's name without its last suffix: "hill.1.strativa"
    // gives "hill.1".
    if (exercise.title.empty())
        exercise.title = toUtf8(QFileInfo(path).completeBaseName());
    begin(exercise, read.target);
}

// Makes the exercise on a worker thread, so that the window stays responsive, and begins it once
// the thread has finished. While one is being made, further requests are ignored.
void ExerciseMode::openPractice(int level) {
    if (practice_)
        return;
    // Keeps 53 of the 64 random bits, so that the seed is below 2^53 and a double could hold it
    // exactly.
    const quint64 seed = QRandomGenerator::global()->generate64() >> 11;
    // Copied here, so that the worker never reads the lesson, which the pupil may go on changing.
    const std::string programDir = simulation_.lesson().programDir();
    // Both lambdas share the result, so it lives until the last of them is gone. The worker writes
    // it before finished is sent and the slot reads it after, so no lock is needed.
    auto generated = std::make_shared<exercise::Generated>();
    practice_.reset(QThread::create([generated, level, seed, programDir] {
        *generated = exercise::generateExercise(level, seed, programDir);
    }));
    // With this as the context the slot runs on this object's thread, where windows may be
    // touched, and is not called once this object is gone.
    connect(practice_.get(), &QThread::finished, this, [this, generated, level] {
        // finished is sent just before the thread has really ended; the wait covers what remains.
        practice_->wait();
        // release empties practice_, so that the next practice can start, and deleteLater puts off
        // the deletion until the handling of the thread's own signal is over.
        practice_.release()->deleteLater();
        QGuiApplication::restoreOverrideCursor();
        if (!generated->exercise) {
            effects_.caution(exercise::generationFailedMessage());
            return;
        }
        exercise::Exercise exercise = *generated->exercise;
        exercise.title = exercise::practiceTitle(level);
        begin(exercise, generated->target);
    });
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    practice_->start();
}

// As START: a new lesson, then the exercise held against it.
void ExerciseMode::begin(const exercise::Exercise& exercise, const Picture& target) {
    // Must come first, because the session is built from the lesson as it stands after the start.
    simulation_.start();
    session_ = std::make_unique<exercise::ExerciseSession>(exercise, target, simulation_.lesson(),
                                                           simulation_.lesson().programDir());
    if (!exerciseWindow_) {
        exerciseWindow_ = new ExerciseWindow(&window_);
        connect(exerciseWindow_, &ExerciseWindow::closed, this, &ExerciseMode::end);
    }
    exerciseWindow_->showExercise(exercise, target);
    // Asked before show, after which the answer would always be yes. A window that is already open
    // stays where the pupil has put it; one that was closed is placed anew.
    const bool firstShow = !exerciseWindow_->isVisible();
    exerciseWindow_->show();
    if (firstShow)
        placeBeside(*exerciseWindow_, window_);
    exerciseWindow_->raise();
    // Comes after the session is set, so that a comparison set off by this sync is made against
    // the new exercise.
    window_.sync();
}

void ExerciseMode::end() {
    // A comparison that is still scheduled finds no session and does nothing.
    session_.reset();
    if (exerciseWindow_ && exerciseWindow_->isVisible())
        exerciseWindow_->hide();
}

// The comparison waits until the event loop is free again, so that the
// last tick of an animation and its repaint are never held up by it.
void ExerciseMode::scheduleComparison() {
    // Several syncs before the event loop is free lead to one comparison, which looks at the
    // lesson as it is by then.
    if (!session_ || comparisonScheduled_)
        return;
    comparisonScheduled_ = true;
    QTimer::singleShot(0, this, &ExerciseMode::compare);
}

void ExerciseMode::compare() {
    // Cleared before the early returns; if it stayed set, scheduleComparison would never schedule
    // again.
    comparisonScheduled_ = false;
    // The exercise may have been closed between the scheduling and this call.
    if (!session_)
        return;
    const auto comparison = session_->observe(simulation_.lesson(), simulation_.animating());
    if (!comparison)
        return;
    // The window exists whenever a session does, because begin makes both and end only hides the
    // window.
    exerciseWindow_->showComparison(*comparison);
    if (comparison->verdict == exercise::Verdict::Solved)
        showSolved(*comparison);
}

void ExerciseMode::showSolved(const exercise::Comparison& comparison) {
    simulation_.lesson().playSound("chime01.wav");
    auto* box = new QMessageBox(
        QMessageBox::Information, toQString(exercise::verdictText(exercise::Verdict::Solved)),
        toQString(exercise::solvedMessage(comparison.stepsBackUsed)), QMessageBox::Ok, &window_);
    box->setObjectName(u"solved"_s);
    useLightPalette(box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the event loop is not held up here; the box is therefore on the
    // heap and deletes itself when closed.
    box->open();
}

void ExerciseMode::chooseSaveFile() {
    QString path = QFileDialog::getSaveFileName(
        &window_, u"いまのできごとをほぞん"_s,
        QDir(documentsFolder()).filePath(toQString(exercise::savedLessonFileName())), fileFilter);
    if (path.isEmpty())
        return;
    const QString suffix = toQString(exercise::exerciseFileSuffix());
    // A missing or different suffix is added to, not replaced: with the suffix strativa,
    // "hill.txt" becomes "hill.txt.strativa".
    if (QFileInfo(path).suffix() != suffix)
        path += u'.' + suffix;
    saveLessonTo(path);
}

bool ExerciseMode::saveLessonTo(const QString& path) {
    const Lesson& lesson = simulation_.lesson();
    // A lesson that is not started, or whose step count is 0 or 1, is refused before any file is
    // touched.
    if (!lesson.started() || lesson.stepCount() < 2) {
        effects_.caution(exercise::nothingToSaveMessage());
        return false;
    }
    // The title comes from the file's name, as it does in openFile for an exercise without one.
    const exercise::Exercise exercise =
        exercise::exerciseOfLesson(lesson, toUtf8(QFileInfo(path).completeBaseName()));
    std::string error;
    // failureWords puts the reason into the pupil's language where it can, and the caution then
    // carries it.
    if (!exercise::writeFileAtomically(toUtf8(path), exercise::exerciseJson(exercise), &error,
                                       failureWords)) {
        effects_.caution(exercise::saveFailedMessage(error));
        return false;
    }
    return true;
}

void openExerciseGiven(ExerciseMode& mode, const QString& path) {
    // An empty path means that no exercise file was named at the start.
    if (!path.isEmpty())
        mode.openFile(path);
}

} // namespace strativa
