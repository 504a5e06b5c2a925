// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "icon_animation.h"
#include "timers.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <array>

class QAction;
class QDir;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace strativa {

class PictureView;
class Simulation;
struct ViewChanges;

// Form1. It lays out the controls, forwards clicks and ticks to the
// simulation and mirrors what the simulation holds into the widgets after
// each of them. It decides nothing about geology.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize clientSize{638, 399};
    static constexpr QPoint initialPosition{76, 106};

    explicit MainWindow(Simulation& simulation, QWidget* parent = nullptr);

    // After a call into the simulation: hands the clock the time and shows
    // what changed.
    void sync();
    // The monotonic time handed to the core, in milliseconds.
    double nowMs() const;

signals:
    void termsHelpChosen();
    void operationHelpChosen();
    void versionChosen();
    // After every sync, for what follows the lesson from outside (an exercise).
    void synced();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenus();
    void buildTimers();
    // Shows what the core reports changed, then tells who follows.
    void showChanges(const ViewChanges& changes);
    void showCreature(const ViewChanges& changes);
    QPixmap creaturePicture(const QDir& dir, IconAnimation::Creature creature,
                            IconAnimation::Frame frame);
    void readCreatureFiles(const QDir& dir);
    bool focusMayReturn(const QWidget* focused) const;
    void exitProgram();

    Simulation& simulation_;
    PictureView* picture_ = nullptr;
    std::array<QLabel*, 2> images_{};
    std::array<QPushButton*, buttonCount> buttons_{};
    QListWidget* list_ = nullptr;
    QLabel* explanation_ = nullptr;
    QAction* soundItem_ = nullptr;
    // Each follows one of the core's timers and only wakes the clock.
    std::array<QTimer*, timerCount + 1> timers_{};
    QElapsedTimer clock_;                   // monotonic, the time handed to the core
    QHash<QString, QPixmap> creatureFiles_; // as read, or drawn when unreadable
    int focusPending_ = -1;                 // the button that gets the focus back
    bool animatedSincePress_ = false;
    bool ending_ = false;
};

} // namespace strativa
