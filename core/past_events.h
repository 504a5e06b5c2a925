// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <string>
#include <vector>

namespace strativa {

// The list of past events the pupil sees; its line count is the lesson's
// step counter, so the two can never disagree. Lines are UTF-8.
class PastEvents {
public:
    static std::string formatLine(int step, EventCode code);

    int count() const { return int(lines_.size()); }
    const std::vector<std::string>& lines() const { return lines_; }

    void append(EventCode code) { lines_.push_back(formatLine(count() + 1, code)); }
    void removeLast() {
        if (!lines_.empty())
            lines_.pop_back();
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

} // namespace strativa
