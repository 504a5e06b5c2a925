// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_name_box.h"

#include "answer_file.h"
#include "exercise_texts.h"
#include "fonts.h"
#include "light_palette.h"
#include "qt_bridge.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace strativa {

// Asks for a name before an answer is saved, starting from the name passed in. Both buttons close
// the dialog through accept or reject, so the result code tells the caller which was pressed.
// name() reads the edit field as it stands, untrimmed and possibly empty, and works until the
// dialog is destroyed.
AnswerNameBox::AnswerNameBox(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(u"answerNameBox"_s);
    setWindowTitle(toQString(exercise::saveAnswerTitle()));
    useLightPalette(this);
    setFont(uiFont(10.5));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(toQString(exercise::pupilNamePrompt()), this);
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);
    name_ = new QLineEdit(name, this);
    name_->setObjectName(u"pupilName"_s);
    // Cuts a longer starting name down to the limit, as well as limiting later typing.
    name_->setMaxLength(int(exercise::largestAttemptName));
    // Only the prompt's first line becomes the spoken name.
    name_->setAccessibleName(prompt->text().section(u'\n', 0, 0));
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(u'あ') * 16);
    prompt->setBuddy(name_);
    layout->addWidget(name_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(u"ほぞん…"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"save"_s);
    save->setDefault(true);
    buttons->addButton(u"やめる"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancel"_s);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Typing at once replaces the old name; truncation by the length limit would have cleared a
    // selection made earlier.
    name_->selectAll();
}

QString AnswerNameBox::name() const {
    return name_->text();
}

} // namespace strativa
