// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window_placement.h"

#include <QImage>
#include <QWidget>

namespace strativa {

class MainWindow;
class Simulation;

// A small window with the picture of one past step, titled with its line of
// the list of past events. It only looks: the lesson stays as it is. The
// picture is drawn smaller where the screen has no room for it beside Form1
// and the exercise; Esc closes the window.
class LookBackWindow final : public QWidget, public PictureScaling {
    Q_OBJECT
public:
    explicit LookBackWindow(QWidget* parent = nullptr);
    // `description` is the step's section in words, for a screen reader.
    void showStep(const QString& listLine, const QImage& picture, const QString& description = {});
    const QImage& picture() const { return picture_; }
    void setPictureScale(double scale) override;

private:
    class StepPicture;
    QImage picture_;
    StepPicture* view_ = nullptr;
};

// A double click or Enter on a line of List1 shows that step's picture from
// the snapshot store (its memory copy when the file is gone). The line of a
// step still being drawn has no picture yet and shows nothing.
void connectLookBack(MainWindow& window, Simulation& simulation);

} // namespace strativa
