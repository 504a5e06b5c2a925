// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace strativa {

// Form3: tells the pupil to press F1 for the help just chosen. F1 pressed
// while it is the active window hides it; the same press opens the help
// (HelpShell). A click on it hides it and asks for the help as F1 does; Esc
// only hides it. Other keys do nothing.
class HelpPrompt final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize clientSize{366, 74};
    static constexpr QPoint initialPosition{199, 268};

    explicit HelpPrompt(const QString& programDir, QWidget* parent = nullptr);

    // YOUGO and SOUSA: the caption names the help, then the prompt shows.
    void showWithCaption(const QString& caption);

signals:
    void helpClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace strativa
