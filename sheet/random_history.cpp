// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random_history.h"
#include "qt_bridge.h"

#include "headless_lesson.h"

#include <QSet>

#include <initializer_list>
#include <random>

namespace strativa::sheet {

namespace {

// Draws a random history of a wanted length from a seed. Each try plays a fresh headless lesson,
// picking every event among those that both the lesson and keepsEveryEventVisible allow, and
// finally checks that the laid colours still show in the picture. A failed try is dropped whole
// and the next one starts over, up to this many times.
constexpr int attemptLimit = 5000;

// Whether, since the latest `partner` in `past`, one of `separators` came.
// True when there is no partner at all.
bool separatedSince(const QList<EventCode>& past, EventCode partner,
                    std::initializer_list<EventCode> separators) {
    // Only what follows the latest partner counts. After Subsidence, Fault an Uplift finds no
    // Deposition and is turned down; after Subsidence, Deposition, Fault it is allowed.
    const qsizetype last = past.lastIndexOf(partner);
    if (last < 0)
        return true;
    for (qsizetype i = last + 1; i < past.size(); ++i) {
        for (EventCode separator : separators) {
            if (past[i] == separator)
                return true;
        }
    }
    return false;
}

// The colours a deposition or an ash fall lays, read from the lesson before
// and after the event.
QList<QRgb> laidColours(EventCode code, const Lesson& after, int layersBefore, QRgb ashBefore) {
    QList<QRgb> colours;
    if (code == EventCode::VolcanicAsh)
        colours.append(ashBefore);
    if (code == EventCode::Deposition) {
        // If the count rose from 3 to 5, layers 4 and 5 were laid.
        for (int k = layersBefore + 1; k <= after.state().layerCount; ++k)
            colours.append(after.colours().layer(k));
    }
    return colours;
}

// The cast needs a picture of 32 bits a pixel. Alpha is forced to opaque, so the colours asked for
// must be opaque to be found.
bool allShown(const QList<QRgb>& colours, const QImage& picture) {
    QSet<QRgb> present;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            present.insert(line[x] | 0xff000000u);
    }
    for (QRgb colour : colours) {
        if (!present.contains(colour))
            return false;
    }
    return true;
}

// One try: events drawn one by one among those the lesson accepts and the
// visibility rules allow. Empty when the lesson ended early or a laid layer
// was worn away.
std::optional<RandomHistory> tryHistory(int count, std::mt19937_64& random,
                                        const QString& programDir) {
    HeadlessLesson headless(toUtf8(programDir), HeadlessLesson::Snapshots::InMemory);
    Simulation& simulation = headless.simulation();
    const Lesson& lesson = headless.lesson();
    QList<EventCode> events;
    // The starting state is a step of its own, so there is one step more than there are events.
    QList<Step> steps{finishedStep(lesson, EventCode::Deposition, toQString(lesson.explanation()))};
    QList<QRgb> mustShow;
    while (events.size() < count) {
        if (!lesson.buttonsEnabled())
            return std::nullopt; // the lesson ended before the history was complete
        QList<EventCode> candidates;
        for (int c = 1; c <= operationCount; ++c) {
            const auto code = EventCode(c);
            if (simulation.operation(code).refusal(lesson).empty() &&
                keepsEveryEventVisible(events, code))
                candidates.append(code);
        }
        if (candidates.isEmpty())
            return std::nullopt;
        // The generator's sequence is fixed by the standard, but that of the library's
        // distributions is not; a plain remainder picks alike everywhere. Drawing 7 with 3
        // candidates takes index 1.
        const EventCode code = candidates[qsizetype(random() % quint64(candidates.size()))];
        // Both values must be read before perform, as `lesson` refers to the live lesson that it
        // changes.
        const int layersBefore = lesson.state().layerCount;
        const QRgb ashBefore = lesson.colours().ash();
        if (!headless.perform(code).empty())
            return std::nullopt;
        mustShow.append(laidColours(code, lesson, layersBefore, ashBefore));
        events.append(code);
        steps.append(
            finishedStep(lesson, code, toQString(simulation.operation(code).explanation())));
    }
    if (!allShown(mustShow, toQImage(lesson.surface().image())))
        return std::nullopt;
    return RandomHistory{events, steps};
}

} // namespace

bool keepsEveryEventVisible(const QList<EventCode>& past, EventCode next) {
    using enum EventCode;
    switch (next) {
    case Uplift: return separatedSince(past, Subsidence, {Deposition});
    case Subsidence: return separatedSince(past, Uplift, {Erosion});
    case Erosion: return separatedSince(past, Erosion, {Deposition});
    // A fold parts two faults and a fault parts two folds, but an uplift parts neither: Fault,
    // Fold, Fault passes, Fault, Uplift, Fault does not.
    case Fault: return separatedSince(past, Fault, {Deposition, Erosion, VolcanicAsh, Fold});
    case Fold: return separatedSince(past, Fold, {Deposition, Erosion, VolcanicAsh, Fault});
    case LavaIntrusion: return separatedSince(past, LavaIntrusion, {Fault, Fold});
    case Deposition:
    case VolcanicAsh:
    case None: break;
    }
    return true;
}

std::optional<RandomHistory> randomHistory(int count, quint64 seed, const QString& programDir) {
    if (count < 1 || count > maxRandomEvents)
        return std::nullopt;
    // Seeded once, outside the loop. Seeding it for each attempt would repeat the same failing try
    // until the limit.
    std::mt19937_64 random(seed);
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        if (auto events = tryHistory(count, random, programDir))
            return events;
    }
    return std::nullopt;
}

} // namespace strativa::sheet
