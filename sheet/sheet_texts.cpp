// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_texts.h"

#include "exercise_file.h"
#include "qt_bridge.h"

#include <atomic>
#include <cerrno>
#include <cstring>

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
    {u"Nothing was written.", u"何も書いていません。"},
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
    {u"1 answer marked, results written to %1", u"こたえ 1 こを採点し、%1 に結果を書きました"},
    {u"%1 answers marked, results written to %2", u"こたえ %1 こを採点し、%2 に結果を書きました"},
    {u"the run stopped on an internal error (%1)", u"プログラムの中のエラーで止まりました（%1）"},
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
    {u"--web-url needs the web edition's address, such as "
     u"https://school.example/strativa/index.html, not \"%1\"",
     u"--web-url には、https://school.example/strativa/index.html のような、ウェブ版の"
     u"アドレスを書いてください（「%1」は使えません）"},
    {u"--web-url goes with --class N", u"--web-url には --class N をつけてください"},
    {u"--web-url is %1 characters long; a QR code that scans from paper holds an address of at "
     u"most %2",
     u"--web-url のアドレスが %1 文字あります。紙から読みとれる QR コードに入るのは %2 "
     u"文字までです"},
    {u"--mark takes the answers alone, not --level, --class, --random or --web-url",
     u"--mark には、こたえだけをつけてください（--level、--class、--random、--web-url "
     u"はつけられません）"},
    {u"--mark SET needs the answer files or tables to mark",
     u"--mark SET には、採点するこたえのファイルか表をつけてください"},
    {u"--out DIR is needed: the folder to write the results into",
     u"--out DIR をつけてください：結果を書き込むフォルダーです"},
    {u"SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to %1, not \"%2\"",
     u"SOURCE_DATE_EPOCH は 0 から %1 までの秒数（整数）です（「%2」は使えません）"},
    {sheetHelpUsage,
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
     u"  --mark SET                クラスセット SET（そのフォルダーか class.json）への\n"
     u"                            こたえ ファイル... を採点する\n"
     u"  -h, --help                この説明\n"
     u"  --version                 版\n"
     u"\n"
     u"ことば（空白またはコンマで区切ります）:\n"},
    {sheetHelpExitStatus,
     u"\n\n"
     u"終了コード: 0 書けた、1 フォルダーに書けなかった（ディスクがいっぱい、または別の\n"
     u"実行が書き込み中）、2 入力のまちがい（引数、SOURCE_DATE_EPOCH、ほかのファイルが\n"
     u"ある書き込み先、または読めない採点用のファイル）、3 行えないできごとがあった\n"
     u"（--on-refusal=stop）、4 歴史が作れなかった。\n"},
    // replay.cpp
    {u"event %1 (%2) was not carried out:", u"%1 番目のできごと（%2）は行えませんでした："},
    // class_set.cpp
    {u"only %1 different exercises of level %2 were found for %3 sheets within %4 candidates",
     u"%4 通りの候補から、%3 枚分のちがうレベル %2 のもんだいは %1 通りしか見つかりませんでした"},
    // sheet_files.cpp, worksheet.cpp, results_pdf.cpp
    {u"cannot write %1", u"%1 を書けません"},
    {u"cannot write %1: %2", u"%1 を書けません：%2"},
    {u"nothing could be written to %1", u"%1 には何も書けませんでした"},
    {u"the results could not be laid out as a PDF", u"結果を PDF にできませんでした"},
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
     u"いま別の strativa-sheet が %1 に書き込んでいます。それが終わってから、もう一度"
     u"実行してください"},
    {u"cannot replace %1: %2", u"%1 を置きかえられません：%2"},
    {u"%1 holds other files (\"%2\"); the earlier files are in %3",
     u"%1 にはほかのファイル（「%2」）があります。前のファイルは %3 にあります"},
    // marking.cpp
    {u"%1 line %2", u"%1 の %2 行目"},
    {u"%1: %2", u"%1：%2"},
    {u"%1: the answer is to an exercise of no class set; reported, not marked",
     u"%1：クラスセットのもんだいのこたえではありません。結果にはのせますが、採点はしません"},
    {u"%1: the set has no sheet %2; reported, not marked",
     u"%1：このクラスセットに No. %2 のプリントはありません。結果にはのせますが、採点はしません"},
    {u"%1: the answer is to another exercise than the set's sheet %2; reported, not marked",
     u"%1：このクラスセットの No. %2 とはちがうもんだいのこたえです。結果にはのせますが、"
     u"採点はしません"},
    {u"%1: not UTF-8 text; save the table as CSV in UTF-8",
     u"%1：UTF-8 の文字ではありません。表は UTF-8 の CSV で保存してください"},
    {u"%1: \"%2\" is not a sheet number; a line is the number, then the events",
     u"%1：「%2」はプリントの番号ではありません。1 行に、番号、続けてできごとを書きます"},
    {u"%1: the set has no sheet %2 (its sheets: %3)",
     u"%1：このクラスセットに No. %2 のプリントはありません（あるのは %3）"},
    {u"%1: unknown event word \"%2\"; the words are:\n%3",
     u"%1：「%2」というできごとはありません。使えることばは次のとおりです：\n%3"},
    {u"%1: \"%2\" is a step back, not an event of an answer",
     u"%1：「%2」は一つ前にもどることで、こたえのできごとではありません"},
    {u"sheet %1 of the class set is refused at its event %2",
     u"クラスセットの No. %1 のプリントは、%2 番目のできごとが行えません"},
    // The system's errors and the exercise library's failures to read or write.
    {u"the disk is full", u"ディスクがいっぱいです"},
    {u"Permission denied", u"権限がありません"},
    {u"Operation not permitted", u"その操作は許されていません"},
    {u"Read-only file system", u"読み取り専用のディスクです"},
    {u"No such file or directory", u"そのファイルやフォルダーはありません"},
    {u"Not a directory", u"フォルダーではありません"},
    {u"Is a directory", u"フォルダーです"},
    {u"Too many open files", u"開いているファイルが多すぎます"},
    {u"Too many levels of symbolic links", u"シンボリックリンクをたどりきれません"},
    {u"File name too long", u"ファイルの名前が長すぎます"},
    {u"Input/output error", u"読み書きのエラーです"},
    {u"Unknown error", u"わからないエラーです"},
    {u"it is a folder", u"フォルダーです"},
    {u"the file %1 may not be written", u"ファイル %1 は書きかえが許されていません"},
};

} // namespace

