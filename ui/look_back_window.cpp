// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look_back_window.h"

#include "exercise_flow.h"
#include "light_palette.h"
#include "main_window.h"
#include "qt_bridge.h"
#include "window_placement.h"

#include <QListWidget>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace strativa {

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
                         const auto picture =
                             exercise::lookBackPicture(simulation, list->row(item) + 1);
                         if (!picture)
                             return;
                         const bool firstShow = !lookBack->isVisible();
                         lookBack->showStep(item->text(), toQImage(*picture));
                         if (firstShow)
                             placeBeside(*lookBack, window);
                     });
}

} // namespace strativa
