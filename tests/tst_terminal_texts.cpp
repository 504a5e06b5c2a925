// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command-line tools in the locale's language: the choice of language,
// both programs' tables of messages against the calls in their sources, and
// both real programs under a Japanese and an English locale, over every kind
// of message they write.
#include "answer_file.h"
#include "exercise_words.h"
#include "scratch_program_folder.h"
#include "sheet_texts.h"
#include "solvability.h"
#include "test_support.h"

#include "qt_bridge.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using strativa::TerminalLanguage;

// Lets the language be a column in a table of test data. The macro has to stand at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(TerminalLanguage)

namespace {

// What a finished program left behind. The exit code stays -1 for a run that crashed, never
// started or took too long, and no row expects -1, so such a run fails its comparison.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a built program under `locale` (as LANG, or as LC_ALL when it starts
// with "LC_ALL="), with no display.
Run runProgram(const QString& program, const QStringList& arguments, const QString& locale,
               const QString& workingDir = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All the variables that could choose a language are removed from the inherited environment,
    // so the result depends on the given locale and not on the machine the tests run on.
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"LANG"_s, u"LC_ALL"_s,
                                u"LC_MESSAGES"_s, u"LANGUAGE"_s})
        environment.remove(name);
    // "LC_ALL=" has 7 characters, so mid(7) turns "LC_ALL=ja_JP.UTF-8" into "ja_JP.UTF-8".
    if (locale.startsWith(u"LC_ALL="_s))
        environment.insert(u"LC_ALL"_s, locale.mid(7));
    else
        environment.insert(u"LANG"_s, locale);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    // An empty path leaves the program in the working directory of the test itself.
    process.setWorkingDirectory(workingDir);
    process.start(QDir(strativa::deliveredDataDir()).filePath(program), arguments);
    // False after 60 seconds, but also when the program could not be started. The second wait
    // collects the killed process before the QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // After a crash the exit code has no meaning, so -1 takes its place.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives a set of whole matches, so neither their order nor their number counts. A Japanese
// sentence may name its values in another order than the English one, or one of them twice.
QSet<QString> matches(const QRegularExpression& pattern, QStringView text) {
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        found.insert(m.captured());
    return found;
}

QSet<QString> placeholders(QStringView text) {
    static const QRegularExpression pattern(u"%\\d+"_s);
    return matches(pattern, text);
}

// The options a text names, such as --out and --on-refusal=stop.
QSet<QString> optionsNamed(QStringView text) {
    // The part after "=" belongs to the match: a translation that says --on-refusal=continue where
    // the English says --on-refusal=stop is found out. In "--out DIR" just "--out" is taken.
    static const QRegularExpression pattern(u"--[a-z][a-z-]*(=[a-z]+)?"_s);
    return matches(pattern, text);
}

// The text of a run of C++ string literals (u"..." u"..."), escapes read.
QString literalText(const QString& literals) {
    // A backslash is matched together with the character after it, so an escaped quote does not
    // end the literal early.
    static const QRegularExpression literal(u"u\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    QString text;
    for (const QRegularExpressionMatch& m : literal.globalMatch(literals)) {
        const QString body = m.captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != u'\\' || i + 1 == body.size()) {
                text += body[i];
                continue;
            }
            const QChar next = body[++i];
            // The escape for a line break becomes one. Any other escape gives the character after
            // the backslash, so an escaped quote becomes a quote.
            text += next == u'n' ? u'\n' : next;
        }
    }
    return text;
}

// Every `function(u"..." ...)` in the C++ sources of `folder`: the file and
// the English it passes.
QList<std::pair<QString, QString>> callsIn(const QString& folder, const QString& function) {
    // Takes one or more adjacent literals as the first argument, followed by a closing bracket or
    // by a comma with more arguments. A call that passes a variable is not matched. The name is
    // escaped so that it is read as plain text.
    const QRegularExpression call(QRegularExpression::escape(function) +
                                  u"\\(\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)[),]"_s);
    QList<std::pair<QString, QString>> found;
    // Looks at the files directly in the folder and does not go down into subfolders.
    QDirIterator files(folder, {u"*.cpp"_s}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        // An unreadable file empties the whole result instead of being skipped, so the caller's
        // check on the number of calls fails rather than passing over fewer sources.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : call.globalMatch(source))
            found.append({file.fileName(), literalText(m.captured(1))});
    }
    return found;
}

