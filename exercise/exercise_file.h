// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "history_replayer.h"
#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strativa::json {
class Value;
}

namespace strativa::exercise {

// A hidden history for the pupil to find: the events after START, in order.
// Texts are UTF-8.
struct Exercise {
    std::string title;
    int level = 0; // 1 to 3 when generated for a level; 0 when not known
    Events events;
    // Index i: events i and i + 1 may be written in either order.
    std::vector<int> swappable;
    // Every order the program takes for this history, its own first. A
    // generated exercise has all of them; one read from a file or saved from
    // a lesson has those it was given that replay right, and the swaps.
    std::vector<Events> answers;
    std::optional<int> number;         // the sheet's number in a class set
    std::optional<std::uint64_t> seed; // what the generator drew it from
    bool operator==(const Exercise&) const = default;
};

// What a reader found wrong with a file; `message` below names it for the
// pupil or the teacher.
enum class FileProblem {
    None,
    Unreadable,
    NotJson,
    OtherFormat,
    NewerVersion,
    NoEventList,
    NoEvents,
    UnknownEvent,
    Refused,
};

// An exercise file as read: the exercise with its swappable pairs recomputed
// and its target picture, or what is wrong with the file.
struct ExerciseRead {
    std::optional<Exercise> exercise;
    Picture target; // the final picture of the exercise's history
    FileProblem problem = FileProblem::None;
    std::string message; // in Japanese; lines separated by '\n'
};

// Version 2 added "answers", every right order; version 1 files are read
// as before.
inline constexpr int exerciseFileVersion = 2;
inline constexpr int classFileVersion = 2;
// Far more than any exercise needs; a larger file is not read at all.
inline constexpr std::size_t largestExerciseFile = std::size_t(1) << 20;
// The largest seed an exercise is drawn from: JSON readers keep whole
// numbers exactly up to 2^53 - 1, so a file's seed gives the same exercise.
inline constexpr std::uint64_t largestSeed = (std::uint64_t(1) << 53) - 1;
std::string exerciseFormatName(); // "strativa-exercise"
std::string classFormatName();    // "strativa-class"
std::string exerciseFileSuffix(); // "strativa"

// Why the system refused to read or write a file, for the words a message
// puts in brackets after its own.
struct FileFailure {
    enum class Kind {
        System,      // the call failed with `error` (an errno value)
        Folder,      // the file to write is a folder
        NotWritable, // the file to write is there and may not be written
    };
    Kind kind = Kind::System;
    int error = 0;
    std::string path; // the file as named, for NotWritable
};
// The words for a failure. The default ones are English, as the C library
// and Qt's file classes word them untranslated; a shell that shows them in
// its own language passes its own.
using FailureWords = std::function<std::string(const FileFailure&)>;
std::string englishFailureWords(const FileFailure& failure);

// Reads an exercise file (UTF-8 JSON, `.strativa`) and replays its history
// from the initial section in `programDir`, the one the window starts from.
// Only a regular file of at most 1 MiB is read; a pipe or a device is
// refused without waiting on it.
ExerciseRead readExerciseFile(const std::string& path, const std::string& programDir,
                              const FailureWords& words = englishFailureWords);
// The bytes of such a file, with the same checks; the problem when it
// cannot be read, for an answer file's reader as for an exercise's.
std::optional<ExerciseRead> readExerciseBytes(const std::string& path, std::string& bytes,
                                              const FailureWords& words = englishFailureWords);
// The same from the file's bytes. An empty `programDir` starts from the
// initial section built from the colours, as a lesson without a program
// folder does.
ExerciseRead parseExercise(std::string_view json, const std::string& programDir);
// The same from a JSON document already read, as the answer file holds one.
ExerciseRead exerciseOfDocument(const json::Value& document, const std::string& programDir);
// An exercise checked as far as its words go, replayed: its swappable pairs
// found and its target drawn, or refused at the event the lesson would refuse.
// Its right orders are its own, its swaps and those of the orders listed in
// `exercise.answers` (a file's or a link's) that replay right.
ExerciseRead replayedExercise(Exercise exercise, const std::string& programDir);

// The file's bytes: one JSON object on a line, keys in a fixed order, so the
// same exercise always gives the same bytes.
std::string exerciseJson(const Exercise& exercise);

// A class set: every sheet an Exercise with its number and seed.
struct ClassSet {
    int level = 0;
    std::uint64_t seed = 0;
    std::vector<Exercise> sheets;
    std::string webUrl; // the web edition the pupils' QR codes open; empty for none
};
std::string classJson(const ClassSet& set);

// Writes the bytes through a temporary file beside it, made exclusively
// under a random name and renamed into place, so that a failure leaves no
// half file. A link is written through to its target; a file replaced keeps
// its permissions. Returns false with the reason in `error`.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const FailureWords& words = englishFailureWords);

} // namespace strativa::exercise
