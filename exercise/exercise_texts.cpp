// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_texts.h"

#include "exercise_file.h"

namespace strativa::exercise {

std::string practiceTitle(int level) {
    static const char* const names[] = {"やさしい", "ふつう", "むずかしい"};
    if (level < 1 || level > 3)
        return exerciseWindowTitle();
    return std::string("れんしゅうもんだい（") + names[level - 1] + "）";
}

std::string exerciseWindowTitle() {
    return "もんだい";
}

std::string countLine(int targetEvents, int lessonEvents) {
    return "見つけるできごと：" + std::to_string(targetEvents) + " こ　　いま：" +
           std::to_string(lessonEvents) + " こ";
}

std::string verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Solved: return "せいかい！";
    case Verdict::Differs: return "ちがうところがあります";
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

std::string endQuestion() {
    return "もんだいをおわりますか？";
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

std::string unreadableMessage(const std::string& fileName, const std::string& reason) {
    return "「" + fileName + "」を読めませんでした。\n（" + reason + "）";
}

std::string tooLargeMessage(const std::string& fileName) {
    return "「" + fileName + "」はもんだいのファイルにしては大きすぎます。";
}

} // namespace strativa::exercise