// Looks the English up in the table for a language named by the caller, without regard to the
// locale or to setSheetTextLanguage. The English wording is the key, so a message reworded at its
// call must be reworded in its row too. The text comes back with its %1 and %2 still in it, and
// the caller fills them with arg() afterwards. Because the markers are numbered, a translation may
// reorder them: the class set message names its folder last but one in English, as %4, and first
// in Japanese, while the caller's arguments keep one order.
QString sheetText(QStringView english, TerminalLanguage language) {
    return terminalText(table, english, language);
}

namespace {

// -1 until a program chooses; then the language it chose.
std::atomic<int> chosenLanguage{-1};

} // namespace

QString sheetText(QStringView english) {
    // Worked out once, at the first call, even if a program has already chosen a language. A
    // locale changed later in the run is not noticed. C++ makes this initialisation happen once
    // even when several threads arrive together.
    static const TerminalLanguage fromLocale = terminalLanguage();
    // Read anew at each call, so that a choice made between two messages already applies to the
    // second. Relaxed order is enough, because this one number is all that passes between the
    // threads and no other data depends on it.
    const int chosen = chosenLanguage.load(std::memory_order_relaxed);
    // Any negative number counts as no choice, so no language in TerminalLanguage may have a
    // negative value. The cast back is valid because setSheetTextLanguage, the one place that
    // stores here, stores a value of the same enum.
    return sheetText(english, chosen < 0 ? fromLocale : TerminalLanguage(chosen));
}

// Holds for the whole process and for all threads. It may be called again with another language,
// but there is no way back to following the locale, as nothing stores -1 again. Strings already
// handed out keep the language they were made in, so a program that wants one language throughout
// should call this before it asks for its first text.
void setSheetTextLanguage(TerminalLanguage language) {
    chosenLanguage.store(int(language), std::memory_order_relaxed);
}

// Chooses by the error's number, not by the wording of the C library, which can differ between
// systems and so could not serve as a key to the table. A case added here needs its row in the
// table as well. The result is a bare phrase without a full stop, ready to be put into a longer
// message such as "cannot write %1: %2". The caller should save errno before other calls, which
// may change it.
QString systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
    // A used-up disk quota is told as a full disk: either way there is no room left for the files.
    case EDQUOT: return sheetText(u"the disk is full");
    // Kept apart from EPERM below, because the two have different words in both languages.
    case EACCES: return sheetText(u"Permission denied");
    case EPERM: return sheetText(u"Operation not permitted");
    case EROFS: return sheetText(u"Read-only file system");
    case ENOENT: return sheetText(u"No such file or directory");
    case ENOTDIR: return sheetText(u"Not a directory");
    // The same phrase in Japanese as the "it is a folder" of failureWords, though the English
    // differs. The two are separate rows, so a change to one does not carry over to the other.
    case EISDIR: return sheetText(u"Is a directory");
    // This is the limit of a single process. The system-wide limit, ENFILE, has no case and gets
    // the C library's words.
    case EMFILE: return sheetText(u"Too many open files");
    case ELOOP: return sheetText(u"Too many levels of symbolic links");
    case ENAMETOOLONG: return sheetText(u"File name too long");
    case EIO: return sheetText(u"Input/output error");
    // Zero means that no error was recorded. The C library may well call it "Success", which would
    // read as nonsense after "cannot write".
    case 0: return sheetText(u"Unknown error");
    // These words bypass the table, so they do not follow the language set with
    // setSheetTextLanguage. They come in the encoding of the locale, hence fromLocal8Bit, which
    // also copies them at once; that matters because a later strerror call may overwrite its
    // buffer.
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Puts a failure of the exercise library into the same words as the rest of the terminal output,
// and returns them as UTF-8 in a std::string. Only a failure of kind System looks at the error
// number; the other two kinds are fully told by the kind itself and, for NotWritable, the path.
std::string failureWords(const exercise::FileFailure& failure) {
    using Kind = exercise::FileFailure::Kind;
    // There is no default case, so that a compiler which checks switches over enums can point out
    // a Kind that is added later and not handled here.
    switch (failure.kind) {
    case Kind::Folder: return toUtf8(sheetText(u"it is a folder"));
    case Kind::NotWritable:
        // The path is filled in while the text is still a QString, since arg() belongs to that
        // class; the conversion to UTF-8 comes last.
        return toUtf8(sheetText(u"the file %1 may not be written").arg(toQString(failure.path)));
    // Leaves the switch for the return below, where failure.error is read as an errno value. A
    // kind without a case would end up there too and be described by whatever number it carries.
    case Kind::System: break;
    }
    return toUtf8(systemErrorText(failure.error));
}

// A view of the table, not a copy. The table is a constant that lasts as long as the program, so
// the span may be kept. Its rows are grouped by where the messages are used and are not in
// alphabetical order, so a search through them has to go row by row.
std::span<const TerminalText> sheetTexts() {
    return table;
}

} // namespace strativa::sheet
