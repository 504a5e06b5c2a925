// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <QStringList>

namespace strativa {

// The list of past events the pupil sees; its line count is the lesson's
// step counter, so the two can never disagree.
class PastEvents {
public:
    static QString formatLine(int step, EventCode code);

    int count() const { return int(lines_.size()); }
    const QStringList& lines() const { return lines_; }

    void append(EventCode code) { lines_.append(formatLine(count() + 1, code)); }
    void removeLast() {
        if (!lines_.isEmpty())
            lines_.removeLast();
    }
    void clear() { lines_.clear(); }

private:
    QStringList lines_;
};

} // namespace strativa
