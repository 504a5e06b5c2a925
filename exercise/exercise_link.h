// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace strativa::exercise {

// An exercise carried in a link's fragment, `index.html#e=TEXT`, so that it
// reaches a pupil's device on a QR code and never passes a server. TEXT is
// the exercise's bytes in base64url without padding: a version byte, the
// length in bytes, the events packed two to a byte, the optional number, seed
// and title, the other right orders (packed as the events) when there are any,
// and a CRC-16 of all that, so that a mistyped or cut link is told from a real
// one.

inline constexpr int exerciseLinkVersion = 1;
// Longer texts are refused unread; an exercise with the longest title
// allowed is far shorter.
inline constexpr std::size_t largestLinkText = 1024;
// The longest title a link carries, in bytes of UTF-8.
inline constexpr std::size_t largestLinkTitle = 200;

// The fragment's text for the exercise; empty when it cannot travel in a
// link: no events or more than a lesson holds, an event that is none of
// the eight, a negative number, a seed over largestSeed, a title longer
// than largestLinkTitle or not UTF-8, or more than fits the length byte. Its
// swappable pairs are not carried: every reader recomputes them; its other
// right orders are carried and checked again by the reader.
std::optional<std::string> exerciseLinkText(const Exercise& exercise);

// `webUrl` (any fragment it has dropped) with the exercise's fragment.
std::optional<std::string> exerciseUrl(const std::string& webUrl, const Exercise& exercise);

enum class LinkProblem {
    None,
    TooLong,      // longer than largestLinkText
    BadCharacter, // a character base64url does not use
    Truncated,    // ends before the exercise does
    BadChecksum,  // some character was changed
    NewerVersion, // written by a later program
    Damaged,      // well formed, but not an exercise this version writes
    NoEvents,
    UnknownEvent,
};

struct LinkRead {
    std::optional<Exercise> exercise; // swappable pairs still to be found
    LinkProblem problem = LinkProblem::None;
    std::string message; // in Japanese, for the pupil
};

// Reads a fragment's text (what follows "#e="). Every damaged form is
// refused with its reason; nothing is replayed yet.
LinkRead decodeExerciseLink(std::string_view text);

// The text after "e=" in a location's fragment ("#e=…" or "e=…"), or empty
// when the fragment carries no exercise.
std::optional<std::string_view> linkTextOfFragment(std::string_view fragment);

// What a window opened from a link is called: the exercise's own title,
// else its sheet's number ("No. 7"), else empty (the shell's own name).
std::string linkedExerciseTitle(const Exercise& exercise);

// A link read and replayed as a file is: the exercise with its pairs and
// target, or the problem (Unreadable for a damaged link, NewerVersion,
// NoEvents, UnknownEvent, Refused) with the message.
ExerciseRead readExerciseLink(std::string_view text, const std::string& programDir);

} // namespace strativa::exercise
