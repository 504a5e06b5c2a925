// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QPushButton;

namespace strativa {

// Form2: the program's icon, name, platforms, version and authors. It is
// shown beside the main window without blocking it, and its OK button hides
// it again; the one box is made when first shown and reused every time.
class VersionBox final : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize clientSize{434, 193};
    static constexpr QPoint initialPosition{199, 204};

    explicit VersionBox(const QString& programDir, QWidget* parent = nullptr);

    // VER: shows the box, or brings the open one to the front.
    void showBox();

private:
    void buildControls();

    QString programDir_;
    QPushButton* ok_ = nullptr;
};

} // namespace strativa
