// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_file.h"

#include "answers.h"
#include "exercise_fields.h"
#include "exercise_texts.h"
#include "exercise_words.h"
#include "json.h"
#include "paths.h"
#include "regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace strativa::exercise {

namespace {

// Sets only the kind and the message; the exercise and the target picture are filled in only at
// the successful end of parseExercise.
ExerciseRead problem(FileProblem kind, std::string message) {
    ExerciseRead read;
    read.problem = kind;
    read.message = std::move(message);
    return read;
}

std::string pairList(const std::vector<int>& swappable) {
    std::string list = "[";
    for (std::size_t i = 0; i < swappable.size(); ++i) {
        if (i > 0)
            list += ", ";
        // The file spells out both positions although the second follows from the first: {0, 2} is
        // written as [[0, 1], [2, 3]].
        list += '[' + std::to_string(swappable[i]) + ", " + std::to_string(swappable[i] + 1) + ']';
    }
    return list + ']';
}

std::string orderList(const std::vector<Events>& orders) {
    std::string list = "[";
    for (std::size_t i = 0; i < orders.size(); ++i)
        list += (i > 0 ? ", " : "") + eventWordList(orders[i]);
    return list + ']';
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += between;
        text += parts[i];
    }
    return text;
}

// The members of one exercise after its format and version, as the class
// file's sheets and the exercise files share them.
std::vector<std::string> exerciseMembers(const Exercise& exercise, bool withTitleAndLevel) {
    std::vector<std::string> members;
    if (withTitleAndLevel && !exercise.title.empty())
        members.push_back("\"title\": " + json::quoted(exercise.title));
    if (withTitleAndLevel && exercise.level > 0)
        members.push_back("\"level\": " + std::to_string(exercise.level));
    if (exercise.number)
        members.push_back("\"number\": " + std::to_string(*exercise.number));
    if (exercise.seed)
        members.push_back("\"seed\": " + std::to_string(*exercise.seed));
    members.push_back("\"events\": " + eventWordList(exercise.events));
    members.push_back("\"swappable\": " + pairList(exercise.swappable));
    members.push_back("\"answers\": " + orderList(exercise.answers.empty()
                                                      ? std::vector<Events>{exercise.events}
                                                      : exercise.answers));
    return members;
}

// No more listed orders are replayed than a fair exercise could have many
// times over, so that a made-up file cannot keep the reader busy.
constexpr std::size_t mostListedOrders = 64;

// The orders of a version 2 file's "answers" (or a link's) that replay
// right, after the exercise's own and before the swaps of neighbours the
// reader finds itself (a version 1 file has only those), `swappable` as
// swappablePairs found it: those swaps were replayed right there and are not
// replayed again. A listed order is never taken on trust: one that is not a
// right order is left out. Orders not listed are not searched for: that
// takes the generator's time, too long for a long history on opening.
std::vector<Events> checkedAnswers(HistoryReplayer& replayer, const Exercise& exercise,
                                   const Picture& target) {
    const std::vector<Events> swaps = swappedOrders(exercise.events, exercise.swappable);
    const auto holds = [](const std::vector<Events>& orders, const Events& order) {
        return std::find(orders.begin(), orders.end(), order) != orders.end();
    };
    std::vector<Events> answers{exercise.events};
    for (std::size_t i = 0; i < exercise.answers.size() && i < mostListedOrders; ++i) {
        const Events& order = exercise.answers[i];
        if (!holds(answers, order) &&
            (holds(swaps, order) || answerIsRight(replayer, exercise.events, target, order)))
            answers.push_back(order);
    }
    for (const Events& order : swaps) {
        if (!holds(answers, order))
            answers.push_back(order);
    }
    return answers;
}

// A file's "answers": the orders made of event words only; anything else is
// left out.
std::vector<Events> listedOrders(const json::Value& listed) {
    std::vector<Events> orders;
    if (!listed.isArray())
        return orders;
    for (const json::Value& entry : listed.array()) {
        if (orders.size() == mostListedOrders)
            break;
        if (!entry.isArray())
            continue;
        Events order;
        for (const json::Value& word : entry.array())
            order.push_back(eventForWord(word.string()));
        if (std::find(order.begin(), order.end(), EventCode::None) == order.end())
            orders.push_back(std::move(order));
    }
    return orders;
}