// The rows {u"English", u"Japanese"} of the table `name` in a source file.
QList<strativa::TerminalText> tableIn(const QString& path, const QString& name,
                                      QStringList& storage) {
    // The table is made of references into `storage`, which the caller provides and must keep
    // alive, unchanged, as long as it uses the table. A file that cannot be read or a table that
    // is not found gives an empty list, so callers need to check the size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString source = QString::fromUtf8(file.readAll());
    // Searches for the declaration as it is typed, spaces included, and takes everything up to the
    // first "};" at the start of a line. If the table is laid out in another way, this search has
    // to follow.
    const qsizetype start = source.indexOf(u"TerminalText "_s + name + u"[] = {"_s);
    const qsizetype end = source.indexOf(u"\n};"_s, start);
    if (start < 0 || end < 0)
        return {};
    // Two groups of adjacent literals with a comma between them, inside braces. Long messages may
    // be split over several literals in either group, and literalText joins the pieces again.
    static const QRegularExpression row(
        u"\\{\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+),\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\}"_s);
    QList<std::pair<qsizetype, qsizetype>> rows;
    for (const QRegularExpressionMatch& m : row.globalMatch(source.mid(start, end - start))) {
        storage.append(literalText(m.captured(1)));
        storage.append(literalText(m.captured(2)));
        // Remembers positions, not strings: `storage` is still growing here, and the table is
        // built when the last string is in place.
        rows.append({storage.size() - 2, storage.size() - 1});
    }
    QList<strativa::TerminalText> table;
    for (const auto& [english, japanese] : rows)
        table.append({storage[english], storage[japanese]});
    return table;
}

// What of a line under a Japanese locale is still English of the program's
// own: a line of ASCII alone, or two Latin words in a row, once the names
// the run was given (its folder, its arguments) and the options are taken
// out. Empty when the line is Japanese.
QString englishIn(QString line, QStringList given) {
    // Longest name first. If "/tmp/s" were replaced before "/tmp/s/class", the rest "/class" would
    // be left behind in the line as text of the program's own.
    std::sort(given.begin(), given.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : given)
        line.replace(name, u"〇"_s);
    static const QRegularExpression options(u"--[a-z][a-z-]*(=[a-z]+)?"_s);
    line.replace(options, u"〇"_s);
    // Each word needs two letters or more. "nothing was written" is caught at "nothing was", while
    // a single "QR" or "UTF-8" within a Japanese sentence passes.
    static const QRegularExpression twoWords(u"[A-Za-z]{2,}[,;:]?\\s+[A-Za-z]{2,}"_s);
    if (const QRegularExpressionMatch m = twoWords.match(line); m.hasMatch())
        return m.captured();
    // Catches what the pair of words misses, such as a line with one English word. The check for
    // blanks is needed because all_of is also true for an empty line.
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 128; });
    return ascii && !line.trimmed().isEmpty() ? line : QString();
}

