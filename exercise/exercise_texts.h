// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_session.h"

#include <string>

namespace strativa::exercise {

// What the 「もんだい」 window and menu say, worded once for every shell.

// "れんしゅうもんだい（やさしい）" and so on, for levels 1 to 3.
std::string practiceTitle(int level);
// The window's title, and the exercise's when it has none of its own.
std::string exerciseWindowTitle();
// "見つけるできごと：N こ　　いま：M こ"
std::string countLine(int targetEvents, int lessonEvents);
// "せいかい！", "ちがうところがあります", or empty while the pupil is still searching.
std::string verdictText(Verdict verdict);
// The box shown once the exercise is solved.
std::string solvedMessage(int stepsBackUsed);
std::string revealQuestion();          // "こたえを見ますか？"
std::string endQuestion();             // before Esc ends the exercise
std::string nothingToSaveMessage();    // before there is a step to save
std::string generationFailedMessage(); // a practice exercise could not be made
std::string saveFailedMessage(const std::string& reason);
// The name a lesson is offered under when saved.
std::string savedLessonFileName();

// A file that could not be read at all, and one far too large to be an exercise.
std::string unreadableMessage(const std::string& fileName, const std::string& reason);
std::string tooLargeMessage(const std::string& fileName);

} // namespace strativa::exercise
