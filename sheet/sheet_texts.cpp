// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_texts.h"

#include <atomic>

namespace strativa::sheet {

namespace {

// Sorted by the file that says it, so that a message and its Japanese are
// easy to find together.
constexpr TerminalText table[] = {
    // main.cpp
    {u"argument %1 is not valid UTF-8 text; name folders and events in UTF-8",
     u"%1 番目の引数が UTF-8 の文字列ではありません。フォルダーとできごとは UTF-8 "
     u"で書いてください"},
    {u"\nTry 'strativa-sheet --help'.", u"\n使い方は 'strativa-sheet --help' で表示されます。"},
    {u"; nothing was written", u"。何も書いていません"},
    {u"%1 %2", u"%2 %1 通り"},
    {u"%1 candidates tried%2", u"%1 通りの候補を試しました%2"},
    {u", rejected: ", u"。除いたもの："},
    {u", ", u"、"},
    {u"class set of %1 sheets, level %2, seed %3 written to %4 (%5)",
     u"%4 に %1 枚のクラスセット（レベル %2、シード %3）を書きました（%5）"},
    {u"no exercise of level %1 was found for seed %2 (%3)",
     u"シード %2 ではレベル %1 のもんだいが見つかりませんでした（%3）"},
    {u"seed %1: %2", u"シード %1：%2"},
    {u"no history of %1 events was found for seed %2",
     u"シード %2 では %1 このできごとの歴史が見つかりませんでした"},
    {u"the replay stopped there (--on-refusal=stop); nothing was written",
     u"そこでくり返しを止めました（--on-refusal=stop）。何も書いていません"},
    {u"1 step written to %1", u"%1 に 1 ステップを書きました"},
    {u"%1 steps written to %2", u"%2 に %1 ステップを書きました"},
    // The exercise library's reasons for leaving a candidate out.
    {u"none", u"なし"},
    {u"refused or ended early", u"できごとが行えない、または途中で終わる"},
    {u"open space below rock", u"岩の下にすき間がある"},
    {u"event without a trace", u"あとの残らないできごと"},
    {u"open space of the other medium", u"すき間が、終わりの海や陸とちがう色"},
    {u"lava bodies touch", u"溶岩どうしがふれる"},
    {u"two events without a trace", u"あとの残らない二つのできごと"},
    {u"too many right orders", u"正しい順が多すぎる"},
    // sheet_options.cpp
    {u"--column has an empty entry in \"%1\"; give columns such as 60,180",
     u"--column の「%1」に空の項目があります。60,180 のように列を書いてください"},
    {u"--column needs columns from 0 to %1, not \"%2\"",
     u"--column の列は 0 から %1 までです（「%2」は使えません）"},
    {u"--column takes at most %1 columns", u"--column の列は %1 つまでです"},
    {u"--random needs a number of events from 1 to %1, not \"%2\"",
     u"--random のできごとの数は 1 から %1 までです（「%2」は使えません）"},
    {u"--level is 1, 2 or 3, not \"%1\"", u"--level は 1、2、3 のどれかです（「%1」は使えません）"},
    {u"--class needs a number of sheets from 1 to %1, not \"%2\"",
     u"--class の枚数は 1 から %1 までです（「%2」は使えません）"},
    {u"--class goes with --level 1, 2 or 3",
     u"--class には --level 1、2、3 のどれかをつけてください"},
    {u"give either --random N or --level L, not both",
     u"--random N と --level L はどちらか一つだけにしてください"},
    {u"--seed needs a whole number of 0 or more, not \"%1\"",
     u"--seed は 0 以上の整数です（「%1」は使えません）"},
    {u"--seed goes with --random N, --level L or --class N",
     u"--seed には --random N、--level L、--class N のどれかをつけてください"},
    {u"--seed of an exercise is at most %1, not \"%2\"",
     u"もんだいの --seed は %1 までです（「%2」は使えません）"},
    {u"--scale needs a whole number from 1 to %1, not \"%2\"",
     u"--scale は 1 から %1 までの整数です（「%2」は使えません）"},
    {u"--on-refusal is continue or stop, not \"%1\"",
     u"--on-refusal は continue か stop です（「%1」は使えません）"},
    {u"give either event words or --random N or --level L, not both",
     u"できごとのことばと --random N・--level L は、どちらか一方だけにしてください"},
    {u"name the events to replay, or ask for --random N or --level L",
     u"くり返すできごとを書くか、--random N または --level L をつけてください"},
    {u"unknown event word \"%1\"; the words are:\n%2",
     u"「%1」というできごとはありません。使えることばは次のとおりです：\n%2"},
    {u"--out DIR is needed: the folder to write the sheet into",
     u"--out DIR をつけてください：プリントを書き込むフォルダーです"},
    {u"--out needs a folder name", u"--out にはフォルダーの名前が要ります"},
    {u"SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to %1, not \"%2\"",
     u"SOURCE_DATE_EPOCH は 0 から %1 までの秒数（整数）です（「%2」は使えません）"},
    {u"Usage: strativa-sheet [options] WORD... --out DIR\n"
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
     u"  -h, --help                this text\n"
     u"  --version                 the version\n"
     u"\n"
     u"Words (separated by blanks or commas):\n",
     u"使い方: strativa-sheet [オプション] ことば... --out DIR\n"
     u"        strativa-sheet [オプション] --level L [--seed S] --out DIR\n"
     u"        strativa-sheet [オプション] --class N --level L [--seed S] --out DIR\n"
     u"        strativa-sheet [オプション] --random N [--seed S] --out DIR\n"
     u"        strativa-sheet --mark SET ファイル... --out DIR\n"
     u"\n"
     u"ＳＴＡＲＴから、書いたできごと、または選ばれたもんだいのできごとを順にくり返し、\n"
     u"フォルダー DIR に、ステップごとの絵（step-01.png …）、過去のできごとの表\n"
     u"（list.txt）、2 ページのプリント（sheet.pdf）を書きます。クラスセットでは、\n"
     u"児童・生徒ごとに 1 ページの pupils.pdf、先生用の解答集 answers.pdf、class.json、\n"
     u"1 枚ごとの exercise-NN.strativa を書きます。--mark は、クラスセット SET への\n"
     u"こたえ（こたえのファイル .strativa と、打ち込んだこたえの表：1 行に 1 人、\n"
     u"プリントの番号、続けてできごとのことば）を採点し、results.csv と results.pdf を\n"
     u"書きます。\n"
     u"\n"
     u"例:\n"
     u"  strativa-sheet 堆積 隆起 しん食 沈降 堆積 --column 60,180 --out sheet-a\n"
     u"  strativa-sheet --class 30 --level 2 --seed 7 --mono --out class-3a\n"
     u"\n"
     u"オプション:\n"
     u"  --out DIR                 書き込むフォルダー（新しいもの、空のもの、または前に\n"
     u"                            作ったプリントのもの）\n"
     u"  --level L                 解けるもんだい：1（堆積 隆起 沈降 しん食 火山灰、\n"
     u"                            できごと 3 か 4 こ）、2（8 種類すべて、5 か 6 こ）、\n"
     u"                            3（8 種類すべて、7 か 8 こ、しゅう曲と断層は 1 回まで）\n"
     u"  --class N                 N 枚のちがうもんだいのクラスセット（1〜200）\n"
     u"  --seed S                  選ぶもとになる数（シード）。同じシードからは同じ\n"
     u"                            ファイルができます\n"
     u"  --web-url URL             児童・生徒のページごとに、URL のウェブ版でそのプリントを\n"
     u"                            開く QR コードを印刷する\n"
     u"  --mono                    白黒の印刷機のための白黒のぬり分け\n"
     u"  --note-swaps              となり合うステップで、入れかえても同じ断面になるものは\n"
     u"                            どちらの順に書いてもよいと児童・生徒に知らせる\n"
     u"                            （解答にはいつも印がつきます）\n"
     u"  --scale K                 ステップの絵を K 倍に大きくする（1〜16）\n"
     u"  --column X[,X...]         柱状図にする列、4 つまで（0〜356。レベルのもんだいでは\n"
     u"                            60,180,300）\n"
     u"  --on-refusal=stop         行えないできごとがあればそこで止め、何も書かない\n"
     u"                            （ふつうはこちら）\n"
     u"  --on-refusal=continue     行えないできごとは飛ばして続ける\n"
     u"  --random N                N このできごとの、でたらめな歴史（1〜14）\n"
     u"  -h, --help                この説明\n"
     u"  --version                 版\n"
     u"\n"
     u"ことば（空白またはコンマで区切ります）:\n"},
    {u"\n\n"
     u"Exit status: 0 written, 1 the folder could not be written, 2 bad input (an\n"
     u"argument, SOURCE_DATE_EPOCH, or an output folder that holds other files),\n"
     u"3 an event was refused (--on-refusal=stop), 4 no history could be made.\n",
     u"\n\n"
     u"終了コード: 0 書けた、1 フォルダーに書けなかった、2 入力のまちがい（引数、\n"
     u"SOURCE_DATE_EPOCH、またはほかのファイルがある書き込み先）、3 行えないできごとが\n"
     u"あった（--on-refusal=stop）、4 歴史が作れなかった。\n"},
    {u"--web-url needs the web edition's address, such as "
     u"https://school.example/strativa/index.html, not \"%1\"",
     u"--web-url にはウェブ版のアドレスを https://school.example/strativa/index.html "
     u"のように書いてください（「%1」は使えません）"},
    {u"--web-url goes with --class N", u"--web-url には --class N をつけてください"},
    {u"--web-url is %1 characters long; a QR code that scans from paper holds an "
     u"address of at most %2",
     u"--web-url が %1 文字あります。紙から読める QR コードに入るアドレスは %2 文字までです"},
    {u"--mark takes the answers alone, not --level, --class, --random or --web-url",
     u"--mark にはこたえだけをわたしてください（--level、--class、--random、--web-url "
     u"はつけません）"},
    {u"--mark SET needs the answer files or tables to mark",
     u"--mark SET には、採点するこたえのファイルか表をつけてください"},
    {u"--out DIR is needed: the folder to write the results into",
     u"--out DIR をつけてください：結果を書き込むフォルダーです"},
    // replay.cpp
    {u"event %1 (%2) was not carried out:", u"%1 番目のできごと（%2）は行えませんでした："},
    // class_set.cpp
    {u"only %1 different exercises of level %2 were found for %3 sheets within %4 candidates",
     u"%4 通りの候補から、%3 枚分のちがうレベル %2 のもんだいは %1 通りしか見つかりませんでした"},
    // marking.cpp, results_pdf.cpp
    {u"%1 answers marked, results written to %2",
     u"%1 人分のこたえを採点し、結果を %2 に書きました"},
    {u"%1 line %2", u"%1 の %2 行目"},
    {u": ", u"："},
    {u"%1: the answer is to an exercise of no class set; reported, not marked",
     u"%1：クラスのプリントではないもんだいのこたえです。採点していません"},
    {u"%1: the set has no sheet %2; reported, not marked",
     u"%1：このクラスに No. %2 のプリントはありません。採点していません"},
    {u"%1: the answer is to another exercise than the set's sheet %2; reported, not marked",
     u"%1：このクラスの No. %2 とはちがうもんだいのこたえです。採点していません"},
    {u": not UTF-8 text; save the table as CSV in UTF-8",
     u"：UTF-8 の文字ではありません。表は UTF-8 の CSV でほぞんしてください"},
    {u": \"%1\" is not a sheet number; a line is the number, then the events",
     u"：「%1」はプリントの番号ではありません。1 行に、番号、続けてできごとを書きます"},
    {u": the set has no sheet %1 (its sheets: %2)",
     u"：このクラスに No. %1 のプリントはありません（あるのは %2）"},
    {u": unknown event word \"%1\"; the words are:\n%2",
     u"：「%1」というできごとはありません。使えることばは次のとおりです：\n%2"},
    {u": \"%1\" is a step back, not an event of an answer",
     u"：「%1」は１つ前にもどることで、こたえのできごとではありません"},
    {u"sheet %1 of the class set is refused at its event %2",
     u"クラスの No. %1 のプリントは、%2 番目のできごとが行えません"},
    {u"cannot write %1: %2", u"%1 を書けません：%2"},
    {u"the results could not be laid out as a PDF", u"結果を PDF にできませんでした"},
    // sheet_files.cpp, worksheet.cpp
    {u"cannot write %1", u"%1 を書けません"},
    {u"cannot write %1: the disk is full", u"%1 を書けません：ディスクがいっぱいです"},
    {u"nothing could be written to %1", u"%1 には何も書けませんでした"},
    // sheet_folder.cpp
    {u"%1 holds other files (\"%2\"); name a new or empty folder, or an earlier sheet's folder",
     u"%1 にはほかのファイル（「%2」）があります。新しいフォルダーか空のフォルダー、または前に"
     u"作ったプリントのフォルダーを指定してください"},
    {u"cannot move %1 into %2", u"%1 を %2 に移せません"},
    {u"%1 is not a folder", u"%1 はフォルダーではありません"},
    {u"the folder %1 does not exist", u"フォルダー %1 がありません"},
    {u"%1 is a symbolic link; name the folder itself",
     u"%1 はシンボリックリンクです。フォルダーそのものを指定してください"},
    {u"%1 exists and is not a folder", u"%1 がありますが、フォルダーではありません"},
    {u"cannot write into %1: %2", u"%1 に書き込めません：%2"},
    {u"cannot make the folder %1", u"フォルダー %1 を作れません"},
    {u"another strativa-sheet is writing into %1 now; run again when it has finished",
     u"いま、ほかのプリント作りが %1 に書き込んでいます。終わってからもう一度行ってください"},
    {u"cannot replace %1: %2", u"%1 を置きかえられません：%2"},
    {u"%1 holds other files (\"%2\"); the earlier files are in %3",
     u"%1 にほかのファイル（「%2」）があります。前のファイルは %3 にあります"},
};

} // namespace

QString sheetText(QStringView english, TerminalLanguage language) {
    return terminalText(table, english, language);
}

namespace {

// -1 until a program chooses; then the language it chose.
std::atomic<int> chosenLanguage{-1};

} // namespace

QString sheetText(QStringView english) {
    static const TerminalLanguage fromLocale = terminalLanguage();
    const int chosen = chosenLanguage.load(std::memory_order_relaxed);
    return sheetText(english, chosen < 0 ? fromLocale : TerminalLanguage(chosen));
}

void setSheetTextLanguage(TerminalLanguage language) {
    chosenLanguage.store(int(language), std::memory_order_relaxed);
}

std::span<const TerminalText> sheetTexts() {
    return table;
}

} // namespace strativa::sheet