// A tmpfs of its own, too small for a class set.
class SmallDisk {
public:
    // The folder must exist before anything can be mounted on it, hence the order of the two
    // steps. Mounting needs root; when it is not possible, mounted() stays false and the caller
    // decides what to do.
    explicit SmallDisk(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ =
            QDir().mkpath(path) && ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=32k") == 0;
    }
    // Unmounts only what the constructor mounted. An object of this class has to be destroyed
    // before the temporary folder around it is removed.
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// The lock of another run writing into `folder` (its `.NAME.lock` beside it),
// held while it lives.
class OtherRun {
public:
    // For "/tmp/s/locked" the lock file is "/tmp/s/.locked.lock". The folder itself does not have
    // to exist, but the one around it does.
    explicit OtherRun(const QString& folder) {
        const QFileInfo target(folder);
        const QByteArray lock =
            QFile::encodeName(target.absolutePath() + u"/."_s + target.fileName() + u".lock"_s);
        // O_CLOEXEC keeps the descriptor from being passed on to the program under test, which
        // then has to take the lock through a descriptor of its own and finds it held.
        fd_ = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes a lock that is already held an error instead of a wait without end. The
        // descriptor is then closed and set back to -1, which holds() reports.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // Closing the descriptor gives the lock back. The lock file stays and goes with the scratch
    // folder.
    ~OtherRun() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool holds() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Turns the Japanese words into events through the exercise library's own lookup, in the order
// given.
strativa::exercise::Events eventsOf(std::initializer_list<const char*> words) {
    strativa::exercise::Events events;
    for (const char* word : words)
        events.push_back(strativa::exercise::eventForWord(word));
    return events;
}

// A class set of two sheets in `folder`/class, answers to it of every kind,
// and a folder of someone else's.
bool writeAnswers(const QString& folder) {
    using namespace strativa::exercise;
    // The set is described in memory and just its class.json is written, with no PDFs, as marking
    // in these tests is given the folder and the answers. Sheet 2 has the events of sheet 1
    // without 火山灰.
    ClassSet set;
    set.level = 1;
    set.seed = 5;
    Exercise one;
    one.number = 1;
    one.events = eventsOf({"堆積", "火山灰", "隆起", "しん食"});
    Exercise two;
    two.number = 2;
    two.events = eventsOf({"堆積", "隆起", "しん食"});
    set.sheets = {one, two};
    // A copy of sheet 2 without its number, so the answer made from it belongs to no sheet of the
    // set.
    Exercise practice = two;
    practice.number.reset();
    Attempt attempt;
    attempt.events = two.events;
    const QDir dir(folder);
    // Stops at the first step that fails, and makes the folders before the files inside them.
    // mkdir fails for a folder that exists, so `folder` has to be new. Each bad table has one
    // fault: "No" in place of a number on its second line, a word that is not in the list, sheet 9
    // in a set of two, a step back, or a byte that is not valid UTF-8.
    return dir.mkdir(u"class"_s) && dir.mkdir(u"other"_s) &&
           strativa::test::writeBytes(dir.filePath(u"other/notes.txt"_s), "notes\n") &&
           strativa::test::writeBytes(dir.filePath(u"class/class.json"_s),
                                      QByteArray::fromStdString(classJson(set))) &&
           strativa::test::writeBytes(dir.filePath(u"practice.strativa"_s),
                                      QByteArray::fromStdString(answerJson(practice, attempt))) &&
           strativa::test::writeBytes(dir.filePath(u"right.csv"_s),
                                      "番号,こたえ\n1,堆積 火山灰 隆起 しん食\n") &&
           strativa::test::writeBytes(dir.filePath(u"number.csv"_s), "1,堆積\nNo,堆積\n") &&
           strativa::test::writeBytes(dir.filePath(u"word.csv"_s), "1,たいせき\n") &&
           strativa::test::writeBytes(dir.filePath(u"sheet.csv"_s), "9,堆積\n") &&
           strativa::test::writeBytes(dir.filePath(u"back.csv"_s), "1,堆積 もどる\n") &&
           strativa::test::writeBytes(dir.filePath(u"latin1.csv"_s), "1,\xe9\n") &&
           strativa::test::writeBytes(dir.filePath(u"damaged.json"_s), "{\"format\": ") &&
           strativa::test::writeBytes(dir.filePath(u"damaged.strativa"_s), "not an exercise\n");
}

// Circumstances that files alone cannot bring about: a lock or a mounted file system has to be
// held while the program runs.
enum class Situation { None, OtherRunWriting, FullDisk };

} // namespace

// Outside the unnamed namespace, since the macro has to be used at global scope. It makes the
// situation usable as a data column.
Q_DECLARE_METATYPE(Situation)

class TerminalTexts : public QObject {
    Q_OBJECT
private slots:
    // The rows give the three variables in their order of precedence: LC_ALL beats LC_MESSAGES,
    // which beats LANG. The encoding after the dot plays no part, and "jv_ID" makes sure that more
    // than the first letter is compared.
    void languageComesFromTheLocale_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<TerminalLanguage>("expected");
        const auto ja = TerminalLanguage::Japanese;
        const auto en = TerminalLanguage::English;
        QTest::newRow("LANG ja_JP.UTF-8") << QByteArray() << QByteArray() << "ja_JP.UTF-8"_ba << ja;
        QTest::newRow("LANG ja") << QByteArray() << QByteArray() << "ja"_ba << ja;
        QTest::newRow("LANG ja_JP.eucJP") << QByteArray() << QByteArray() << "ja_JP.eucJP"_ba << ja;
        QTest::newRow("LANG C.UTF-8") << QByteArray() << QByteArray() << "C.UTF-8"_ba << en;
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << en;
        QTest::newRow("not ja: jv_ID") << QByteArray() << QByteArray() << "jv_ID"_ba << en;
        QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << "ja_JP.UTF-8"_ba
                                               << "C"_ba << ja;
        QTest::newRow("LC_ALL over both") << "C.UTF-8"_ba
                                          << "ja_JP.UTF-8"_ba
                                          << "ja_JP"_ba << en;
        QTest::newRow("LC_ALL ja") << "ja_JP.UTF-8"_ba
                                   << "C"_ba
                                   << "C"_ba << ja;
    }
    void languageComesFromTheLocale() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(TerminalLanguage, expected);
        // The values are passed as arguments, so the environment of the test process is neither
        // read nor changed.
        QCOMPARE(strativa::terminalLanguageOf(lcAll, lcMessages, lang), expected);
    }

