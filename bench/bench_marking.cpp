// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Marking a class: 200 answers to a level-3 class set of 30 sheets, half of
// them answer files and half typed on one table, a third of them right, the
// others with two neighbouring events exchanged or cut short. Times the
// whole of strativa-sheet --mark below its command line: reading, replaying
// and writing results.csv and results.pdf, on all cores and on one thread.

#include "bench_support.h"
#include "exercise_words.h"
#include "generator.h"
#include "marking.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace strativa;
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

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

    std::printf("Marking %d answers (%lld answer files, one table) to %d level-3 sheets, best "
                "of %d:\n",
                answers, static_cast<long long>(files.size() - 1), sheets, rounds);
    for (int threads : {0, 1}) {
        qint64 best = -1;
        qint64 bestWrite = -1;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            const MarkingRead read = markAnswers(dir.path(), files, programDir, threads);
            const qint64 marked = clock.elapsed();
            if (!read.marking || read.marking->answers.size() != answers)
                return 1;
            QString error;
            if (writeResults(QDir(dir.path()).filePath(u"results"_s), *read.marking, &error) !=
                ResultsWrite::Written)
                return 1;
            const qint64 all = clock.elapsed();
            if (best < 0 || all < best) {
                best = all;
                bestWrite = all - marked;
            }
        }
        std::printf("  %-12s %6lld ms (of which writing the results %lld ms)\n",
                    threads == 0 ? "all cores" : "one thread", static_cast<long long>(best),
                    static_cast<long long>(bestWrite));
    }
    return 0;
}
