// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look_back_window.h"

#include "accessible_roles.h"
#include "exercise_flow.h"
#include "light_palette.h"
#include "main_window.h"
#include "qt_bridge.h"
#include "section_description.h"
#include "simulation.h"
#include "surface.h"
#include "window_placement.h"

#include <QListWidget>
#include <QPainter>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace strativa {

// The step's picture inside a one-pixel border, at the window's scale; a
// screen reader hears it as Picture1 is heard.
class LookBackWindow::StepPicture final : public QWidget {
public:
    explicit StepPicture(LookBackWindow* window) : QWidget(window), window_(window) {
        setObjectName(u"picture"_s);
        // The border and the picture together cover the whole widget, so Qt need not clear the
        // background before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        markAsPicture(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle given;
        // without the -1 they would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // At scale 1 the width is exactly Surface::size + 2 and the picture needs no smoothing; at
        // other sizes it is resampled.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, width() != Surface::size + 2);
        painter.drawImage(rect().adjusted(1, 1, -1, -1), window_->picture_);
    }

private:
    LookBackWindow* window_;
};

LookBackWindow::LookBackWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"lookBackWindow"_s);
    useLightPalette(this);
    view_ = new StepPicture(this);
    // Only after view_ is made, since this sets the view's geometry.
    setPictureScale(1);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void LookBackWindow::setPictureScale(double scale) {
    // Rounded to the nearest pixel, plus the border on both sides: a scaled size of 240.6 gives
    // 241 + 2 = 243.
    const int side = int(Surface::size * scale + 0.5) + 2;
    view_->setGeometry(0, 0, side, side);
    setFixedSize(side, side);
}

void LookBackWindow::showStep(const QString& listLine, const QImage& picture,
                              const QString& description) {
    picture_ = picture;
    const QString title = listLine.trimmed();
    setWindowTitle(title);
    view_->setAccessibleName(u"地層の断面（%1）"_s.arg(title));
    view_->setAccessibleDescription(description);
    // An already visible window is not repainted by show(), so a new step's picture needs this.
    view_->update();
    show();
    raise();
}

// The window must have built List1 by now, and the simulation must outlive the connection, which
// holds it by reference.
void connectLookBack(MainWindow& window, Simulation& simulation) {
    auto* list = window.findChild<QListWidget*>(u"List1"_s);
    auto* lookBack = new LookBackWindow(&window);
    QObject::connect(list, &QListWidget::itemActivated, lookBack,
                     [list, lookBack, &window, &simulation](QListWidgetItem* item) {
                         // Rows count from 0 and steps from 1: the top line is step 1.
                         const int step = list->row(item) + 1;
                         const auto picture = exercise::lookBackPicture(simulation, step);
                         if (!picture)
                             return;
                         // Asked before showStep makes the window visible; while it stays open,
                         // further steps leave it where the pupil moved it.
                         const bool firstShow = !lookBack->isVisible();
                         lookBack->showStep(
                             item->text(), toQImage(*picture),
                             toQString(describeStep(simulation.lesson(), step, *picture)));
                         if (firstShow)
                             placeBeside(*lookBack, window);
                     });
}

} // namespace strativa
