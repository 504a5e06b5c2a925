// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

namespace strativa {

class MainWindow;
class Simulation;

// A small window with the picture of one past step, titled with its line of
// the list of past events. It only looks: the lesson stays as it is.
class LookBackWindow final : public QWidget {
    Q_OBJECT
public:
    explicit LookBackWindow(QWidget* parent = nullptr);
    void showStep(const QString& listLine, const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// A double click or Enter on a line of List1 shows that step's picture from
// the snapshot store (its memory copy when the file is gone). The line of a
// step still being drawn has no picture yet and shows nothing.
void connectLookBack(MainWindow& window, Simulation& simulation);

} // namespace strativa
