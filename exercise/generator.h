// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"
#include "solvability.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace strativa::exercise {

// What a level draws from: its operations and how many events it has.
struct Level {
    int number = 0;
    QList<EventCode> operations;
    int fewestEvents = 0;
    int mostEvents = 0;
};

inline constexpr int levelCount = 3;
// 1: 堆積, 隆起, しん食, 沈降, 火山灰, 4 to 6 events; 2: all eight, 6 to 9;
// 3: all eight, 10 to 14. Empty for any other number.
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
    QImage target;                    // its final picture
    GenerationReport report;
};

inline constexpr int defaultBudget = 2000;

// An exercise of the level drawn from `seed`: candidates are drawn one after
// another from a generator seeded with it, each event among those the lesson
// accepts at that point (never the same event twice in a row, which the
// picture could not tell from one), until one keeps all three solvability
// rules or `budget` candidates have failed. The same seed always gives the
// same exercise, swappable pairs included.
Generated generateExercise(int level, quint64 seed, const QString& programDir,
                           int budget = defaultBudget);

// One exercise per seed, generated side by side on `threads` threads (0: as
// many as the machine has), in the order of the seeds.
QList<Generated> generateExercises(int level, const QList<quint64>& seeds,
                                   const QString& programDir, int threads = 0,
                                   int budget = defaultBudget);

// The seed of sheet `number` (from 1) of a class set drawn from `classSeed`:
// spread out, and below 2^53 so that JSON keeps it exactly.
quint64 sheetSeed(quint64 classSeed, int number);

} // namespace strativa::exercise
