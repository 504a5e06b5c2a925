// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_session.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace strativa::exercise {

// What the 「もんだい」 window and menu say, worded once for every shell.

// "れんしゅうもんだい（やさしい）" and so on, for levels 1 to 3.
std::string practiceTitle(int level);
// The window's title, and the exercise's when it has none of its own.
std::string exerciseWindowTitle();
// "見つけるできごと：2〜N+1 番　　いま：M+1 番まで" for N events to find and M
// made, numbered as the list numbers the steps (ＳＴＡＲＴ is step 1).
std::string countLine(int targetEvents, int lessonEvents);
// "せいかい！", "ちがうところがあります", or empty while the pupil is still searching.
std::string verdictText(Verdict verdict);
// The box shown once the exercise is solved.
std::string solvedMessage(int stepsBackUsed);
std::string revealQuestion(); // "こたえを見ますか？"
std::string closeQuestion();  // before Esc ends the exercise
// The target picture for a screen reader: its name, and the section it shows
// in Picture1's words, less the last event, which is part of the answer.
std::string targetPictureName();
std::string describeTarget(const Exercise& exercise);
std::string nothingToSaveMessage();    // before there is a step to save
std::string generationFailedMessage(); // a practice exercise could not be made
std::string saveFailedMessage(const std::string& reason);
// The name a lesson is offered under when saved.
std::string savedLessonFileName();

// 「こたえをほぞん…」: the button, its box's title and what the box asks.
std::string saveAnswerCaption();
std::string saveAnswerTitle();
std::string pupilNamePrompt();
// What a link is called in the caution it gets when it cannot be read.
std::string linkName();
// An answer file's heading: the exercise's title and whose answer it is.
std::string answeredTitle(const std::string& title, const std::string& pupilName);
// A history the lesson refuses at its `index`-th event (from 0), with the
// lesson's own caution; `whose` names the history ("こたえの " for an
// answer, nothing for the exercise itself).
std::string refusedEventMessage(std::string_view whose, std::size_t index, EventCode event,
                                const std::string& refusal);

// A file that could not be read at all, and one far too large to be an exercise.
std::string unreadableMessage(const std::string& fileName, const std::string& reason);
std::string tooLargeMessage(const std::string& fileName);

} // namespace strativa::exercise
