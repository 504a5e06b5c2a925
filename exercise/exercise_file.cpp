// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_file.h"

#include "answers.h"
#include "exercise_words.h"
#include "history_replayer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace strativa::exercise {

namespace {

// Far more than any exercise needs; a larger file is not read at all.
constexpr qint64 largestFile = 1 << 20;

ExerciseRead problem(FileProblem kind, const QString& message) {
    ExerciseRead read;
    read.problem = kind;
    read.message = message;
    return read;
}

QString knownWords() {
    QStringList words;
    for (int c = 1; c <= operationCount; ++c)
        words.append(eventWord(EventCode(c)));
    return words.join(u'、');
}

std::optional<qint64> integer(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    constexpr double exactLimit = 9007199254740992.0; // 2^53: every integer up to it is exact
    const double number = value.toDouble();
    if (number < -exactLimit || number > exactLimit || number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

QString jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString wordList(const QList<EventCode>& events) {
    QStringList words;
    for (EventCode code : events)
        words.append(jsonString(eventWord(code)));
    return u'[' + words.join(u", "_s) + u']';
}

QString pairList(const QList<int>& swappable) {
    QStringList pairs;
    for (int i : swappable)
        pairs.append(u"[%1, %2]"_s.arg(i).arg(i + 1));
    return u'[' + pairs.join(u", "_s) + u']';
}

// The members of one exercise after its format and version, as the class
// file's sheets and the exercise files share them.
QStringList exerciseMembers(const Exercise& exercise, bool withTitleAndLevel) {
    QStringList members;
    if (withTitleAndLevel && !exercise.title.isEmpty())
        members.append(u"\"title\": "_s + jsonString(exercise.title));
    if (withTitleAndLevel && exercise.level > 0)
        members.append(u"\"level\": %1"_s.arg(exercise.level));
    if (exercise.number)
        members.append(u"\"number\": %1"_s.arg(*exercise.number));
    if (exercise.seed)
        members.append(u"\"seed\": %1"_s.arg(*exercise.seed));
    members.append(u"\"events\": "_s + wordList(exercise.events));
    members.append(u"\"swappable\": "_s + pairList(exercise.swappable));
    return members;
}

} // namespace

QString exerciseFormatName() {
    return u"strativa-exercise"_s;
}

QString classFormatName() {
    return u"strativa-class"_s;
}

QString exerciseFileSuffix() {
    return u"strativa"_s;
}

ExerciseRead readExerciseFile(const QString& path, const QString& programDir) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A pipe or a device could keep the program waiting for ever.
    if (!info.exists())
        return problem(FileProblem::Unreadable, u"「%1」というファイルはありません。"_s.arg(name));
    if (!info.isFile())
        return problem(FileProblem::Unreadable,
                       u"「%1」はふつうのファイルではありません。"_s.arg(name));
    if (info.size() > largestFile)
        return problem(FileProblem::Unreadable,
                       u"「%1」はもんだいのファイルにしては大きすぎます。"_s.arg(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return problem(FileProblem::Unreadable,
                       u"「%1」を読めませんでした。\n（%2）"_s.arg(name, file.errorString()));
    return parseExercise(file.read(largestFile), programDir);
}

ExerciseRead parseExercise(const QByteArray& json, const QString& programDir) {
    const QString notExercise = u"このファイルはもんだいのファイルではありません。\n"_s;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return problem(FileProblem::NotJson,
                       notExercise + u"JSON として読めませんでした（%1 バイト目：%2）。"_s
                                         .arg(error.offset + 1)
                                         .arg(error.errorString()));
    if (!document.isObject())
        return problem(FileProblem::OtherFormat,
                       notExercise + u"JSON のオブジェクト { … } になっていません。"_s);
    const QJsonObject object = document.object();
    const QString format = object.value(u"format"_s).toString();
    if (format != exerciseFormatName())
        return problem(FileProblem::OtherFormat,
                       notExercise + u"\"format\" が \"%1\" ではありません（%2）。"_s.arg(
                                         exerciseFormatName(), format.isEmpty()
                                                                   ? u"書かれていません"_s
                                                                   : u"\"%1\""_s.arg(format)));
    const auto version = integer(object.value(u"version"_s));
    if (!version || *version < 1)
        return problem(FileProblem::OtherFormat,
                       notExercise + u"\"version\" が正しく書かれていません。"_s);
    if (*version > exerciseFileVersion)
        return problem(FileProblem::NewerVersion,
                       u"このもんだいのファイルは新しい版（version %1）で作られています。\n"
                       u"この Strativa で開けるのは version %2 のファイルです。"_s.arg(*version)
                           .arg(exerciseFileVersion));

    const QJsonValue eventsValue = object.value(u"events"_s);
    if (!eventsValue.isArray())
        return problem(FileProblem::NoEventList,
                       u"\"events\" に、できごとの名前の並びが書かれていません。"_s);
    const QJsonArray words = eventsValue.toArray();
    if (words.isEmpty())
        return problem(FileProblem::NoEvents,
                       u"できごとが一つも書かれていません（\"events\" が空です）。"_s);
    Exercise exercise;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words[i].toString();
        const EventCode code = eventForWord(word);
        if (code == EventCode::None)
            return problem(
                FileProblem::UnknownEvent,
                u"%1 番目のできごと「%2」は、知らないできごとです。\n"
                u"使えるのは %3 です。"_s.arg(i + 1)
                    .arg(words[i].isString() ? word : u"（文字ではありません）"_s, knownWords()));
        exercise.events.append(code);
    }

    exercise.title = object.value(u"title"_s).toString();
    if (const auto level = integer(object.value(u"level"_s)); level && *level >= 1 && *level <= 3)
        exercise.level = int(*level);
    if (const auto number = integer(object.value(u"number"_s)); number && *number >= 0)
        exercise.number = int(*number);
    if (const auto seed = integer(object.value(u"seed"_s)); seed && *seed >= 0)
        exercise.seed = quint64(*seed);

    HistoryReplayer replayer(programDir);
    const Replay replay = replayer.play(exercise.events);
    if (!replay.accepted()) {
        const int i = replay.refusedAt;
        return problem(
            FileProblem::Refused,
            u"%1 番目のできごと「%2」は、そのときの地層では起こせません。\n"_s.arg(i + 1).arg(
                eventWord(exercise.events[i])) +
                QString(replay.refusal).replace(u'\r', u'\n'));
    }
    exercise.swappable = swappablePairs(replayer, exercise.events, replay.picture);

    ExerciseRead read;
    read.exercise = exercise;
    read.target = replay.picture;
    return read;
}

QByteArray exerciseJson(const Exercise& exercise) {
    QStringList members{u"\"format\": "_s + jsonString(exerciseFormatName()),
                        u"\"version\": %1"_s.arg(exerciseFileVersion)};
    members += exerciseMembers(exercise, true);
    return (u'{' + members.join(u", "_s) + u"}\n"_s).toUtf8();
}

// One sheet a line, so that a teacher can read the file and a diff shows
// which sheet changed.
QByteArray classJson(const ClassSet& set) {
    QStringList sheets;
    for (const Exercise& sheet : set.sheets)
        sheets.append(u"  {"_s + exerciseMembers(sheet, false).join(u", "_s) + u'}');
    const QString head = u"{\"format\": %1, \"version\": %2, \"level\": %3, \"seed\": %4,\n"
                         u" \"sheets\": ["_s.arg(jsonString(classFormatName()))
                             .arg(classFileVersion)
                             .arg(set.level)
                             .arg(set.seed);
    const QString body = sheets.isEmpty() ? QString() : u'\n' + sheets.join(u",\n"_s) + u'\n';
    return (head + body + u"]}\n"_s).toUtf8();
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace strativa::exercise
