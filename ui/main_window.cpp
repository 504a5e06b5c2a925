// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window.h"

#include "accessible_roles.h"
#include "command_button.h"
#include "fonts.h"
#include "light_palette.h"
#include "picture_view.h"
#include "qt_bridge.h"
#include "section_description.h"
#include "simulation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// The font size of each button's caption; the captions are the core's.
constexpr std::array<double, buttonCount> buttonPointSizes{13.5, 13.5, 13.5, 13.5, 13.5,
                                                           13.5, 9.75, 9.75, 12};

// The controls keep their old names, by which tests and tools find them;
// each role maps to its name here.
QString buttonName(int button) {
    return u"Command%1"_s.arg(button);
}
QString timerName(TimerId id) {
    return u"Timer%1"_s.arg(timerIndex(id));
}
QString frameName(IconAnimation::Frame frame) {
    return u"Image%1"_s.arg(int(frame));
}

constexpr int buttonLeft = 368, buttonPitch = 40;
constexpr QSize buttonSize{121, 33};

QLabel* borderedLabel(QWidget* parent, const QString& name, const QRect& geometry,
                      double pointSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(uiFont(pointSize));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    return label;
}

// Stands in for an icon file that is missing or cannot be read, so that a
// fish still swims in the sea and a crow still flies over the land. The two
// frames differ in the tail or the wings, as the delivered ones do.
QPixmap drawnCreature(IconAnimation::Creature creature, IconAnimation::Frame frame) {
    QPixmap pixmap(IconAnimation::iconSize, IconAnimation::iconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    const int flap = frame == IconAnimation::Frame::First ? -5 : 5;
    if (creature == IconAnimation::Creature::Crow) {
        painter.setBrush(QColor(40, 40, 48));
        painter.drawPolygon(QPolygon({{12, 16}, {20, 16}, {18, 16 + 2 * flap}}));
        painter.drawEllipse(QRect(6, 12, 20, 9));
        painter.drawEllipse(QRect(3, 10, 8, 7));
        painter.setBrush(QColor(230, 180, 40));
        painter.drawPolygon(QPolygon({{0, 13}, {4, 12}, {4, 15}}));
    } else {
        painter.setBrush(QColor(255, 150, 40));
        painter.drawPolygon(QPolygon({{22, 16}, {30, 16 + flap}, {30, 16 - flap / 2}}));
        painter.drawEllipse(QRect(3, 9, 22, 14));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(7, 13, 3, 3));
    }
    return pixmap;
}

} // namespace

// Each icon file is read once, all of them at the first START: the
// creature changes at the end of every uplift and subsidence, in their last
// tick, which should not wait for a file to be read and decoded.
QPixmap MainWindow::creaturePicture(const QDir& dir, IconAnimation::Creature creature,
                                    IconAnimation::Frame frame) {
    const QString path = dir.filePath(toQString(IconAnimation::frameFile(creature, frame)));
    auto read = creatureFiles_.constFind(path);
    if (read == creatureFiles_.cend()) {
        const QPixmap file(path);
        read = creatureFiles_.insert(path, file.isNull() ? drawnCreature(creature, frame) : file);
    }
    return *read;
}

void MainWindow::readCreatureFiles(const QDir& dir) {
    for (const auto creature : {IconAnimation::Creature::Fish, IconAnimation::Creature::Crow})
        for (const IconAnimation::Frame frame : IconAnimation::frames)
            creaturePicture(dir, creature, frame);
}

MainWindow::MainWindow(Simulation& simulation, QWidget* parent)
    : QMainWindow(parent), simulation_(simulation) {
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Strativa"_s);
    useLightPalette(this);
    auto* client = new QWidget(this);
    client->setObjectName(u"client"_s);
    client->setAutoFillBackground(true);
    client->setMinimumSize(clientSize);
    setCentralWidget(client);
    buildControls(client);
    buildMenus();
    clock_.start();
    buildTimers();
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    move(initialPosition);
    sync();
}

