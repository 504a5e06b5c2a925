// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_window.h"

#include "accessible_roles.h"
#include "exercise_texts.h"
#include "fonts.h"
#include "light_palette.h"
#include "qt_bridge.h"
#include "shown_text.h"
#include "surface.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {
// Shows one exercise: its title, the target picture, the event count, the status and, on request,
// the answer. What it shows is read from a flow it cannot change, and the pupil's choices go out
// as signals for the owner to act on. showExercise fills the window for a new exercise and ends
// the old one's answer; showComparison, which it also calls, renews only what changes while the
// lesson goes on. The target widget keeps its picture and the differing area itself, so it can
// repaint without the flow.
const QString exerciseTitle = toQString(exercise::exerciseWindowTitle());
// 「ちがうところがあります」 and 「せいかい！」 on the light grey: 5.3 : 1 and
// 5.4 : 1, above the 4.5 : 1 that text of this size needs.
constexpr QRgb differsColour = 0x900000;
// Neither colour has an alpha byte; QColor made from a QRgb ignores it and is opaque.
constexpr QRgb solvedColour = 0x005000;
} // namespace

// The target at one image pixel per pixel inside a one-pixel border (smaller
// where the screen is small), with a thin outline just outside the area that
// differs from the pupil's picture: white and black dashes, which show on
// every colour of the section.
class ExerciseWindow::TargetView final : public QWidget {
public:
    explicit TargetView(QWidget* parent) : QWidget(parent) {
        setScale(1);
        // Holds because the border and the picture together cover the widget; a gap between them
        // would show stale pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
        markAsPicture(this);
        setAccessibleName(toQString(exercise::targetPictureName()));
    }
    void setScale(double scale) {
        scale_ = scale;
        // The picture's side, rounded, plus one border pixel at either end. A side of 401 at scale
        // 0.5 would give 201 + 2 = 203.
        const int side = int(Surface::size * scale + 0.5) + 2;
        setFixedSize(side, side);
        update();
    }
    void setPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }
    void setDifference(const QRect& area) {
        difference_ = area;
        update();
    }
    const QRect& difference() const { return difference_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom lines just past the rectangle, so it is made
        // one smaller to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        // At scale 1 the pixels are copied as they are; smoothing is only for a changed size.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
        painter.drawImage(inside, picture_);
        if (!difference_.isEmpty()) {
            // right() and bottom() name the last pixel inside, so one is added before scaling and
            // taken off after. Left and top round down, and the far edges round to nearest: at
            // scale 0.5, columns 11 to 20 become 5 to 10.
            const QRect scaled(
                QPoint(int(difference_.left() * scale_), int(difference_.top() * scale_)),
                QPoint(int((difference_.right() + 1) * scale_ + 0.5) - 1,
                       int((difference_.bottom() + 1) * scale_ + 0.5) - 1));
            // Moved past the border, then widened by one to the left and top; on the other sides
            // the pen already falls one pixel outside. Columns 5 to 10 become 6 to 11 in the
            // widget, with lines at 5 and 12.
            const QRect outline = scaled.translated(1, 1).adjusted(-1, -1, 0, 0);
            painter.setPen(Qt::white);
            painter.drawRect(outline);
            // Drawn over the solid white line, which shows through between the dashes.
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(outline);
        }
    }

private:
    QImage picture_;
    QRect difference_;
    double scale_ = 1;
};

