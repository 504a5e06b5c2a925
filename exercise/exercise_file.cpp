// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_file.h"

#include "answers.h"
#include "exercise_fields.h"
#include "exercise_texts.h"
#include "exercise_words.h"
#include "file_descriptor.h"
#include "json.h"
#include "paths.h"
#include "unguessable_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strativa::exercise {

namespace {

constexpr off_t largestFile = off_t(largestExerciseFile);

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
        list += '[' + std::to_string(swappable[i]) + ", " + std::to_string(swappable[i] + 1) + ']';
    }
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
    return members;
}

// Up to `limit` bytes; false on a read error, with what came before it kept.
bool readUpTo(int fd, std::string& into, std::size_t limit) {
    into.resize(limit);
    std::size_t got = 0;
    bool ok = true;
    while (got < limit) {
        const ssize_t n = ::read(fd, into.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    into.resize(got);
    return ok;
}

// A link is written through to the file it names, however many links lead
// there; a loop of links is written over as it stands.
std::string writtenPath(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    std::error_code error;
    for (int depth = 1; depth < 128; ++depth) {
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at.string();
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            return path;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return fs::is_symlink(fs::symlink_status(at, error)) ? path : at.string();
}

// The mode a replaced file keeps: its own, with the owner's bits as this
// user may use the file.
mode_t keptMode(const std::string& path, const struct stat& existing) {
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
    const std::string notRegular = "「" + name + "」はふつうのファイルではありません。";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return problem(FileProblem::Unreadable, "「" + name + "」というファイルはありません。");
    if (!S_ISREG(info.st_mode))
        return problem(FileProblem::Unreadable, notRegular);
    if (info.st_size > largestFile)
        return problem(FileProblem::Unreadable, tooLargeMessage(name));
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const FileFailure failure{FileFailure::Kind::System, errno, {}};
        return problem(FileProblem::Unreadable, unreadableMessage(name, words(failure)));
    }
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return problem(FileProblem::Unreadable, notRegular);
    // A read that fails part way leaves what came before it to be judged.
    readUpTo(file.get(), bytes, std::size_t(largestFile));
    return std::nullopt;
}

ExerciseRead parseExercise(std::string_view text, const std::string& programDir) {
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

    return replayedExercise(std::move(exercise), programDir);
}

// A history that passed the reader's checks still has to be one the lesson
// carries out; the target is what it leaves.
ExerciseRead replayedExercise(Exercise exercise, const std::string& programDir) {
    HistoryReplayer replayer(programDir);
    const Replay replay = replayer.play(exercise.events);
    if (!replay.accepted()) {
        const auto i = std::size_t(replay.refusedAt);
        std::string caution = replay.refusal;
        for (char& c : caution) {
            if (c == '\r')
                c = '\n';
        }
        return problem(FileProblem::Refused,
                       std::to_string(i + 1) + " 番目のできごと「" + eventWord(exercise.events[i]) +
                           "」は、そのときの地層では起こせません。\n" + caution);
    }
    exercise.swappable = swappablePairs(replayer, exercise.events, replay.picture);

    ExerciseRead read;
    read.exercise = std::move(exercise);
    read.target = replay.picture;
    return read;
}

std::string exerciseJson(const Exercise& exercise) {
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

// The bytes reach the disk before the new file takes the old one's place;
// a sync that fails (a file system without it) is no reason to give up.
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
    std::string temporary;
    // Without a source of randomness the exclusive create still keeps the
    // write safe; the name is only easier to guess.
    FileDescriptor file(createUnguessableBeside(target, {}, exists ? 0600 : 0666,
                                                WithoutRandomness::UseClock, temporary));
    if (file.get() < 0)
        return fail({FileFailure::Kind::System, errno, {}});
    if (exists)
        ::fchmod(file.get(), keptMode(target, existing));
    bool written = writeFully(file.get(), bytes.data(), bytes.size());
    int failure = written ? 0 : errno;
    if (written)
        ::fsync(file.get());
    if (!file.close() && written) {
        written = false;
        failure = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    if (written)
        failure = errno;
    ::unlink(temporary.c_str());
    return fail({FileFailure::Kind::System, failure, {}});
}

} // namespace strativa::exercise
