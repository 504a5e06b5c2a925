// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace strativa {

// The fish or crow crossing the top of the picture. It lies above the picture
// and never touches it; the window draws the frame files named here.
class IconAnimation {
public:
    enum class Creature { None, Fish, Crow };

    static constexpr qint16 startLeft = 352;
    static constexpr qint16 top = 16;
    static constexpr qint16 step = 10;
    static constexpr qint16 wrapBelow = -32;
    static constexpr int iconSize = 32;

    void tick();
    void hide();
    void showFirstFrame() { image1Visible_ = true; }
    void load(Creature creature) {
        creature_ = creature;
        ++loads_;
    }

    qint16 left() const { return left_; }
    bool image1Visible() const { return image1Visible_; }
    bool image2Visible() const { return image2Visible_; }
    Creature creature() const { return creature_; }
    // Counts the loads, so that the window reads the files again at each one.
    unsigned loads() const { return loads_; }
    // The icon file held by Image1 (frame 1) or Image2 (frame 2).
    QString frameFile(int frame) const { return frameFile(creature_, frame); }
    static QString frameFile(Creature creature, int frame);

private:
    qint16 left_ = startLeft;
    bool image1Visible_ = false;
    bool image2Visible_ = false;
    Creature creature_ = Creature::None;
    unsigned loads_ = 0;
};

} // namespace strativa
