// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLabel;
class QString;
class QWidget;

namespace strativa {

// A painted picture that a screen reader announces as an image with the
// widget's accessible name and description, not as a bare frame or filler.
void markAsPicture(QWidget* widget);

// A label whose text is a status the pupil must hear when it changes (the
// explanation line, the exercise's verdict): a status bar whose name is its
// text, announced again with each new text.
void markAsStatus(QLabel* label);
// Sets the text of a status label and tells a screen reader it changed.
void setStatusText(QLabel* label, const QString& text);

} // namespace strativa
