// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "surface.h"
#include "timers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace strativa {

class Clock;
class Lesson;

// What a shell shows of a timer: what the clock did with it since the
// latest look.
enum class TimerChange { None, Started, Stopped };

// What changed in what the pupil sees since the latest look, so that a shell
// redraws that alone. The first look reports everything.
struct ViewChanges {
    bool buttons = false;     // the nine buttons' enabled flag
    bool explanation = false; // Label1
    // List1: the lines from `firstLine` on are new or changed, and the list
    // has `lineCount` lines; lines beyond it are gone.
    bool lines = false;
    int firstLine = 0;
    int lineCount = 0;
    bool soundOn = false;       // the check of 効果音を鳴らす
    bool description = false;   // the picture in words
    bool creatureFiles = false; // a creature loaded: its frames' files and its name
    bool creature = false;      // moved, or a frame shown or hidden
    PixelBox picture;           // the part of the picture drawn on
    std::array<TimerChange, timerCount + 1> timer{};

    // What those parts show now, changed or not.
    bool buttonsEnabled = false;
    bool soundIsOn = false;
    bool started = false; // the description speaks of a section
    int creatureLeft = 0;
    std::array<bool, 2> framesShown{};

    // The above as ViewBit bits, for a shell that takes one number.
    int bits() const;
};

// Bits of ViewChanges::bits(): the parts changed, then what they show now.
enum ViewBit : int {
    ButtonsChanged = 1,
    ExplanationChanged = 2,
    LinesChanged = 4,
    SoundOnChanged = 8,
    DescriptionChanged = 16,
    CreatureFilesChanged = 32,
    CreatureChanged = 64,
    PictureChanged = 128,
    ButtonsEnabled = 256,
    SoundIsOn = 512,
    Started = 1024,
    FirstFrameShown = 2048,
    SecondFrameShown = 4096,
};

// Remembers what the shell was last told and compares the lesson with it.
class ViewState {
public:
    // Takes the surface's changed part, so that one shell looks at a lesson.
    ViewChanges take(Lesson& lesson, const Clock& clock);
    // The picture in words, as of the latest look (UTF-8).
    const std::string& description() const { return description_; }

private:
    // What the description says depends on these alone.
    struct Described {
        bool started = false;
        std::int16_t layers = -1;
        bool onLand = false;
        bool flat = false;
        EventCode lastEvent = EventCode::None;
        bool operator==(const Described&) const = default;
    };

    bool first_ = true;
    bool buttons_ = false;
    bool soundOn_ = false;
    std::string explanation_;
    std::vector<std::string> lines_;
    std::optional<Described> described_;
    std::string description_;
    unsigned creatureLoads_ = 0;
    int creatureLeft_ = 0;
    std::array<bool, 2> frames_{};
    std::array<bool, timerCount + 1> scheduled_{};
    std::array<unsigned, timerCount + 1> schedules_{};
};

} // namespace strativa