// A link is written through to the file it names, however many links lead
// there; a loop of links is written over as it stands.
std::string writtenPath(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    std::error_code error;
    for (int depth = 1; depth < 128; ++depth) {
        // A path that does not exist is no link either, so a link to a missing file leads to that
        // missing name, and the file is created there.
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at.string();
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            return path;
        // A relative link counts from the folder the link lies in, not from the working folder:
        // /a/x naming ../b/y leads to /a/../b/y.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    // After 127 links the last name reached is still taken if it is no link itself; otherwise the
    // chain is treated as a loop and the first path is used.
    return fs::is_symlink(fs::symlink_status(at, error)) ? path : at.string();
}

// The mode a replaced file keeps: its own, with the owner's bits as this
// user may use the file.
mode_t keptMode(const std::string& path, const struct stat& existing) {
    // The new file belongs to the user who writes it, who may have reached the old one only
    // through its group. A file of mode 0060 used that way becomes 0660, since its new owner would
    // otherwise be shut out. Bits above 0777, such as set-user-ID, are dropped.
    mode_t mode = existing.st_mode & 0777;
    if (::access(path.c_str(), R_OK) == 0)
        mode |= S_IRUSR;
    if (::access(path.c_str(), W_OK) == 0)
        mode |= S_IWUSR;
    if (::access(path.c_str(), X_OK) == 0)
        mode |= S_IXUSR;
    return mode;
}

} // namespace

std::string englishFailureWords(const FileFailure& failure) {
    // A folder and an unwritable file have words of their own; only a System failure goes on to
    // the second switch, which reads the errno value.
    switch (failure.kind) {
    case FileFailure::Kind::Folder: return "Filename refers to a directory";
    case FileFailure::Kind::NotWritable:
        return "Existing file " + failure.path + " is not writable";
    case FileFailure::Kind::System: break;
    }
    switch (failure.error) {
    case 0: return "Unknown error";
    case EACCES: return "Permission denied";
    case EMFILE: return "Too many open files";
    case ENOENT: return "No such file or directory";
    case ENOSPC: return "No space left on device";
    default: return std::generic_category().message(failure.error);
    }
}

// exerciseJson writes this name and parseExercise demands it, so changing it would make files
// already saved unreadable.
std::string exerciseFormatName() {
    return "strativa-exercise";
}

std::string classFormatName() {
    return "strativa-class";
}

std::string exerciseFileSuffix() {
    return "strativa";
}

ExerciseRead readExerciseFile(const std::string& path, const std::string& programDir,
                              const FailureWords& words) {
    std::string bytes;
    if (std::optional<ExerciseRead> failed = readExerciseBytes(path, bytes, words))
        return std::move(*failed);
    return parseExercise(bytes, programDir);
}

// The checks come before the file is opened, so that a pipe or a device,
// which could keep the program waiting for ever, is never opened; the file
// is opened without waiting and checked again in case it was swapped.
std::optional<ExerciseRead> readExerciseBytes(const std::string& path, std::string& bytes,
                                              const FailureWords& words) {
    const std::string name = fileNameOf(path);
    // A read that fails part way leaves what came before it to be judged.
    const OpenedFile opened =
        readRegularFile(path, Links::Follow, std::int64_t(largestExerciseFile), bytes);
    switch (opened.problem) {
    case OpenProblem::None: return std::nullopt;
    case OpenProblem::Missing:
        // Only a name that leads nowhere is a missing file; a loop of links
        // or a folder that may not be entered is a file that cannot be opened.
        if (opened.error == ENOENT || opened.error == ENOTDIR)
            return problem(FileProblem::Unreadable, "「" + name + "」というファイルはありません。");
        return problem(
            FileProblem::Unreadable,
            unreadableMessage(name, words({FileFailure::Kind::System, opened.error, {}})));
    case OpenProblem::NotRegular:
        return problem(FileProblem::Unreadable,
                       "「" + name + "」はふつうのファイルではありません。");
    case OpenProblem::TooLarge: return problem(FileProblem::Unreadable, tooLargeMessage(name));
    case OpenProblem::Unopened:
        return problem(
            FileProblem::Unreadable,
            unreadableMessage(name, words({FileFailure::Kind::System, opened.error, {}})));
    }
    return std::nullopt;
}

ExerciseRead parseExercise(std::string_view text, const std::string& programDir) {
    // Some editors begin a UTF-8 file with a byte order mark; it is no text.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    json::Value document;
    json::ParseError error;
    if (!json::parse(text, document, error))
        return problem(
            FileProblem::NotJson,
            "このファイルはもんだいのファイルではありません。\nJSON として読めませんでした（" +
                std::to_string(error.offset + 1) + " バイト目：" + error.reason + "）。");
    return exerciseOfDocument(document, programDir);
}

