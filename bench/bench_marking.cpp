// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Marking a class: 200 answers to a level-3 class set of 30 sheets, half of
// them answer files and half typed on one table, a third of them right, the
// others with two neighbouring events exchanged or cut short. Times the
// whole of strativa-sheet --mark below its command line: reading, replaying
// and writing results.csv and results.pdf, on all cores and on one thread.
// The floor, timed in the same rounds, marks the first answer file alone: it
// pays for reading the class set and writing the results, so the time over
// it divided among the other answers is what one more answer costs.

#include "bench_support.h"
#include "exercise_words.h"
#include "generator.h"
#include "marking.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;
using namespace strativa::exercise;
using namespace strativa::sheet;

namespace {

constexpr int sheets = 30;
constexpr int answers = 200;
constexpr int rounds = 3;

Events answerTo(const Events& sheet, int pupil) {
    Events given = sheet;
    if (pupil % 3 == 1)
        std::swap(given[std::size_t(pupil) % (given.size() - 1)],
                  given[std::size_t(pupil) % (given.size() - 1) + 1]);
    if (pupil % 3 == 2)
        given.resize(given.size() - 1);
    return given;
}

struct Times {
    std::vector<double> all;
    std::vector<double> writing;
};

// One marking of `files` and its results written, into `times`; false when
// the marking does not hold the `expected` answers or cannot be written.
bool markOnce(const QString& setDir, const QStringList& files, const QString& programDir,
              int threads, qsizetype expected, const QString& out, Times& times) {
    QElapsedTimer clock;
    clock.start();
    const MarkingRead read = markAnswers(setDir, files, programDir, threads);
    const double marked = nowMs(clock);
    if (!read.marking || read.marking->answers.size() != expected)
        return false;
    QString error;
    if (writeResults(out, *read.marking, &error) != ResultsWrite::Written)
        return false;
    const double all = nowMs(clock);
    times.all.push_back(all);
    times.writing.push_back(all - marked);
    return true;
}

void printSpread(const char* label, const std::vector<double>& values) {
    std::printf("%s %7.0f / %7.0f / %7.0f", label, *std::min_element(values.begin(), values.end()),
                statsOf(values).median, statsOf(values).worst);
}

} // namespace

int main(int argc, char* argv[]) {
    chooseDefaultPlatform();
    QGuiApplication app(argc, argv);
    const QString programDir = deliveredDataDir();
    const GeneratedClassSet generated = generateClassSet(3, 29, sheets, toUtf8(programDir), 0);
    if (!generated.complete)
        return 1;
    QTemporaryDir dir;
    QFile classFile(QDir(dir.path()).filePath(u"class.json"_s));
    classFile.open(QIODevice::WriteOnly);
    classFile.write(QByteArray::fromStdString(classJson(generated.set)));
    classFile.close();
    QStringList files{QDir(dir.path()).filePath(u"paper.csv"_s)};
    QByteArray typed;
    for (int pupil = 0; pupil < answers; ++pupil) {
        const Exercise& sheet = generated.set.sheets[std::size_t(pupil % sheets)];
        const Events given = answerTo(sheet.events, pupil);
        if (pupil % 2 == 0) {
            Attempt attempt;
            attempt.events = given;
            attempt.seconds = 300 + pupil;
            const QString path =
                QDir(dir.path()).filePath(u"pupil-%1.strativa"_s.arg(pupil, 3, 10, QChar(u'0')));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::fromStdString(answerJson(sheet, attempt)));
            files.append(path);
            continue;
        }
        typed += QByteArray::number(*sheet.number);
        for (EventCode code : given)
            typed += ',' + QByteArray::fromStdString(eventWord(code));
        typed += '\n';
    }
    QFile paper(files.first());
    paper.open(QIODevice::WriteOnly);
    paper.write(typed);
    paper.close();

    std::printf("Marking %d answers (%lld answer files, one table) to %d level-3 sheets, "
                "beside a floor of one answer file, %d rounds (min / median / max ms):\n",
                answers, static_cast<long long>(files.size() - 1), sheets, rounds);
    const QStringList floorFiles{files.at(1)};
    for (int threads : {0, 1}) {
        Times whole;
        Times floor;
        // Alternating the two keeps them under the same load.
        for (int round = 0; round < rounds; ++round) {
            if (!markOnce(dir.path(), files, programDir, threads, answers,
                          QDir(dir.path()).filePath(u"results"_s), whole) ||
                !markOnce(dir.path(), floorFiles, programDir, threads, 1,
                          QDir(dir.path()).filePath(u"floor-results"_s), floor))
                return 1;
        }
        std::printf("  %s:\n", threads == 0 ? "all cores" : "one thread");
        printSpread("    all answers", whole.all);
        printSpread("   writing the results", whole.writing);
        std::printf("\n");
        printSpread("    floor      ", floor.all);
        printSpread("   writing the results", floor.writing);
        std::printf("\n    %.2f ms an answer over the floor\n",
                    (statsOf(whole.all).median - statsOf(floor.all).median) / (answers - 1));
    }
    return 0;
}
