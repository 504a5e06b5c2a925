// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generator.h"

#include "answers.h"
#include "history_replayer.h"
#include "parallel.h"

#include <random>
#include <vector>

namespace strativa::exercise {

namespace {

using enum EventCode;

// Events drawn one by one among those the level has and the lesson accepts
// now. Empty when the lesson ended or refused everything before the end.
std::optional<QList<EventCode>> drawCandidate(const Level& level, std::mt19937_64& random,
                                              HistoryReplayer& replayer) {
    const int span = level.mostEvents - level.fewestEvents + 1;
    const int count = level.fewestEvents + int(random() % quint64(span));
    QList<EventCode> events;
    replayer.play(events);
    while (events.size() < count) {
        QList<EventCode> choices;
        for (EventCode code : level.operations) {
            if ((events.isEmpty() || events.last() != code) && replayer.accepts(code))
                choices.append(code);
        }
        if (choices.isEmpty())
            return std::nullopt;
        events.append(choices[qsizetype(random() % quint64(choices.size()))]);
        if (!replayer.play(events).accepted())
            return std::nullopt;
    }
    return events;
}

} // namespace

std::optional<Level> levelOf(int number) {
    const QList<EventCode> five{Deposition, Uplift, Erosion, Subsidence, VolcanicAsh};
    const QList<EventCode> eight{Deposition, Uplift, Subsidence,  Erosion,
                                 Fault,      Fold,   VolcanicAsh, LavaIntrusion};
    switch (number) {
    case 1: return Level{1, five, 4, 6};
    case 2: return Level{2, eight, 6, 9};
    case 3: return Level{3, eight, 10, 14};
    default: return std::nullopt;
    }
}

GenerationReport& GenerationReport::operator+=(const GenerationReport& other) {
    candidates += other.candidates;
    for (std::size_t i = 0; i < rejected.size(); ++i)
        rejected[i] += other.rejected[i];
    return *this;
}

Generated generateExercise(int levelNumber, quint64 seed, const QString& programDir, int budget) {
    Generated generated;
    const std::optional<Level> level = levelOf(levelNumber);
    if (!level)
        return generated;
    std::mt19937_64 random(seed);
    HistoryReplayer replayer(programDir);
    while (generated.report.candidates < budget) {
        ++generated.report.candidates;
        const auto events = drawCandidate(*level, random, replayer);
        const Solvability check = events ? checkSolvability(replayer, *events) : Solvability{};
        const Rejection rejection = events ? check.rejection : Rejection::Refused;
        if (rejection != Rejection::None) {
            ++generated.report.rejected[std::size_t(rejection)];
            continue;
        }
        Exercise exercise;
        exercise.level = levelNumber;
        exercise.events = *events;
        exercise.swappable = swappablePairs(replayer, *events, check.replay.picture);
        exercise.seed = seed;
        generated.exercise = exercise;
        generated.target = check.replay.picture;
        break;
    }
    return generated;
}

QList<Generated> generateExercises(int level, const QList<quint64>& seeds,
                                   const QString& programDir, int threads, int budget) {
    std::vector<Generated> results(std::size_t(seeds.size()));
    forEachInParallel(int(seeds.size()), threads, [&](int i) {
        results[std::size_t(i)] = generateExercise(level, seeds[i], programDir, budget);
    });
    return QList<Generated>(results.begin(), results.end());
}

// splitmix64 of the class seed and the number, kept to 53 bits.
quint64 sheetSeed(quint64 classSeed, int number) {
    quint64 z = classSeed + quint64(number) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z >> 11;
}

// Draws are made in batches of what is still missing, side by side, and
// taken in the order of their numbers, so threads change nothing.
GeneratedClassSet generateClassSet(int level, quint64 classSeed, int count,
                                   const QString& programDir, int threads, int budget) {
    GeneratedClassSet result;
    result.set.level = level;
    result.set.seed = classSeed;
    const int drawLimit = 4 * count + 8;
    int drawn = 0;
    QList<QList<EventCode>> seen;
    while (result.set.sheets.size() < count && drawn < drawLimit) {
        QList<quint64> seeds;
        for (qsizetype i = result.set.sheets.size(); i < count && drawn < drawLimit; ++i)
            seeds.append(sheetSeed(classSeed, ++drawn));
        const QList<Generated> batch = generateExercises(level, seeds, programDir, threads, budget);
        for (const Generated& generated : batch) {
            result.report += generated.report;
            if (!generated.exercise || seen.contains(generated.exercise->events) ||
                result.set.sheets.size() == count)
                continue;
            seen.append(generated.exercise->events);
            Exercise sheet = *generated.exercise;
            sheet.number = int(result.set.sheets.size() + 1);
            result.set.sheets.append(sheet);
            result.targets.append(generated.target);
        }
    }
    result.complete = result.set.sheets.size() == count;
    return result;
}

} // namespace strativa::exercise