void MainWindow::buildControls(QWidget* client) {
    picture_ = new PictureView(simulation_.lesson().surface(), client);
    picture_->setObjectName(u"Picture1"_s);
    picture_->move(0, 0);
    for (int i = 0; i < 2; ++i) {
        auto* image = new QLabel(picture_);
        image->setObjectName(frameName(IconAnimation::frames[i]));
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->resize(IconAnimation::iconSize, IconAnimation::iconSize);
        image->hide();
        images_[i] = image;
    }

    QWidget* previous = picture_;
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = new CommandButton(QString::fromUtf8(buttonEvent(i + 1).caption), client);
        button->setObjectName(buttonName(i + 1));
        button->setGeometry(QRect(QPoint(buttonLeft, buttonPitch * i), buttonSize));
        button->setFont(uiFont(buttonPointSizes[i]));
        connect(button, &QPushButton::clicked, this, [this, i] {
            focusPending_ = i;
            simulation_.press(i + 1);
            sync();
        });
        setTabOrder(previous, button);
        previous = button;
        buttons_[i] = button;
    }

    list_ = new QListWidget(client);
    list_->setObjectName(u"List1"_s);
    list_->setGeometry(496, 24, 137, 326);
    list_->setFont(uiFont(13.5));
    // A line that looked chosen would mean nothing: the list only shows.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    setTabOrder(previous, list_);

    auto* heading = borderedLabel(client, u"Label2"_s, QRect(496, 0, 137, 20), 12);
    heading->setText(u"過去のできごと"_s);
    heading->setBuddy(list_);
    list_->setAccessibleName(heading->text());
    explanation_ = borderedLabel(client, u"Label1"_s, QRect(8, 368, 625, 21), 13.5);
    markAsStatus(explanation_);
}

void MainWindow::buildMenus() {
    menuBar()->setFont(uiFont(10.5));
    auto addMenu = [this](const QString& name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->setFont(uiFont(10.5));
        useLightPalette(menu);
        return menu;
    };
    auto addItem = [this](QMenu* menu, const QString& name, const QString& caption, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* game = addMenu(u"game"_s, u"お勉強"_s);
    addItem(game, u"START"_s, u"ＳＴＡＲＴ"_s, [this] {
        focusPending_ = 0;
        simulation_.start();
        sync();
    });
    addItem(game, u"EXIT"_s, u"ＥＸＩＴ"_s, [this] { exitProgram(); });

    QMenu* help = addMenu(u"HELP"_s, u"説明"_s);
    addItem(help, u"YOUGO"_s, u"用語解説"_s, [this] { emit termsHelpChosen(); });
    addItem(help, u"SOUSA"_s, u"操作解説"_s, [this] { emit operationHelpChosen(); });
    addItem(help, u"VER"_s, u"バージョン情報"_s, [this] { emit versionChosen(); });

    QMenu* sound = addMenu(u"KOUKA"_s, u"効果音"_s);
    soundItem_ = addItem(sound, u"NARU"_s, u"効果音を鳴らす"_s, [this] {
        simulation_.toggleSound();
        sync();
    });
    soundItem_->setCheckable(true);

    // F10 opens the first menu at its first item, as on other desktops; the
    // menus keep their captions and items have no shortcuts.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, [this] {
        QAction* first = menuBar()->actions().constFirst();
        menuBar()->setActiveAction(first);
        first->menu()->setActiveAction(first->menu()->actions().constFirst());
    });
}

// The nine timers keep the control names and intervals, but only wake the
// core's clock: which ticks are due, and in which order, the clock decides.
void MainWindow::buildTimers() {
    for (int t = 1; t <= timerCount; ++t) {
        auto* timer = new QTimer(this);
        timer->setObjectName(timerName(TimerId(t)));
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(intervalMs(TimerId(t)));
        connect(timer, &QTimer::timeout, this, [this] {
            simulation_.advanceTo(nowMs());
            showChanges(simulation_.takeViewChanges());
        });
        timers_[t] = timer;
    }
}

double MainWindow::nowMs() const {
    return double(clock_.nsecsElapsed()) / 1e6;
}

