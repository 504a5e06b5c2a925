// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_window.h"

#include "exercise_texts.h"
#include "fonts.h"
#include "light_palette.h"
#include "qt_bridge.h"
#include "shown_text.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {
const QString exerciseTitle = toQString(exercise::exerciseWindowTitle());
} // namespace

// The target at one image pixel per pixel inside a one-pixel border, with a
// thin outline just outside the area that differs from the pupil's picture:
// white and black dashes, which show on every colour of the section.
class ExerciseWindow::TargetView final : public QWidget {
public:
    explicit TargetView(QWidget* parent) : QWidget(parent) {
        setFixedSize(359, 359);
        setAttribute(Qt::WA_OpaquePaintEvent);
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
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawImage(1, 1, picture_);
        if (!difference_.isEmpty()) {
            const QRect outline = difference_.translated(1, 1).adjusted(-1, -1, 0, 0);
            painter.setPen(Qt::white);
            painter.drawRect(outline);
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(outline);
        }
    }

private:
    QImage picture_;
    QRect difference_;
};

ExerciseWindow::ExerciseWindow(const exercise::ExerciseFlow& flow, QWidget* parent)
    : QWidget(parent, Qt::Window), flow_(flow) {
    setObjectName(u"exerciseWindow"_s);
    setWindowTitle(exerciseTitle);
    useLightPalette(this);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
    heading_->setMaximumWidth(target_->width());
    count_ = label(u"eventCount"_s, 10.5);
    status_ = label(u"status"_s, 12);
    showAnswer_ = new QPushButton(u"こたえを見る"_s, this);
    showAnswer_->setObjectName(u"showAnswer"_s);
    showAnswer_->setFont(uiFont(10.5));
    layout->addWidget(showAnswer_, 0, Qt::AlignLeft);
    answer_ = label(u"answer"_s, 10.5);
    answer_->setWordWrap(true);
    answer_->setFixedWidth(target_->width());
    answer_->hide();
    connect(showAnswer_, &QPushButton::clicked, this, [this] { revealAnswer(); });
}

void ExerciseWindow::showExercise() {
    heading_->setText(toQString(cutForShowing(flow_.title(), longestShownTitle)));
    target_->setPicture(toQImage(flow_.target()));
    showComparison();
    answer_->hide();
    showAnswer_->setEnabled(true);
}

void ExerciseWindow::showComparison() {
    count_->setText(toQString(flow_.countText()));
    status_->setText(toQString(flow_.statusText()));
    status_->setStyleSheet(flow_.differs() ? u"color: #c00000;"_s : u"color: #006000;"_s);
    target_->setDifference(toQRect(flow_.difference()));
}

void ExerciseWindow::revealAnswer(bool confirmed) {
    if (!confirmed) {
        QMessageBox ask(QMessageBox::Question, exerciseTitle, toQString(exercise::revealQuestion()),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setDefaultButton(QMessageBox::No);
        useLightPalette(&ask);
        if (ask.exec() != QMessageBox::Yes)
            return;
    }
    answer_->setText(toQString(flow_.answerText()));
    answer_->show();
    showAnswer_->setEnabled(false);
}

void ExerciseWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace strativa