    // A Japanese line that dropped or renumbered a %N would print the wrong
    // value, or a bare "%2", to the teacher.
    void everyMessageHasItsValuesInJapanese() {
        QSet<QString> keys;
        for (const strativa::TerminalText& row : strativa::sheet::sheetTexts()) {
            const QString english = row.english.toString();
            // Messages are looked up by their English text, so a second row with the same key
            // would be ambiguous.
            QVERIFY2(!keys.contains(english), qPrintable(u"twice in the table: "_s + english));
            keys.insert(english);
            QVERIFY2(!row.japanese.isEmpty(), qPrintable(english));
            // Compared as sets: "%2 ... %1" in Japanese matches "%1 ... %2" in English, but a lost
            // %2 does not.
            QCOMPARE(placeholders(row.japanese), placeholders(row.english));
            QCOMPARE(optionsNamed(row.japanese), optionsNamed(row.english));
        }
    }

    // Every sheetText(u"...") in the program's sources, and every reason the
    // exercise library gives for leaving a candidate out, has its Japanese.
    void everyCallHasItsJapanese() {
        // Unlike the pattern in callsIn, this one requires the closing bracket right after the
        // literals, because sheetText is called with the text alone.
        static const QRegularExpression call(
            u"sheetText\\(\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\)"_s);
        int calls = 0;
        QDirIterator files(QStringLiteral(STRATIVA_SOURCE_DIR "/sheet"), {u"*.cpp"_s}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : call.globalMatch(source)) {
                const QString english = literalText(m.captured(1));
                ++calls;
                QVERIFY2(strativa::hasTerminalText(strativa::sheet::sheetTexts(), english),
                         qPrintable(file.fileName() + u": no Japanese for \""_s + english + u'"'));
            }
        }
        // Keeps the test from passing without having checked anything, as it would if the folder
        // were empty or the pattern no longer fitted the calls.
        QVERIFY(calls > 40);
        using strativa::exercise::Rejection;
        // Goes through the reasons by number, from 0 up to rejectionCount - 1, so a new reason is
        // covered as soon as the count includes it.
        for (int r = 0; r < strativa::exercise::rejectionCount; ++r) {
            const QString name = strativa::toQString(rejectionName(Rejection(r)));
            QVERIFY2(strativa::hasTerminalText(strativa::sheet::sheetTexts(), name),
                     qPrintable(name));
        }
    }

    // The desktop program's table, read from its source, against its calls.
    void everyDesktopMessageHasItsJapanese() {
        // Declared before the table, whose rows refer to these strings, and not touched again
        // afterwards.
        QStringList storage;
        const QList<strativa::TerminalText> table = tableIn(
            QStringLiteral(STRATIVA_SOURCE_DIR "/ui/command_line.cpp"), u"texts"_s, storage);
        // tableIn gives an empty list when it cannot find the table, and the loop below would then
        // pass without a single row.
        QVERIFY(table.size() >= 6);
        for (const strativa::TerminalText& row : table) {
            QVERIFY2(!row.japanese.isEmpty(), qPrintable(row.english.toString()));
            QCOMPARE(placeholders(row.japanese), placeholders(row.english));
            QCOMPARE(optionsNamed(row.japanese), optionsNamed(row.english));
        }
        const auto calls = callsIn(QStringLiteral(STRATIVA_SOURCE_DIR "/ui"), u"commandLineText"_s);
        // There must be at least as many calls as rows. This also catches a search that found no
        // calls at all, for example after a source file could not be opened.
        QVERIFY(calls.size() >= table.size());
        for (const auto& [file, english] : calls) {
            QVERIFY2(strativa::hasTerminalText(table, english),
                     qPrintable(file + u": no Japanese for \""_s + english + u'"'));
        }
    }

    // A message written straight to the terminal, around the tables, would
    // stay English under every locale.
    void noMessageIsWrittenAroundTheTables() {
        // Looks for an output function whose first argument is a string literal, or fprintf to
        // stderr or stdout with a literal as the second. The \b in front keeps names such as
        // snprintf from matching. Text that comes from a variable or a function call is not
        // reported.
        static const QRegularExpression straight(
            u"\\b(?:qWarning|qCritical|qInfo|fputs|puts|printf)\\s*\\(\\s*(?:u8)?\"|"
            u"\\bfprintf\\s*\\(\\s*std(?:err|out)\\s*,\\s*\""_s);
        for (const char* folder : {"/sheet", "/ui"}) {
            QDirIterator files(QStringLiteral(STRATIVA_SOURCE_DIR) + QLatin1String(folder),
                               {u"*.cpp"_s}, QDir::Files);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString source = QString::fromUtf8(file.readAll());
                const QRegularExpressionMatch m = straight.match(source);
                // Shows the place in the source, cut to 60 characters and to the first line of the
                // call.
                QVERIFY2(!m.hasMatch(),
                         qPrintable(file.fileName() + u": "_s +
                                    source.mid(m.capturedStart(), 60).section(u'\n', 0, 0)));
            }
        }
    }

    // Every kind of message the worksheet program writes, under a Japanese
    // locale: not one line of English of its own, and the same exit status
    // as under an English one. "{}" is a scratch folder holding a class set
    // of two sheets and answers to it, good and bad.
    void noEnglishIsLeftUnderAJapaneseLocale_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<int>("exitCode");
        // The arguments are split at each blank, so an argument in a row cannot contain one. The
        // exit code comes before the situation here, but after it in the columns, since most rows
        // leave the situation out.
        auto row = [&](const char* name, const QString& arguments, int exitCode,
                       Situation situation = Situation::None) {
            QTest::newRow(name) << arguments.split(u' ') << situation << exitCode;
        };
        row("unknown word", u"たいせき --out {}/a"_s, 2);
        row("unknown option", u"--colour --out {}/a"_s, 2);
        row("option without its value", u"堆積 --out"_s, 2);
        row("web-url of another scheme", u"--class 2 --level 1 --web-url ftp://x --out {}/a"_s, 2);
        row("web-url without a class", u"--level 1 --web-url https://school.example/ --out {}/a"_s,
            2);
        // The address has 23 characters plus 200, which makes 223 in all.
        row("web-url too long for a QR code",
            u"--class 2 --level 1 --web-url https://school.example/"_s + QString(200, u'a') +
                u" --out {}/a"_s,
            2);
        row("mark with a level", u"--mark {}/class {}/right.csv --level 1 --out {}/r"_s, 2);
        row("mark without answers", u"--mark {}/class --out {}/r"_s, 2);
        row("mark without --out", u"--mark {}/class {}/right.csv"_s, 2);
        row("mark a damaged class file", u"--mark {}/damaged.json {}/right.csv --out {}/r"_s, 2);
        row("mark a damaged answer file", u"--mark {}/class {}/damaged.strativa --out {}/r"_s, 2);
        row("mark a missing table", u"--mark {}/class {}/missing.csv --out {}/r"_s, 2);
        row("mark a line without a number", u"--mark {}/class {}/number.csv --out {}/r"_s, 2);
        row("mark an unknown word", u"--mark {}/class {}/word.csv --out {}/r"_s, 2);
        row("mark a sheet not in the set", u"--mark {}/class {}/sheet.csv --out {}/r"_s, 2);
        row("mark a step back", u"--mark {}/class {}/back.csv --out {}/r"_s, 2);
        row("mark a table not in UTF-8", u"--mark {}/class {}/latin1.csv --out {}/r"_s, 2);
        // The target is an existing file, which is expected to end with 1, while the faulty
        // answers in the rows above end with 2.
        row("mark into a file", u"--mark {}/class {}/right.csv --out {}/right.csv"_s, 1);
        row("marked, with an answer to no set",
            u"--mark {}/class {}/right.csv {}/practice.strativa --out {}/r"_s, 0);
        // Both this and the next target end with 2. The three after them, where the writing itself
        // cannot be done, end with 1.
        row("a folder of other files", u"堆積 --out {}/other"_s, 2);
        row("a folder inside a file", u"堆積 --out {}/right.csv/a"_s, 2);
        // No folder can be made under /proc, not even by root, so the row holds whoever runs the
        // tests.
        row("a folder that cannot be written", u"堆積 --out /proc/strativa-sheet"_s, 1);
        row("another run writing", u"堆積 --out {}/locked"_s, 1, Situation::OtherRunWriting);
        // The folder "disk" has to keep the name under which the test mounts its small file
        // system.
        row("a full disk", u"--class 2 --level 1 --seed 1 --out {}/disk/set"_s, 1,
            Situation::FullDisk);
        // The third fault is refused and ends the run with 3. The next row has the same words, but
        // with --on-refusal=continue the run goes on and ends with 0.
        row("a refused event", u"断層 断層 断層 --out {}/a"_s, 3);
        row("a refused event left out", u"断層 断層 断層 --on-refusal=continue --out {}/a"_s, 0);
        row("a single sheet", u"堆積 隆起 --out {}/a"_s, 0);
        row("an exercise of a level", u"--level 1 --seed 3 --out {}/a"_s, 0);
        row("a random history", u"--random 3 --seed 3 --out {}/a"_s, 0);
        row("a class set", u"--class 2 --level 1 --seed 1 --out {}/a"_s, 0);
    }
    void noEnglishIsLeftUnderAJapaneseLocale() {
        QFETCH(QStringList, arguments);
        QFETCH(Situation, situation);
        QFETCH(int, exitCode);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QVERIFY(writeAnswers(scratch.path()));
        // Puts the real scratch folder into the arguments. They are this row's own copy from
        // QFETCH, so the table of data is not changed.
        for (QString& argument : arguments)
            argument.replace(u"{}"_s, scratch.path());
        // The word after --out. In the row where --out comes last, value() gives an empty string
        // instead of reading past the end. The result is used for the lock below.
        const QString out = arguments.value(arguments.indexOf(u"--out"_s) + 1);
        // Both are empty unless the row asks for them. They are declared after the scratch folder
        // and so destroyed before it, which means the disk is unmounted before the folder is
        // deleted.
        std::optional<SmallDisk> disk;
        std::optional<OtherRun> other;
        if (situation == Situation::FullDisk) {
            disk.emplace(scratch.filePath(u"disk"_s));
            // Skips this row alone when the mount is not possible; the other rows still run.
            if (!disk->mounted())
                QSKIP("mounting a small file system needs root");
        }
        if (situation == Situation::OtherRunWriting) {
            other.emplace(out);
            QVERIFY(other->holds());
        }
        // Both runs use the same target. In the rows that end with 0, the second run therefore
        // meets the folder the first one wrote and is still expected to succeed.
        for (const QString& locale : {u"ja_JP.UTF-8"_s, u"C.UTF-8"_s}) {
            const Run run = runProgram(u"strativa-sheet"_s, arguments, locale, scratch.path());
            QCOMPARE(run.exitCode, exitCode);
            if (exitCode != 0)
                QVERIFY2(run.err.startsWith(u"strativa-sheet: "_s), qPrintable(run.err));
            // The English run is there for its exit status and the prefix of its errors. Its text
            // is not examined further.
            if (locale != u"ja_JP.UTF-8"_s)
                continue;
            // The scratch folder is added because a message can name a path in it that is not
            // among the arguments.
            QStringList given = arguments;
            given.append(scratch.path());
            const QString written = run.out + run.err;
            // Normal output and errors are checked together, line by line, so a report of success
            // is held to the same rule as an error.
            for (const QString& line : written.split(u'\n', Qt::SkipEmptyParts)) {
                const QString english = englishIn(line, given);
                QVERIFY2(english.isEmpty(),
                         qPrintable(u"English \""_s + english + u"\" in:\n"_s + written));
            }
        }
    }

    // `out` and `err` are fragments that must occur in the program's output. An empty one means
    // that the stream is not compared, not that it has to be empty. In `out`, %1 stands for the
    // full path of the program.
    void programsAnswerInTheLocalesLanguage_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString ja = u"ja_JP.UTF-8"_s, en = u"C.UTF-8"_s;
        const QString strativa = u"strativa"_s, sheet = u"strativa-sheet"_s;
        QTest::newRow("strativa --help ja")
            << strativa << QStringList{u"--help"_s} << ja << 0
            << u"使い方: %1 [オプション] [--] [ファイル.strativa]\n地層のシミュレーション"_s
            << QString();
        QTest::newRow("strativa --help, every line ja")
            << strativa << QStringList{u"--help"_s} << ja << 0 << u"このヘルプを表示する。"_s
            << QString();
        QTest::newRow("strativa --help en")
            << strativa << QStringList{u"--help"_s} << en << 0
            << u"Usage: %1 [options] [--] [FILE.strativa]\nA rock-layer simulation"_s << QString();
        QTest::newRow("strativa --help LC_ALL ja")
            << strativa << QStringList{u"-h"_s} << u"LC_ALL=ja_JP.UTF-8"_s << 0
            << u"開くもんだいのファイル。"_s << QString();
        // The desktop program ends with 1 for an unknown option, while strativa-sheet ends with 2
        // for the same one further down.
        QTest::newRow("strativa unknown option ja")
            << strativa << QStringList{u"--colour"_s} << ja << 1 << QString()
            << u"strativa: 'colour' は未知のオプションです。\n使い方は 'strativa --help' で表示されます。\n"_s;
        QTest::newRow("strativa two files ja")
            << strativa << QStringList{u"a.strativa"_s, u"b.strativa"_s} << ja << 1 << QString()
            << u"strativa: もんだいのファイルは一度に一つだけ開けます\n"_s;
        QTest::newRow("strativa two files en")
            << strativa << QStringList{u"a.strativa"_s, u"b.strativa"_s} << en << 1 << QString()
            << u"strativa: only one exercise file can be opened at a time\nTry 'strativa --help'.\n"_s;
        QTest::newRow("sheet --help ja")
            << sheet << QStringList{u"--help"_s} << ja << 0
            << u"使い方: strativa-sheet [オプション] ことば... --out DIR\n"_s << QString();
        QTest::newRow("sheet --help ja, the words and the end")
            << sheet << QStringList{u"--help"_s} << ja << 0
            << u"区切ります）:\n  堆積 (deposition)\n"_s << QString();
        QTest::newRow("sheet --help en")
            << sheet << QStringList{u"--help"_s} << en << 0
            << u"Usage: strativa-sheet [options] WORD... --out DIR\n"_s << QString();
        QTest::newRow("sheet unknown word ja")
            << sheet << QStringList{u"たいせき"_s, u"--out"_s, u"x"_s} << ja << 2 << QString()
            << u"strativa-sheet: 「たいせき」というできごとはありません。使えることばは次のとおりです：\n  堆積"_s;
        QTest::newRow("sheet unknown word en")
            << sheet << QStringList{u"たいせき"_s, u"--out"_s, u"x"_s} << en << 2 << QString()
            << u"strativa-sheet: unknown event word \"たいせき\"; the words are:\n  堆積"_s;
        QTest::newRow("sheet unknown option ja")
            << sheet << QStringList{u"--colour"_s} << ja << 2 << QString()
            << u"strativa-sheet: 'colour' は未知のオプションです。\n使い方は 'strativa-sheet --help' で表示されます。\n"_s;
        QTest::newRow("sheet bad level ja")
            << sheet << QStringList{u"--level"_s, u"4"_s, u"--out"_s, u"x"_s} << ja << 2
            << QString() << u"--level は 1、2、3 のどれかです（「4」は使えません）"_s;
        // The first two faults go through, so the message names the third event and the run ends
        // with 3.
        QTest::newRow("sheet refused event ja")
            << sheet << QStringList{u"断層"_s, u"断層"_s, u"断層"_s, u"--out"_s, u"x"_s} << ja << 3
            << QString() << u"3 番目のできごと（断層）は行えませんでした：\n    これ以上断層"_s;
    }
    void programsAnswerInTheLocalesLanguage() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Built in the same way as in runProgram, because the usage line repeats the path under
        // which the program was started.
        const QString path = QDir(strativa::deliveredDataDir()).filePath(program);
        const Run run = runProgram(program, arguments, locale);
        QCOMPARE(run.exitCode, exitCode);
        if (!out.isEmpty())
            QVERIFY2(run.out.contains(out.replace(u"%1"_s, path)), qPrintable(run.out));
        if (!err.isEmpty())
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // Not one English sentence of the program's own is left in Japanese.
        if (locale != u"C.UTF-8"_s) {
            // A fixed list of words is used here, not englishIn, because the Japanese help
            // contains Latin words by design, such as the "(deposition)" after 堆積.
            for (const QString& english : {u"Usage"_s, u"Options"_s, u"Displays"_s, u"Try '"_s,
                                           u"unknown"_s, u"nothing was written"_s})
                QVERIFY2(!(run.out + run.err).contains(english), qPrintable(run.out + run.err));
        }
    }

    // A class set's report, in Japanese, with its reasons and the count.
    void classSetIsReportedInJapanese() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString out = scratch.filePath(u"class-3a"_s);
        const Run run = runProgram(
            u"strativa-sheet"_s,
            {u"--class"_s, u"3"_s, u"--level"_s, u"2"_s, u"--seed"_s, u"7"_s, u"--out"_s, out},
            u"ja_JP.UTF-8"_s);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(
                     out + u" に 3 枚のクラスセット（レベル 2、シード 7）を書きました（"_s),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(u"通りの候補を試しました"_s), qPrintable(run.out));
        // The report belongs on the normal output. A successful run leaves the error stream empty.
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }
};

// Creates a QCoreApplication instead of a full QApplication, so these tests need no display. They
// work with files and child processes alone.
QTEST_GUILESS_MAIN(TerminalTexts)
#include "tst_terminal_texts.moc"
