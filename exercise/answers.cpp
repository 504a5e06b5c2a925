// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answers.h"

#include <algorithm>
#include <cstring>

namespace strativa::exercise {

bool sameSection(const QImage& target, int targetEvents, const QImage& picture, int events) {
    return events == targetEvents && differingArea(target, picture).isEmpty();
}

bool answerIsRight(HistoryReplayer& replayer, const QList<EventCode>& target,
                   const QImage& targetPicture, const QList<EventCode>& answer) {
    if (answer.size() != target.size())
        return false;
    const Replay replay = replayer.play(answer);
    return replay.accepted() &&
           sameSection(targetPicture, int(target.size()), replay.picture, int(answer.size()));
}

namespace {
QImage asRgb32(const QImage& picture) {
    return picture.format() == QImage::Format_RGB32 ? picture
                                                    : picture.convertToFormat(QImage::Format_RGB32);
}
} // namespace

QRect differingArea(const QImage& first, const QImage& second) {
    if (first.size() != second.size())
        return first.rect().united(second.rect());
    const QImage a = asRgb32(first);
    const QImage b = asRgb32(second);
    const auto rowBytes = std::size_t(a.width()) * sizeof(QRgb);
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(rowA, rowB, rowBytes) == 0)
            continue;
        int left = 0;
        while (rowA[left] == rowB[left])
            ++left;
        int right = a.width() - 1;
        while (rowA[right] == rowB[right])
            --right;
        area |= QRect(left, y, right - left + 1, 1);
    }
    return area;
}

// Walked from the end, so that each variant shares all but the last few
// steps with the one before.
QList<int> swappablePairs(HistoryReplayer& replayer, const QList<EventCode>& events,
                          const QImage& finalPicture) {
    QList<int> pairs;
    for (qsizetype i = events.size() - 2; i >= 0; --i) {
        if (events[i] == events[i + 1])
            continue;
        QList<EventCode> swapped = events;
        swapped.swapItemsAt(i, i + 1);
        const Replay replay = replayer.play(swapped);
        if (replay.accepted() && differingArea(replay.picture, finalPicture).isEmpty())
            pairs.prepend(int(i));
    }
    return pairs;
}

} // namespace strativa::exercise
