// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLineEdit;

namespace strativa {

// 「こたえをほぞん」: the one thing asked of the pupil before the answer is
// saved, a name or 出席番号, which may be left empty.
class AnswerNameBox final : public QDialog {
    Q_OBJECT
public:
    explicit AnswerNameBox(const QString& name, QWidget* parent = nullptr);
    QString name() const;

private:
    QLineEdit* name_ = nullptr;
};

} // namespace strativa
