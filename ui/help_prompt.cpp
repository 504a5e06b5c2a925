// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_prompt.h"

#include "fonts.h"
#include "light_palette.h"
#include "program_icon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace strativa {

HelpPrompt::HelpPrompt(const QString& programDir, QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(u"Form3"_s);
    useLightPalette(this);
    setWindowIcon(programIcon(programDir));
    setFixedSize(clientSize);
    move(initialPosition);
    // The whole prompt is a button for whoever clicks rather than press F1.
    setCursor(Qt::PointingHandCursor);

    auto* label = new QLabel(u"［ｆ・１］を押して下さい。"_s, this);
    label->setObjectName(u"Label1"_s);
    label->setFont(uiFont(18));
    label->setGeometry(16, 24, 326, 24);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void HelpPrompt::showWithCaption(const QString& caption) {
    setWindowTitle(caption);
    show();
    // show() does nothing for a prompt already visible, perhaps behind another window; it needs
    // the focus to receive F1.
    raise();
    activateWindow();
}

// The modifiers are not looked at: Shift+F1 and Ctrl+F1 hide the prompt too.
void HelpPrompt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 ||
        (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpPrompt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    hide();
    emit helpClicked();
}

} // namespace strativa