ExerciseWindow::ExerciseWindow(const exercise::ExerciseFlow& flow, QWidget* parent)
    : QWidget(parent, Qt::Window), flow_(flow) {
    setObjectName(u"exerciseWindow"_s);
    setWindowTitle(exerciseTitle);
    useLightPalette(this);
    auto* layout = new QVBoxLayout(this);
    // The window always takes the size its layout asks for, so it grows when the answer appears
    // and shrinks when it is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Labels line up in the order of these calls, which puts the answer below the buttons.
    auto label = [this, layout](const QString& name, double pointSize) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        // The title comes from the file: shown as it is, never as markup.
        l->setTextFormat(Qt::PlainText);
        l->setFont(uiFont(pointSize));
        layout->addWidget(l);
        return l;
    };
    heading_ = label(u"heading"_s, 12);
    target_ = new TargetView(this);
    target_->setObjectName(u"target"_s);
    layout->addWidget(target_);
    // A long title wraps within the window's width rather than widening it.
    heading_->setWordWrap(true);
    // Set only here because the target, whose width is needed, is made after the heading to stand
    // below it.
    heading_->setMaximumWidth(target_->width());
    count_ = label(u"eventCount"_s, 10.5);
    status_ = label(u"status"_s, 12);
    markAsStatus(status_);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [this, buttons](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(uiFont(10.5));
        buttons->addWidget(b);
        return b;
    };
    showAnswer_ = button(u"showAnswer"_s, u"こたえを見る"_s);
    saveAnswer_ = button(u"saveAnswer"_s, toQString(exercise::saveAnswerCaption()));
    buttons->addStretch();
    answer_ = label(u"answer"_s, 10.5);
    answer_->setWordWrap(true);
    for (QLabel* line : {heading_, count_, status_})
        line->setWordWrap(true);
    answer_->setFixedWidth(target_->width());
    answer_->hide();
    // A direct connection would pass the button's checked flag as confirmed.
    connect(showAnswer_, &QPushButton::clicked, this, [this] { revealAnswer(); });
    connect(saveAnswer_, &QPushButton::clicked, this, &ExerciseWindow::saveAnswerChosen);
}

void ExerciseWindow::showExercise() {
    heading_->setText(toQString(cutForShowing(flow_.title(), longestShownTitle)));
    target_->setPicture(toQImage(flow_.target()));
    target_->setAccessibleDescription(toQString(flow_.targetDescription()));
    showComparison();
    // The window is reused, so the answer to the previous exercise may still be showing and its
    // button greyed.
    answer_->hide();
    showAnswer_->setEnabled(true);
}

void ExerciseWindow::showComparison() {
    count_->setText(toQString(flow_.countText()));
    // Only the text colour is replaced in a copy of the label's palette; its other colours stay.
    QPalette colours = status_->palette();
    colours.setColor(QPalette::WindowText, QColor(flow_.differs() ? differsColour : solvedColour));
    status_->setPalette(colours);
    setStatusText(status_, toQString(flow_.statusText()));
    target_->setDifference(toQRect(flow_.difference()));
}

void ExerciseWindow::revealAnswer(bool confirmed) {
    if (!confirmed) {
        QMessageBox ask(QMessageBox::Question, exerciseTitle, toQString(exercise::revealQuestion()),
                        QMessageBox::Yes | QMessageBox::No, this);
        // Enter alone then answers No, so a stray key does not give the answer away.
        ask.setDefaultButton(QMessageBox::No);
        useLightPalette(&ask);
        if (ask.exec() != QMessageBox::Yes)
            return;
    }
    answer_->setText(toQString(flow_.answerText()));
    answer_->show();
    // The button works once per exercise, until showExercise enables it again.
    showAnswer_->setEnabled(false);
    emit answerRevealed();
}

// The lines under a smaller target wrap rather than widen the window.
void ExerciseWindow::setPictureScale(double scale) {
    // The scale comes first, as the lines below take their width from the resized target.
    target_->setScale(scale);
    answer_->setFixedWidth(target_->width());
    for (QLabel* line : {heading_, count_, status_})
        line->setMaximumWidth(target_->width());
}

bool ExerciseWindow::askToClose() {
    QMessageBox ask(QMessageBox::Question, exerciseTitle, toQString(exercise::closeQuestion()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(u"closeQuestion"_s);
    ask.setDefaultButton(QMessageBox::No);
    useLightPalette(&ask);
    // Anything but Yes, Escape included, keeps the exercise open.
    if (ask.exec() != QMessageBox::Yes)
        return false;
    // closeEvent runs within this call, so closed has been emitted before true is returned.
    close();
    return true;
}

void ExerciseWindow::keyPressEvent(QKeyEvent* event) {
    // Only Escape without a modifier asks; other keys keep their usual handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        askToClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExerciseWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Also reached by the window frame's own close button, which asks no question. The window is
    // still visible when the signal goes out.
    emit closed();
}

} // namespace strativa
