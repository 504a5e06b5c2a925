// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "terminal_texts.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string>

namespace strativa::exercise {
struct FileFailure;
}

namespace strativa::sheet {

// What strativa-sheet writes to the terminal, in the locale's language: the
// English as written at the call, or its Japanese from the one table in
// sheet_texts.cpp. A new message is written as sheetText(u"...") and
// given its Japanese line there; the tests find the calls without one.
QString sheetText(QStringView english);

// The English of `strativa-sheet --help`, before and after its list of
// words: named once, for the call and for its row in the table.
inline constexpr QStringView sheetHelpUsage =
    u"Usage: strativa-sheet [options] WORD... --out DIR\n"
    u"       strativa-sheet [options] --level L [--seed S] --out DIR\n"
    u"       strativa-sheet [options] --class N --level L [--seed S] --out DIR\n"
    u"       strativa-sheet [options] --random N [--seed S] --out DIR\n"
    u"       strativa-sheet --mark SET FILE... --out DIR\n"
    u"\n"
    u"Replays a lesson from START through the given events, or through a drawn\n"
    u"exercise, and writes into DIR the picture of every step (step-01.png ...),\n"
    u"the list of past events (list.txt) and a two-page worksheet (sheet.pdf).\n"
    u"A class set writes pupils.pdf (a page per pupil), answers.pdf (the teacher's\n"
    u"booklet), class.json and exercise-NN.strativa, one per sheet. --mark marks\n"
    u"the answers to the class set SET (answer files .strativa, and tables of typed\n"
    u"answers: a line per pupil, the sheet's number, then the words) and writes\n"
    u"results.csv and results.pdf.\n"
    u"\n"
    u"Examples:\n"
    u"  strativa-sheet 堆積 隆起 しん食 沈降 堆積 --column 60,180 --out sheet-a\n"
    u"  strativa-sheet --class 30 --level 2 --seed 7 --mono --out class-3a\n"
    u"\n"
    u"Options:\n"
    u"  --out DIR                 the folder to write (new, empty, or an earlier sheet's)\n"
    u"  --level L                 an exercise that can be solved: 1 (堆積 隆起 沈降\n"
    u"                            しん食 火山灰, 3 or 4 events), 2 (all eight, 5 or 6),\n"
    u"                            3 (all eight, 7 or 8, one fold and one fault at most)\n"
    u"  --class N                 a class set of N different exercises (1 to 200)\n"
    u"  --seed S                  the seed of the drawn history; the same seed, the\n"
    u"                            same files\n"
    u"  --web-url URL             a QR code on every pupil's page that opens the\n"
    u"                            sheet in the web edition at URL\n"
    u"  --mono                    black-and-white fills for a greyscale printer\n"
    u"  --note-swaps              tell the pupil that neighbouring steps that give the\n"
    u"                            same section may be written in either order (the\n"
    u"                            key marks them always)\n"
    u"  --scale K                 enlarge the step pictures K times (1 to 16)\n"
    u"  --column X[,X...]         columnar sections of up to 4 columns (0 to 356;\n"
    u"                            60,180,300 for an exercise of a level)\n"
    u"  --on-refusal=stop         a refused event ends the replay, nothing is written\n"
    u"                            (the default)\n"
    u"  --on-refusal=continue     a refused event is left out and the replay goes on\n"
    u"  --random N                a random history of N events (1 to 14)\n"
    u"  --mark SET                mark the answers FILE... to the class set SET\n"
    u"                            (its folder or its class.json)\n"
    u"  -h, --help                this text\n"
    u"  --version                 the version\n"
    u"\n"
    u"Words (separated by blanks or commas):\n";
inline constexpr QStringView sheetHelpExitStatus =
    u"\n\n"
    u"Exit status: 0 written, 1 the folder could not be written (a full disk, or\n"
    u"another run writing into it), 2 bad input (an argument, SOURCE_DATE_EPOCH,\n"
    u"an output folder that holds other files, or a file to mark that cannot be\n"
    u"read), 3 an event was refused (--on-refusal=stop), 4 no history could be\n"
    u"made.\n";
QString sheetText(QStringView english, TerminalLanguage language);

// From now on, sheetText(english) answers in `language` whatever the locale:
// the desktop's teacher's tools speak Japanese as its windows do.
void setSheetTextLanguage(TerminalLanguage language);
// A system error (an errno value) in the locale's language: the common ones
// from the table, the C library's own words for the rest.
QString systemErrorText(int error);
// The same for the exercise library's reads and writes of files.
std::string failureWords(const exercise::FileFailure& failure);

// The table itself, for the tests.
std::span<const TerminalText> sheetTexts();

} // namespace strativa::sheet
