// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random_history.h"
#include "qt_bridge.h"

#include "generator.h"
#include "headless_lesson.h"

#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <random>

namespace strativa::sheet {

namespace {

using exercise::Events;

// Draws a random history of a wanted length from a seed. Each try plays a fresh headless lesson,
// picking every event among those that both the lesson and keepsEveryEventVisible allow, and
// finally checks that the laid colours still show in the picture. A failed try is dropped whole
// and the next one starts over, up to this many times.
constexpr int attemptLimit = 5000;

// Whether, since the latest `partner` in `past`, one of `separators` came.
// True when there is no partner at all.
bool separatedSince(const Events& past, EventCode partner,
                    std::initializer_list<EventCode> separators) {
    const auto last = std::find(past.rbegin(), past.rend(), partner);
    if (last == past.rend())
        return true;
    return std::any_of(past.rbegin(), last, [&](EventCode code) {
        return std::find(separators.begin(), separators.end(), code) != separators.end();
    });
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

// A drawn history played in a lesson of its own, which gives the sheet its
// steps; empty when a laid layer was worn away after all.
std::optional<RandomHistory> playedInFull(const Events& events, const QString& programDir) {
    HeadlessLesson headless(toUtf8(programDir), HeadlessLesson::Snapshots::InMemory);
    Simulation& simulation = headless.simulation();
    const Lesson& lesson = headless.lesson();
    QList<Step> steps{finishedStep(lesson, EventCode::Deposition, toQString(lesson.explanation()))};
    QList<QRgb> mustShow;
    for (EventCode code : events) {
        const int layersBefore = lesson.state().layerCount;
        const QRgb ashBefore = lesson.colours().ash();
        if (!headless.perform(code).empty())
            return std::nullopt;
        mustShow.append(laidColours(code, lesson, layersBefore, ashBefore));
        steps.append(
            finishedStep(lesson, code, toQString(simulation.operation(code).explanation())));
    }
    if (!allShown(mustShow, toQImage(lesson.surface().image())))
        return std::nullopt;
    return RandomHistory{QList<EventCode>(events.begin(), events.end()), steps};
}

} // namespace

bool keepsEveryEventVisible(const Events& past, EventCode next) {
    using enum EventCode;
    switch (next) {
    case Uplift: return separatedSince(past, Subsidence, {Deposition});
    case Subsidence: return separatedSince(past, Uplift, {Erosion});
    case Erosion: return separatedSince(past, Erosion, {Deposition});
    case Fault: return separatedSince(past, Fault, {Deposition, Erosion, VolcanicAsh, Fold});
    case Fold: return separatedSince(past, Fold, {Deposition, Erosion, VolcanicAsh, Fault});
    case LavaIntrusion: return separatedSince(past, LavaIntrusion, {Fault, Fold});
    case Deposition:
    case VolcanicAsh:
    case None: break;
    }
    return true;
}

// Each try draws from the same sequence, so the same seed gives the same
// history; a try whose lesson ends early or leaves nothing to draw, or whose
// picture lost a layer, gives way to the next.
std::optional<RandomHistory> randomHistory(int count, quint64 seed, const QString& programDir) {
    if (count < 1 || count > maxRandomEvents)
        return std::nullopt;
    Events everyOperation;
    for (int c = 1; c <= operationCount; ++c)
        everyOperation.push_back(EventCode(c));
    std::mt19937_64 random(seed);
    exercise::HistoryReplayer replayer(toUtf8(programDir));
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        const auto events = exercise::drawEvents(std::size_t(count), everyOperation,
                                                 keepsEveryEventVisible, random, replayer);
        if (!events)
            continue;
        if (auto history = playedInFull(*events, programDir))
            return history;
    }
    return std::nullopt;
}

} // namespace strativa::sheet
