// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_texts.h"

#include "exercise_file.h"
#include "exercise_words.h"
#include "history_replayer.h"
#include "lesson.h"
#include "section_description.h"

namespace strativa::exercise {

// Supplies the wording of the exercise window, its boxes and its messages. Nearly all of it is
// built from the arguments alone; describeTarget is the exception, since it replays the exercise's
// events to learn what section they leave. Titles fall back on exerciseWindowTitle, both for a
// level outside 1 to 3 and for an answer whose exercise has no title. Counts and indexes arrive
// without the starting step or from 0, and are shifted here to the numbers a pupil reads.
std::string practiceTitle(int level) {
    static const char* const names[] = {"やさしい", "ふつう", "むずかしい"};
    if (level < 1 || level > 3)
        return exerciseWindowTitle();
    return std::string("れんしゅうもんだい（") + names[level - 1] + "）";
}

std::string exerciseWindowTitle() {
    return "もんだい";
}

// In the numbers of the list of past events, where ＳＴＡＲＴ's deposition is
// step 1 and the first event to find step 2.
std::string countLine(int targetEvents, int lessonEvents) {
    // With 4 events to find and 2 made, this gives "2〜5 番" and "3 番まで"; before any event it says
    // "1 番まで".
    return "見つけるできごと：2〜" + std::to_string(targetEvents + 1) + " 番　　いま：" +
           std::to_string(lessonEvents + 1) + " 番まで";
}

std::string verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Solved: return "せいかい！";
    case Verdict::Differs: return "ちがうところがあります";
    // Leaves the switch for the empty string below, so nothing is announced while events are still
    // missing.
    case Verdict::Searching: break;
    }
    return {};
}

std::string solvedMessage(int stepsBackUsed) {
    return "せいかい！\nこの地層ができるまでのできごとを見つけました。\n"
           "「１つ前にもどる」をつかった回数：" +
           std::to_string(stepsBackUsed) + " 回";
}

std::string revealQuestion() {
    return "こたえを見ますか？";
}

std::string closeQuestion() {
    return "もんだいをおわりますか？";
}

std::string targetPictureName() {
    return "もんだいの地層の断面";
}

// The section's numbers follow from the events alone, so the colours' own
// initial section serves, whatever the program folder holds.
std::string describeTarget(const Exercise& exercise) {
    HistoryReplayer replayer({});
    replayer.play(exercise.events);
    // A reference into the replayer's lesson, read after play so that it shows the section at the
    // end of the history.
    const SectionState& state = replayer.lesson().state();
    // None is passed where the last event would go, since naming that event would give away part
    // of the answer.
    return describeSection(state.layerCount, state.onLand == 1, state.isFlat(), EventCode::None);
}

std::string nothingToSaveMessage() {
    return "ほぞんするできごとがまだありません。";
}

std::string generationFailedMessage() {
    return "もんだいを作れませんでした。もう一度えらんでください。";
}

std::string saveFailedMessage(const std::string& reason) {
    return "ほぞんできませんでした。\n（" + reason + "）";
}

std::string savedLessonFileName() {
    return "もんだい." + exerciseFileSuffix();
}

std::string saveAnswerCaption() {
    return "こたえをほぞん…";
}

std::string saveAnswerTitle() {
    return "こたえをほぞん";
}

std::string pupilNamePrompt() {
    return "名前か出席番号を書いてください。\n書かなくてもほぞんできます。";
}

std::string linkName() {
    return "もんだいのリンク";
}

// An empty title and the name "7" give "もんだい（7 のこたえ）"; without a name only "（こたえ）" is added.
std::string answeredTitle(const std::string& title, const std::string& pupilName) {
    const std::string shown = title.empty() ? exerciseWindowTitle() : title;
    return pupilName.empty() ? shown + "（こたえ）" : shown + "（" + pupilName + " のこたえ）";
}

// Counts the events themselves, not the list's steps: index 2 is shown as "3 番目", though the list
// numbers that event step 4.
std::string refusedEventMessage(std::string_view whose, std::size_t index, EventCode event,
                                const std::string& refusal) {
    std::string caution = refusal;
    // Carriage returns in the lesson's caution become newlines, one for one, in a copy that leaves
    // the caller's text as it was.
    for (char& c : caution) {
        if (c == '\r')
            c = '\n';
    }
    return std::string(whose) + std::to_string(index + 1) + " 番目のできごと「" + eventWord(event) +
           "」は、そのときの地層では起こせません。\n" + caution;
}

std::string unreadableMessage(const std::string& fileName, const std::string& reason) {
    return "「" + fileName + "」を読めませんでした。\n（" + reason + "）";
}

std::string tooLargeMessage(const std::string& fileName) {
    return "「" + fileName + "」はもんだいのファイルにしては大きすぎます。";
}

} // namespace strativa::exercise