ExerciseRead exerciseOfDocument(const json::Value& document, const std::string& programDir) {
    const std::string notExercise = "このファイルはもんだいのファイルではありません。\n";
    if (!document.isObject())
        return problem(FileProblem::OtherFormat,
                       notExercise + "JSON のオブジェクト { … } になっていません。");
    const std::string& format = document.member("format").string();
    if (format != exerciseFormatName())
        return problem(
            FileProblem::OtherFormat,
            notExercise + "\"format\" が \"" + exerciseFormatName() + "\" ではありません（" +
                (format.empty() ? std::string("書かれていません") : '"' + format + '"') + "）。");
    const auto version = wholeNumber(document.member("version"));
    if (!version || *version < 1)
        return problem(FileProblem::OtherFormat,
                       notExercise + "\"version\" が正しく書かれていません。");
    if (*version > exerciseFileVersion)
        return problem(FileProblem::NewerVersion,
                       "このもんだいのファイルは新しい版（version " + std::to_string(*version) +
                           "）で作られています。\n"
                           "この Strativa で開けるのは version " +
                           std::to_string(exerciseFileVersion) + " のファイルです。");

    const json::Value& eventsValue = document.member("events");
    if (!eventsValue.isArray())
        return problem(FileProblem::NoEventList,
                       "\"events\" に、できごとの名前の並びが書かれていません。");
    const json::Value::Array& words = eventsValue.array();
    if (words.empty())
        return problem(FileProblem::NoEvents,
                       "できごとが一つも書かれていません（\"events\" が空です）。");
    Exercise exercise;
    if (std::string unknown; !eventsOfWords(words, exercise.events, unknown))
        return problem(FileProblem::UnknownEvent, unknown);

    exercise.title = document.member("title").string();
    if (const auto level = wholeNumber(document.member("level"));
        level && *level >= 1 && *level <= 3)
        exercise.level = int(*level);
    if (const auto number = wholeNumber(document.member("number")); number && *number >= 0)
        exercise.number = int(*number);
    if (const auto seed = wholeNumber(document.member("seed")); seed && *seed >= 0)
        exercise.seed = std::uint64_t(*seed);

    exercise.answers = listedOrders(document.member("answers"));

    return replayedExercise(std::move(exercise), programDir);
}

// A history that passed the reader's checks still has to be one the lesson
// carries out; the target is what it leaves.
ExerciseRead replayedExercise(Exercise exercise, const std::string& programDir) {
    HistoryReplayer replayer(programDir);
    const Replay replay = replayer.play(exercise.events);
    if (!replay.accepted()) {
        const auto i = std::size_t(replay.refusedAt);
        return problem(FileProblem::Refused,
                       refusedEventMessage("", i, exercise.events[i], replay.refusal));
    }
    exercise.swappable = swappablePairs(replayer, exercise.events, replay.picture);
    exercise.answers = checkedAnswers(replayer, exercise, replay.picture);

    ExerciseRead read;
    read.exercise = std::move(exercise);
    read.target = replay.picture;
    return read;
}

std::string exerciseJson(const Exercise& exercise) {
    // The format and version stand first here, and exerciseMembers adds the rest in its fixed
    // order.
    std::vector<std::string> members{"\"format\": " + json::quoted(exerciseFormatName()),
                                     "\"version\": " + std::to_string(exerciseFileVersion)};
    for (std::string& member : exerciseMembers(exercise, true))
        members.push_back(std::move(member));
    return '{' + joined(members, ", ") + "}\n";
}

// One sheet a line, so that a teacher can read the file and a diff shows
// which sheet changed.
std::string classJson(const ClassSet& set) {
    std::vector<std::string> sheets;
    for (const Exercise& sheet : set.sheets)
        sheets.push_back("  {" + joined(exerciseMembers(sheet, false), ", ") + '}');
    const std::string head =
        "{\"format\": " + json::quoted(classFormatName()) +
        ", \"version\": " + std::to_string(classFileVersion) +
        ", \"level\": " + std::to_string(set.level) + ", \"seed\": " + std::to_string(set.seed) +
        (set.webUrl.empty() ? std::string() : ", \"web\": " + json::quoted(set.webUrl)) +
        ",\n \"sheets\": [";
    const std::string body = sheets.empty() ? std::string() : '\n' + joined(sheets, ",\n") + '\n';
    return head + body + "]}\n";
}

// The bytes reach the disk before the new file takes the old one's place.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const FailureWords& words) {
    auto fail = [&](FileFailure failure) {
        if (error)
            *error = words(failure);
        return false;
    };
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0)
        return fail({FileFailure::Kind::NotWritable, 0, path});
    if (exists && S_ISDIR(existing.st_mode))
        return fail({FileFailure::Kind::Folder, 0, {}});

    const std::string target = writtenPath(path);
    Replacement how;
    how.mode = exists ? 0600 : 0666;
    if (exists)
        how.keptMode = keptMode(target, existing);
    // Without a source of randomness the exclusive create still keeps the
    // write safe; the name is only easier to guess.
    how.withoutRandomness = WithoutRandomness::UseClock;
    how.sync = true;
    int failure = 0;
    if (writeThenRename(target, bytes.data(), bytes.size(), how, failure))
        return true;
    return fail({FileFailure::Kind::System, failure, {}});
}

} // namespace strativa::exercise
