// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_session.h"

#include <QObject>

class QThread;

#include <memory>

namespace strativa {

class Effects;
class ExerciseWindow;
class MainWindow;
class Simulation;

// The 「もんだい」 menu and the exercise being played: opening a file or a
// new practice exercise starts a lesson as START does and shows the
// 「もんだい」 window; after each finished step the session's comparison is
// shown there, and a right answer gets 「せいかい！」.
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
    bool generating() const { return practice_ != nullptr; }
    // Saves the current lesson's events as an exercise file; false with a
    // caution box when there is nothing to save or the file fails.
    bool saveLessonTo(const QString& path);
    // Closing the 「もんだい」 window does this: a free lesson goes on.
    void end();

    bool active() const { return session_ != nullptr; }
    ExerciseWindow* exerciseWindow() const { return exerciseWindow_; }

private:
    void buildMenu();
    void chooseFile();
    void chooseSaveFile();
    void begin(const exercise::Exercise& exercise, const Picture& target);
    void scheduleComparison();
    void compare();
    void showSolved(const exercise::Comparison& comparison);

    MainWindow& window_;
    Simulation& simulation_;
    Effects& effects_;
    std::unique_ptr<exercise::ExerciseSession> session_;
    std::unique_ptr<QThread> practice_;
    ExerciseWindow* exerciseWindow_ = nullptr; // a child of Form1
    bool comparisonScheduled_ = false;
};

// `strativa FILE.strativa`: the file named on the command line, if any, is
// opened as an exercise.
void openExerciseGiven(ExerciseMode& mode, const QString& path);

} // namespace strativa
