// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generator.h"

#include "answers.h"
#include "history_replayer.h"
#include "parallel.h"

#include <algorithm>
#include <random>
#include <vector>

namespace strativa::exercise {

namespace {

using enum EventCode;

// The event a level never draws twice in a row: the picture could not tell
// two of them from one.
bool differsFromTheLast(const Events& past, EventCode next) {
    return past.empty() || past.back() != next;
}

// Events drawn one by one among those the level has and the lesson accepts
// now. Empty when the lesson ended or refused everything before the end.
std::optional<Events> drawCandidate(const Level& level, std::mt19937_64& random,
                                    HistoryReplayer& replayer) {
    const int span = level.mostEvents - level.fewestEvents + 1;
    const auto count = std::size_t(level.fewestEvents + int(random() % std::uint64_t(span)));
    // A level may also hold an event to a number of times in all.
    const FollowRule mayFollow = [&level](const Events& past, EventCode next) {
        const int most = level.mostOf[std::size_t(next)];
        return differsFromTheLast(past, next) &&
               (most == 0 || std::count(past.begin(), past.end(), next) < most);
    };
    return drawEvents(count, level.operations, mayFollow, random, replayer);
}

} // namespace

std::optional<Events> drawEvents(std::size_t count, const Events& operations,
                                 const FollowRule& mayFollow, std::mt19937_64& random,
                                 HistoryReplayer& replayer) {
    Events events;
    replayer.play(events);
    while (events.size() < count) {
        Events choices;
        for (EventCode code : operations) {
            if (mayFollow(events, code) && replayer.accepts(code))
                choices.push_back(code);
        }
        if (choices.empty())
            return std::nullopt;
        events.push_back(choices[std::size_t(random() % std::uint64_t(choices.size()))]);
        if (!replayer.play(events).accepted())
            return std::nullopt;
    }
    return events;
}

std::optional<Level> levelOf(int number) {
    const Events five{Deposition, Uplift, Erosion, Subsidence, VolcanicAsh};
    const Events eight{Deposition, Uplift, Subsidence,  Erosion,
                       Fault,      Fold,   VolcanicAsh, LavaIntrusion};
    switch (number) {
    case 1: return Level{1, five, 3, 4, {}};
    case 2: return Level{2, eight, 5, 6, {}};
    case 3: {
        Level level{3, eight, 7, 8, {}};
        level.mostOf[std::size_t(Fault)] = 1;
        level.mostOf[std::size_t(Fold)] = 1;
        return level;
    }
    default: return std::nullopt;
    }
}

GenerationReport& GenerationReport::operator+=(const GenerationReport& other) {
    candidates += other.candidates;
    for (std::size_t i = 0; i < rejected.size(); ++i)
        rejected[i] += other.rejected[i];
    return *this;
}

Generated generateExercise(int levelNumber, std::uint64_t seed, const std::string& programDir,
                           int budget) {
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
        exercise.answers = check.answers;
        exercise.swappable = swappablePairsAmong(exercise.events, exercise.answers);
        exercise.seed = seed;
        generated.exercise = exercise;
        generated.target = check.replay.picture;
        break;
    }
    return generated;
}

std::vector<Generated> generateExercises(int level, const std::vector<std::uint64_t>& seeds,
                                         const std::string& programDir, int threads, int budget) {
    std::vector<Generated> results(seeds.size());
    // Each job writes only its own slot of a vector already at full size, and generateExercise()
    // makes its own replayer and generator, so no lock is needed and the order of finishing does
    // not show.
    forEachInParallel(int(seeds.size()), threads, [&](int i) {
        const auto at = std::size_t(i);
        results[at] = generateExercise(level, seeds[at], programDir, budget);
    });
    return results;
}

// splitmix64 of the class seed and the number, kept to 53 bits.
std::uint64_t sheetSeed(std::uint64_t classSeed, int number) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on.
    std::uint64_t z = classSeed + std::uint64_t(number) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // Dropping 11 of the 64 bits leaves 53.
    return z >> 11;
}

// Draws are made in batches of what is still missing, side by side, and
// taken in the order of their numbers, so threads change nothing.
GeneratedClassSet generateClassSet(int level, std::uint64_t classSeed, int count,
                                   const std::string& programDir, int threads, int budget) {
    GeneratedClassSet result;
    result.set.level = level;
    result.set.seed = classSeed;
    const int drawLimit = 4 * count + 8;
    int drawn = 0;
    std::vector<Events> seen;
    const auto wanted = std::size_t(std::max(count, 0));
    while (result.set.sheets.size() < wanted && drawn < drawLimit) {
        std::vector<std::uint64_t> seeds;
        for (std::size_t i = result.set.sheets.size(); i < wanted && drawn < drawLimit; ++i)
            seeds.push_back(sheetSeed(classSeed, ++drawn));
        const std::vector<Generated> batch =
            generateExercises(level, seeds, programDir, threads, budget);
        for (const Generated& generated : batch) {
            result.report += generated.report;
            if (!generated.exercise ||
                std::find(seen.begin(), seen.end(), generated.exercise->events) != seen.end() ||
                result.set.sheets.size() == wanted)
                continue;
            seen.push_back(generated.exercise->events);
            Exercise sheet = *generated.exercise;
            sheet.number = int(result.set.sheets.size() + 1);
            result.set.sheets.push_back(sheet);
            result.targets.push_back(generated.target);
        }
    }
    // Level 1 has fewer different exercises than a large class has pupils:
    // once the draws find no new one, the sheets found are dealt again in
    // turn, so that neighbouring numbers still differ.
    const std::size_t different = result.set.sheets.size();
    for (std::size_t i = different; i < wanted && different >= 2; ++i) {
        Exercise sheet = result.set.sheets[i % different];
        sheet.number = int(i + 1);
        result.set.sheets.push_back(sheet);
        result.targets.push_back(result.targets[i % different]);
    }
    result.complete = int(result.set.sheets.size()) == count;
    return result;
}

} // namespace strativa::exercise
