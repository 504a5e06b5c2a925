// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look_back_window.h"

#include "light_palette.h"
#include "main_window.h"
#include "qt_bridge.h"
#include "simulation.h"
#include "surface.h"
#include "window_placement.h"

#include <QListWidget>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace strativa {

// Shows the picture of a past step in one window that is reused for every step looked at.
// connectLookBack creates it as a child of the main window; activating a list line then turns the
// row into a step number, loads that snapshot in the lesson's colours and hands it to showStep.
// The window keeps the image, so repainting needs neither the lesson nor the store.
LookBackWindow::LookBackWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"lookBackWindow"_s);
    useLightPalette(this);
    setFixedSize(Surface::size + 2, Surface::size + 2);
}

void LookBackWindow::showStep(const QString& listLine, const QImage& picture) {
    picture_ = picture;
    setWindowTitle(listLine.trimmed());
    update();
    show();
    raise();
}

void LookBackWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(1, 1, picture_);
}

void connectLookBack(MainWindow& window, Simulation& simulation) {
    auto* list = window.findChild<QListWidget*>(u"List1"_s);
    auto* lookBack = new LookBackWindow(&window);
    QObject::connect(list, &QListWidget::itemActivated, lookBack,
                     [list, lookBack, &window, &simulation](QListWidgetItem* item) {
                         Lesson& lesson = simulation.lesson();
                         // Rows count from 0 and steps from 1; a row of -1 gives step 0, which is
                         // refused below.
                         const int step = list->row(item) + 1;
                         const bool drawing = step == lesson.stepCount() && simulation.animating();
                         if (step < 1 || step > lesson.stepCount() || drawing)
                             return;
                         // Read before showStep makes the window visible; one already open stays
                         // where the pupil moved it.
                         const bool firstShow = !lookBack->isVisible();
                         lookBack->showStep(item->text(), toQImage(lesson.snapshots().load(
                                                              step, lesson.colours())));
                         if (firstShow)
                             placeBeside(*lookBack, window);
                     });
}

} // namespace strativa
