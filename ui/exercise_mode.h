// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_flow.h"

#include <QObject>

class QThread;

#include <memory>

namespace strativa {

class Effects;
class ExerciseWindow;
class MainWindow;
class Simulation;

// The desktop's face of the exercise flow: the 「もんだい」 menu and its
// dialogs, the 「もんだい」 window, the thread a practice exercise is made on,
// and the comparison run once the event loop is free. What to do and what
// to show is the flow's.
class ExerciseMode final : public QObject {
    Q_OBJECT
public:
    ExerciseMode(MainWindow& window, Simulation& simulation, Effects& effects);
    ~ExerciseMode() override;

    // Opens an exercise file; a bad one gets a caution box naming the
    // problem and changes nothing.
    void openFile(const QString& path);
    // Generates a new exercise of the level on a thread of its own, so that
    // the window stays alive meanwhile, and opens it when it is ready. A
    // second choice while one is being made is ignored.
    void openPractice(int level);
    bool generating() const { return flow_.makingPractice(); }
    // Saves the current lesson's events as an exercise file; false with a
    // caution box when there is nothing to save or the file fails.
    bool saveLessonTo(const QString& path);
    // Closing the 「もんだい」 window does this: a free lesson goes on.
    void end();

    bool active() const { return flow_.active(); }
    ExerciseWindow* exerciseWindow() const { return exerciseWindow_; }

private:
    void buildMenu(const QString& programDir);
    void chooseFile();
    void chooseSaveFile();
    void chooseAnswerFile();
    void showExercise();
    void scheduleComparison();
    void compare();
    void showSolved();

    MainWindow& window_;
    exercise::ExerciseFlow flow_;
    std::unique_ptr<QThread> practice_;
    ExerciseWindow* exerciseWindow_ = nullptr; // a child of Form1
    bool comparisonScheduled_ = false;
};

// `strativa FILE.strativa`: the file named on the command line, if any, is
// opened as an exercise.
void openExerciseGiven(ExerciseMode& mode, const QString& path);

} // namespace strativa
