// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"
#include "solvability.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace strativa::exercise {

// What a level draws from: its operations and how many events it has.
struct Level {
    int number = 0;
    Events operations;
    int fewestEvents = 0;
    int mostEvents = 0;
    // Indexed by event code: how often an exercise may have it, 0 for as
    // often as drawn.
    std::array<int, operationCount + 1> mostOf{};
};

inline constexpr int levelCount = 3;
// 1: 堆積, 隆起, 沈降, しん食, 火山灰, 3 or 4 events; 2: all eight, 5 or 6;
// 3: all eight, 7 or 8, with at most one fold and one fault (two of either
// stack into pictures a class cannot take apart). Empty for any other number.
std::optional<Level> levelOf(int number);

// Candidates tried and why those that failed were rejected.
struct GenerationReport {
    int candidates = 0;
    std::array<int, rejectionCount> rejected{}; // indexed by Rejection
    int rejectedFor(Rejection reason) const { return rejected[std::size_t(reason)]; }
    GenerationReport& operator+=(const GenerationReport& other);
};

struct Generated {
    std::optional<Exercise> exercise; // empty when the budget ran out first
    Picture target;                   // its final picture
    GenerationReport report;
};

inline constexpr int defaultBudget = 2000;

// Whether `next` may follow the events `past` in a drawn history.
using FollowRule = std::function<bool(const Events& past, EventCode next)>;

// `count` events drawn one by one from `operations`: each among those of them
// that `mayFollow` lets follow the events before it and the lesson accepts at
// that point, taken in the order of `operations` and chosen with one number
// from `random`. Empty when a draw finds nothing left to choose (the lesson
// ended, or everything is refused or ruled out), having taken no number for
// it. The draws are played on `replayer`.
std::optional<Events> drawEvents(std::size_t count, const Events& operations,
                                 const FollowRule& mayFollow, std::mt19937_64& random,
                                 HistoryReplayer& replayer);

// An exercise of the level drawn from `seed`: candidates are drawn one after
// another from a generator seeded with it, each event among those the lesson
// accepts at that point (never the same event twice in a row, which the
// picture could not tell from one, nor more of one than the level allows),
// until one keeps every solvability rule or `budget` candidates have failed.
// The same seed always gives the same exercise, its right orders included.
// It runs on the caller's thread alone.
Generated generateExercise(int level, std::uint64_t seed, const std::string& programDir,
                           int budget = defaultBudget);

// One exercise per seed, generated side by side on `threads` threads (0: as
// many as the machine has, which is one in a build without threads; 1: on
// the caller's thread, starting none), in the order of the seeds.
std::vector<Generated> generateExercises(int level, const std::vector<std::uint64_t>& seeds,
                                         const std::string& programDir, int threads = 0,
                                         int budget = defaultBudget);

// The seed of the `number`th draw (from 1) of a class set drawn from
// `classSeed`: spread out, and below 2^53 so that JSON keeps it exactly.
std::uint64_t sheetSeed(std::uint64_t classSeed, int number);

struct GeneratedClassSet {
    ClassSet set;                 // the sheets numbered from 1, each with its seed
    std::vector<Picture> targets; // the final picture of each sheet
    GenerationReport report;
    bool complete = false; // as many sheets as asked for
};

// `count` different exercises of the level: draw k uses sheetSeed(classSeed,
// k); a draw that repeats an earlier sheet's events, or finds none within
// the budget, is passed over for the next. When 4 × count + 8 draws find
// fewer (level 1 has 28 exercises in all), the sheets found are dealt again
// in turn for the rest, each under a number of its own. The same arguments give the same
// set on any number of threads (as for generateExercises).
GeneratedClassSet generateClassSet(int level, std::uint64_t classSeed, int count,
                                   const std::string& programDir, int threads = 0,
                                   int budget = defaultBudget);

} // namespace strativa::exercise
