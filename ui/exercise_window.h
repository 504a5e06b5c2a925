// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_flow.h"
#include "window_placement.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace strativa {

// The 「もんだい」 window beside Form1: the target section at its real size,
// the number of events to find, what the latest comparison found,
// 「こたえを見る」 and 「こたえをほぞん…」. It shows what the exercise flow
// reports; closing it ends the exercise.
class ExerciseWindow final : public QWidget, public PictureScaling {
    Q_OBJECT
public:
    explicit ExerciseWindow(const exercise::ExerciseFlow& flow, QWidget* parent = nullptr);

    // The exercise the flow has just begun, no comparison yet.
    void showExercise();
    // The flow's latest comparison.
    void showComparison();
    // The answer's events in order, the swappable ones marked; asks first
    // unless `confirmed`.
    void revealAnswer(bool confirmed = false);

    // The target smaller, where the screen has no room for it beside Form1.
    void setPictureScale(double scale) override;
    // Esc: asks, and closes the window (ending the exercise) when the pupil
    // says so; true when it closed.
    bool askToClose();

signals:
    void closed();
    // The answer has just been shown, after the pupil said yes.
    void answerRevealed();
    void saveAnswerChosen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TargetView;
    const exercise::ExerciseFlow& flow_;
    QLabel* heading_ = nullptr;
    TargetView* target_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* showAnswer_ = nullptr;
    QPushButton* saveAnswer_ = nullptr;
    QLabel* answer_ = nullptr;
};

} // namespace strativa
