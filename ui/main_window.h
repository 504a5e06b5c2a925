// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "icon_animation.h"
#include "timers.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <string>
#include <vector>

class QAction;
class QDir;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace strativa {

class PictureView;
class Simulation;

// Form1. It lays out the controls, forwards clicks and ticks to the
// simulation and mirrors what the simulation holds into the widgets after
// each of them. It decides nothing about geology.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize clientSize{638, 399};
    static constexpr QPoint initialPosition{76, 106};

    explicit MainWindow(Simulation& simulation, QWidget* parent = nullptr);

    // Brings every widget in line with the simulation.
    void sync();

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
    void syncIcons();
    QPixmap creaturePicture(const QDir& dir, IconAnimation::Frame frame);
    void syncTimers();
    bool focusMayReturn(const QWidget* focused) const;
    void exitProgram();

    Simulation& simulation_;
    PictureView* picture_ = nullptr;
    std::array<QLabel*, 2> images_{};
    std::array<QPushButton*, buttonCount> buttons_{};
    QListWidget* list_ = nullptr;
    QLabel* explanation_ = nullptr;
    QAction* soundItem_ = nullptr;
    std::array<QTimer*, timerCount + 1> timers_{};
    std::array<unsigned, timerCount + 1> timerStarts_{};
    unsigned iconLoads_ = ~0u;
    QHash<QString, QPixmap> creatureFiles_; // as read, null when unreadable
    // What the picture's description says, so that it is put into words
    // again only when one of these changes rather than at every tick.
    struct Described {
        bool started = false;
        qint16 layers = -1;
        bool onLand = false;
        bool flat = false;
        EventCode lastEvent = EventCode::None;
        bool operator==(const Described&) const = default;
    };
    Described described_;
    // What the label and the list show, as the core last gave it.
    std::string shownExplanation_;
    std::vector<std::string> shownLines_;
    int focusPending_ = -1; // the button that gets the focus back
    bool animatedSincePress_ = false;
    bool ending_ = false;
};

} // namespace strativa