// After an animation the focus is where the program put it (a button, or the
// picture while the buttons were greyed) unless the pupil moved it elsewhere
// meanwhile, to the list say: only then is it left where the pupil put it.
bool MainWindow::focusMayReturn(const QWidget* focused) const {
    return !animatedSincePress_ || !focused || focused == picture_ ||
           std::find(buttons_.begin(), buttons_.end(), focused) != buttons_.end();
}

void MainWindow::sync() {
    simulation_.followClock(nowMs());
    showChanges(simulation_.takeViewChanges());
}

void MainWindow::showChanges(const ViewChanges& changes) {
    const Lesson& lesson = simulation_.lesson();
    const bool enabled = changes.buttonsEnabled;
    if (changes.buttons) {
        // While the buttons are greyed the focus waits on the picture, which
        // shows none and reads the section to a screen reader; greying the
        // focused button would send it into the list and repaint that twice.
        if (!enabled &&
            std::find(buttons_.begin(), buttons_.end(), focusWidget()) != buttons_.end())
            picture_->setFocus();
        for (QPushButton* button : buttons_)
            button->setEnabled(enabled);
    }
    // The focus comes back to the button pressed, or to the first one after
    // START, once the buttons are back, unless the pupil has moved it.
    if (focusPending_ >= 0 && !enabled)
        animatedSincePress_ = true;
    if (focusPending_ >= 0 && enabled) {
        if (focusMayReturn(focusWidget()))
            buttons_[focusPending_]->setFocus();
        focusPending_ = -1;
        animatedSincePress_ = false;
    }
    // The core's texts are UTF-8: only what changed is turned into the
    // label's and the list's text.
    if (changes.explanation)
        setStatusText(explanation_, toQString(lesson.explanation()));
    if (changes.lines) {
        const std::vector<std::string>& lines = lesson.pastEvents().lines();
        while (list_->count() > changes.lineCount)
            delete list_->takeItem(list_->count() - 1);
        for (int i = changes.firstLine; i < changes.lineCount; ++i) {
            const QString line = toQString(lines[std::size_t(i)]);
            if (i < list_->count())
                list_->item(i)->setText(line);
            else
                list_->addItem(line);
        }
    }
    if (changes.soundOn)
        soundItem_->setChecked(changes.soundIsOn);
    picture_->repaintPart(changes.picture);
    if (changes.description)
        picture_->setAccessibleDescription(toQString(simulation_.view().description()));
    showCreature(changes);
    for (int t = 1; t <= timerCount; ++t) {
        if (changes.timer[std::size_t(t)] == TimerChange::Started)
            timers_[t]->start();
        else if (changes.timer[std::size_t(t)] == TimerChange::Stopped)
            timers_[t]->stop();
    }
    emit synced();
}

void MainWindow::showCreature(const ViewChanges& changes) {
    const IconAnimation& icons = simulation_.lesson().icons();
    if (changes.creatureFiles) {
        const QDir dir(toQString(simulation_.lesson().programDir()));
        const bool any = icons.creature() != IconAnimation::Creature::None;
        if (any && creatureFiles_.isEmpty())
            readCreatureFiles(dir);
        for (int i = 0; i < 2; ++i) {
            images_[i]->setPixmap(
                any ? creaturePicture(dir, icons.creature(), IconAnimation::frames[i]) : QPixmap());
            images_[i]->setAccessibleName(toQString(creatureName(icons.creature())));
        }
    }
    if (changes.creature) {
        for (int i = 0; i < 2; ++i) {
            images_[i]->move(1 + changes.creatureLeft, 1 + IconAnimation::top);
            images_[i]->setVisible(changes.framesShown[std::size_t(i)]);
        }
    }
}

void MainWindow::exitProgram() {
    ending_ = true;
    simulation_.exitProgram();
    QApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!ending_) {
        ending_ = true;
        simulation_.closeProgram();
        QApplication::exit(0);
    }
    event->accept();
}

} // namespace strativa
