// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's part of the 「もんだい」 menu (offscreen, real widgets and
// files): a class set made in the dialog is the one strativa-sheet's library
// writes, marking writes the results, and bad input is refused with nothing
// written.
#include "answer_file.h"
#include "class_set.h"
#include "exercise_file.h"
#include "exercise_mode.h"
#include "main_window.h"
#include "marking.h"
#include "qt_bridge.h"
#include "sheet_options.h"
#include "teacher_tools.h"
#include "test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Looks through all descendants, not just direct children, and matches both the object name and
// the type T. A missing child ends the whole test program through qFatal, so callers dereference
// the result without a check. Where absence is a valid answer, failureBox below is the one to use.
template <typename T = QWidget> T* child(QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Hidden entries are listed too, so a forgotten lock or temporary folder with a leading dot makes
// a comparison fail. Sorting by name lets two listings be compared as lists.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// Returns null when the dialog has no such box. The tests read null as "nothing was reported in a
// box", so a null result is a normal outcome here, unlike with child().
QMessageBox* failureBox(QWidget& dialog) {
    return dialog.findChild<QMessageBox*>(u"failure"_s);
}

} // namespace

// Each test function, and each data row of one, gets a fresh window, tools and scratch folder from
// init(). The tests then drive the dialogs through their named widgets and compare the files on
// disk, the status text and the addresses handed to the opener.
class TeacherToolsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuHasTheTeachersPartAfterTheSeparator();
    void classSetIsTheOneTheSheetLibraryWrites_data();
    void classSetIsTheOneTheSheetLibraryWrites();
    void badClassSetInputIsRefused_data();
    void badClassSetInputIsRefused();
    void refusedFolderIsReportedInABox();
    void fullDiskIsReportedInABox();
    void answersAreMarkedAndTheResultsOpened();
    void badMarkingInputIsRefused_data();
    void badMarkingInputIsRefused();

private:
    ClassSetDialog& classSetDialog() { return tools_->classSetDialog(); }
    MarkingDialog& markingDialog() { return tools_->markingDialog(); }
    void fillClassSet(int level, int pupils, const QString& seed, bool mono, const QString& web,
                      const QString& folder);
    bool waitForRun(TeacherDialog& dialog);
    QString writeSmallSet();

    // Declared before window_ and mode_, which are built from references to its simulation and
    // effects, so it also outlives them when the members are destroyed in reverse order.
    std::unique_ptr<test::Rig> rig_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ExerciseMode> mode_;
    // Not owned: it is found below the window and dangles once cleanup() has run, until the next
    // init() sets it again.
    TeacherTools* tools_ = nullptr;
    // What the tools asked to have opened, in order. The opener set in init() fills it, so no real
    // viewer starts during the tests.
    QList<QUrl> opened_;
    std::unique_ptr<QTemporaryDir> files_;
};

// The PDFs carry the time they were written unless told: with a fixed one
// the dialog's files and the library's can be held side by side.
void TeacherToolsTest::initTestCase() {
    // The same number stands in the ClassRequest of classSetIsTheOneTheSheetLibraryWrites. Change
    // both together, since that test compares the PDFs byte by byte.
    qputenv("SOURCE_DATE_EPOCH", "1767225600");
}

void TeacherToolsTest::init() {
    rig_ = std::make_unique<test::Rig>();
    window_ = std::make_unique<MainWindow>(rig_->simulation);
    mode_ = std::make_unique<ExerciseMode>(*window_, rig_->simulation, rig_->effects);
    // Looked up after the window and the exercise mode have been built, because child() ends the
    // program if the tools are not there yet.
    tools_ = child<TeacherTools>(*window_, u"teacherTools"_s);
    opened_.clear();
    tools_->setOpener([this](const QUrl& url) { opened_.append(url); });
    files_ = std::make_unique<QTemporaryDir>();
    window_->show();
    // A failure here makes Qt Test skip the test function, so the clicks in the tests can count on
    // a window that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TeacherToolsTest::cleanup() {
    // Taken down in the reverse of the order in init(): the mode refers to the window and the rig,
    // and the window refers to the rig's simulation. The scratch folder goes last, after
    // everything that might still use it.
    mode_.reset();
    window_.reset();
    rig_.reset();
    files_.reset();
}

// Sets every input the class set tests vary, so no test depends on a default of the dialog. The
// seed is passed as text, not as a number, so that a row can type something that is no number.
void TeacherToolsTest::fillClassSet(int level, int pupils, const QString& seed, bool mono,
                                    const QString& web, const QString& folder) {
    ClassSetDialog& dialog = classSetDialog();
    // Levels count from 1 and the entries of the box from 0, so level 2 selects index 1. This
    // relies on the entries standing in order of level.
    child<QComboBox>(dialog, u"level"_s)->setCurrentIndex(level - 1);
    child<QSpinBox>(dialog, u"pupils"_s)->setValue(pupils);
    child<QLineEdit>(dialog, u"seed"_s)->setText(seed);
    child<QRadioButton>(dialog, mono ? u"mono"_s : u"colour"_s)->setChecked(true);
    child<QLineEdit>(dialog, u"webUrl"_s)->setText(web);
    child<QLineEdit>(dialog, u"folder"_s)->setText(folder);
}

// The work runs on a thread; its end comes back through the event loop.
bool TeacherToolsTest::waitForRun(TeacherDialog& dialog) {
    // Returns false when no run is going on, so a start that was refused fails the test instead of
    // passing for a finished run. It must be called before events are processed again after the
    // start, or a quick run could already have ended. The wait gives up after 120 seconds.
    return dialog.running() && QTest::qWaitFor([&] { return !dialog.running(); }, 120000);
}

void TeacherToolsTest::menuHasTheTeachersPartAfterTheSeparator() {
    auto* menu = child<QMenu>(*window_, u"MONDAI"_s);
    const QList<QAction*> actions = menu->actions();
    // The index of the first separator. Without one, find_if returns the end and the result equals
    // the number of actions, which the next check catches before the index is used.
    const qsizetype separator =
        std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }) -
        actions.begin();
    QCOMPARE_LT(separator, actions.size());
    QStringList pupils;
    for (qsizetype i = 0; i < separator; ++i)
        pupils.append(actions[i]->text());
    QCOMPARE(pupils,
             QStringList({u"もんだいをひらく…"_s, u"れんしゅうもんだい（やさしい）"_s,
                          u"れんしゅうもんだい（ふつう）"_s, u"れんしゅうもんだい（むずかしい）"_s,
                          u"いまのできごとをほぞん…"_s}));
    QStringList teachers;
    for (qsizetype i = separator + 1; i < actions.size(); ++i)
        teachers.append(actions[i]->text());
    // Comparing the whole list also proves that there are exactly two entries behind the
    // separator, which makes the indexes separator + 1 and separator + 2 below valid.
    QCOMPARE(teachers, QStringList({u"クラスのプリントを作る…"_s, u"こたえを採点する…"_s}));

    // Each opens its dialog, kept for the next time with what was typed.
    actions[separator + 1]->trigger();
    QVERIFY(classSetDialog().isVisible());
    child<QLineEdit>(classSetDialog(), u"seed"_s)->setText(u"42"_s);
    classSetDialog().close();
    actions[separator + 1]->trigger();
    QCOMPARE(child<QLineEdit>(classSetDialog(), u"seed"_s)->text(), u"42"_s);
    actions[separator + 2]->trigger();
    QVERIFY(markingDialog().isVisible());
    // With the window as parent, the dialog is deleted along with it and needs no step of its own
    // in cleanup().
    QCOMPARE(markingDialog().parentWidget(), window_.get());
}

void TeacherToolsTest::classSetIsTheOneTheSheetLibraryWrites_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("pupils");
    // QFETCH needs the exact type of the column, hence the quint64(...) around the seeds in the
    // rows.
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QString>("web");
    QTest::newRow("level 1 in colour") << 1 << 3 << quint64(7) << false << QString();
    QTest::newRow("level 2 in black and white with QR codes")
        << 2 << 2 << quint64(11) << true << u"https://school.example.jp/strativa/index.html"_s;
}

void TeacherToolsTest::classSetIsTheOneTheSheetLibraryWrites() {
    QFETCH(int, level);
    QFETCH(int, pupils);
    QFETCH(quint64, seed);
    QFETCH(bool, mono);
    QFETCH(QString, web);
    const QString folder = files_->filePath(u"3年1組"_s);
    fillClassSet(level, pupils, QString::number(seed), mono, web, folder);
    QTest::mouseClick(child<QPushButton>(classSetDialog(), u"start"_s), Qt::LeftButton);
    // Checked before waitForRun, while the end of the run is still waiting for the event loop.
    // isHidden() asks about the widget's own flag, whatever the state of its parents.
    QVERIFY(!child<QWidget>(classSetDialog(), u"busy"_s)->isHidden());
    QVERIFY(!child<QPushButton>(classSetDialog(), u"start"_s)->isEnabled());
    QVERIFY(waitForRun(classSetDialog()));
    QVERIFY2(!failureBox(classSetDialog()), qPrintable(classSetDialog().statusText()));
    QVERIFY(child<QWidget>(classSetDialog(), u"busy"_s)->isHidden());
    QVERIFY(classSetDialog().statusText().contains(u"シード %1"_s.arg(seed)));
    // The folder is opened once, and nothing else is.
    QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(folder)}));

    // The library writes into a sibling folder with another name, so the comparison also shows
    // that the folder's name does not find its way into the files.
    const QString expected = files_->filePath(u"library"_s);
    // Has to mirror what the dialog asks of the library, field by field. If the dialog starts to
    // pass another option or number of columns, this request needs the same change.
    const sheet::ClassRequest request{
        pupils, level, seed, sheet::drawnExerciseColumns(), {mono, 1767225600, 0, false}, web};
    QCOMPARE(sheet::writeClassSet(expected, request, rig_->folder.path()).result,
             sheet::FolderResult::Written);
    const QStringList names = entriesOf(expected);
    QCOMPARE(entriesOf(folder), names);
    // One file for each pupil and three for the class: 3 pupils make 6 entries, 2 pupils make 5.
    // It keeps two equally incomplete folders from counting as a match.
    QCOMPARE(names.size(), 3 + pupils);
    // The comparison is a QVERIFY2 so that a failure prints the name of the file instead of PDF
    // bytes.
    for (const QString& name : names)
        QVERIFY2(test::fileBytes(QDir(folder).filePath(name)) ==
                     test::fileBytes(QDir(expected).filePath(name)),
                 qPrintable(name));
}

void TeacherToolsTest::badClassSetInputIsRefused_data() {
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("web");
    QTest::addColumn<bool>("folderGiven");
    QTest::addColumn<QString>("message");
    QTest::newRow("seed not a number")
        << u"7a"_s << QString() << true << u"シードは 0 以上の整数で書いてください（「7a」"_s;
    QTest::newRow("negative seed") << u"-1"_s << QString() << true << u"（「-1」は使えません）"_s;
    // One more than the largest seed the expected message allows, so the row tests the limit
    // itself.
    QTest::newRow("seed too large")
        << u"9007199254740992"_s << QString() << true << u"シードは 9007199254740991 までです"_s;
    QTest::newRow("not a web address")
        << u"7"_s << u"ftp://school.example/strativa/"_s << true << u"http か https"_s;
    QTest::newRow("no host") << u"7"_s << u"https:///index.html"_s << true << u"http か https"_s;
    QTest::newRow("address too long for the code")
        << QString() << u"https://school.example/"_s + QString(140, u'a') << true
        << u"ウェブ版のアドレスが 163 文字あります"_s;
    QTest::newRow("no folder") << u"7"_s << QString() << false
                               << u"書き込むフォルダーを指定してください"_s;
}

void TeacherToolsTest::badClassSetInputIsRefused() {
    QFETCH(QString, seed);
    QFETCH(QString, web);
    QFETCH(bool, folderGiven);
    QFETCH(QString, message);
    // A folder that is "not given" is typed as two blanks, so the row also requires that blanks
    // alone do not pass for a folder name.
    fillClassSet(1, 2, seed, false, web, folderGiven ? files_->filePath(u"set"_s) : u"  "_s);
    QTest::mouseClick(child<QPushButton>(classSetDialog(), u"start"_s), Qt::LeftButton);
    // Holds directly after the click, without any waiting: these inputs are refused before a run
    // begins, and the message stands in the status line rather than in a box.
    QVERIFY(!classSetDialog().running());
    QVERIFY2(classSetDialog().statusText().contains(message),
             qPrintable(classSetDialog().statusText()));
    QVERIFY(!failureBox(classSetDialog()));
    // Even the target folder "set" must not have been created, hidden entries included.
    QCOMPARE(entriesOf(files_->path()), QStringList());
    QVERIFY(opened_.isEmpty());
}

// As the terminal says it, in a box: the folder holds something else, which
// is left as it was.
void TeacherToolsTest::refusedFolderIsReportedInABox() {
    const QString folder = files_->filePath(u"set"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::writeBytes(QDir(folder).filePath(u"メモ.txt"_s), "mine"));
    fillClassSet(1, 2, u"3"_s, false, {}, folder);
    // start() returning true means that the fields were accepted. The refusal therefore has to
    // come out of the run itself, and so is expected in a box.
    QVERIFY(classSetDialog().start());
    QVERIFY(waitForRun(classSetDialog()));
    QMessageBox* box = failureBox(classSetDialog());
    QVERIFY(box);
    QCOMPARE(box->text(), u"クラスのプリントを作れませんでした。"_s);
    QVERIFY2(box->informativeText().contains(u"ほかのファイル（「メモ.txt」）があります"_s),
             qPrintable(box->informativeText()));
    QVERIFY(box->informativeText().endsWith(u"何も書いていません。"_s));
    // Nothing may stay beside the folder either, such as a lock file or a half-written copy.
    QCOMPARE(entriesOf(files_->path()), QStringList({u"set"_s}));
    QCOMPARE(entriesOf(folder), QStringList({u"メモ.txt"_s}));
    QCOMPARE(test::fileBytes(QDir(folder).filePath(u"メモ.txt"_s)), QByteArray("mine"));
    QVERIFY(opened_.isEmpty());
    // The fields come back for another try.
    QVERIFY(child<QPushButton>(classSetDialog(), u"start"_s)->isEnabled());
}

// A set that does not fit: the library's words in the box, nothing left.
void TeacherToolsTest::fullDiskIsReportedInABox() {
    // A folder apart from files_, since a file system gets mounted on it.
    const QTemporaryDir disk;
    const QByteArray mountPoint = QFile::encodeName(disk.path());
    if (!disk.isValid() || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=40k") != 0)
        QSKIP("mounting a small file system needs root");
    // Set up after the mount has succeeded and declared after the folder, so it runs first at the
    // end of the function: the file system is detached before QTemporaryDir removes the folder. It
    // also runs when a QVERIFY returns early.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    fillClassSet(1, 2, u"3"_s, false, {}, disk.filePath(u"set"_s));
    QVERIFY(classSetDialog().start());
    QVERIFY(waitForRun(classSetDialog()));
    QMessageBox* box = failureBox(classSetDialog());
    QVERIFY(box);
    QVERIFY2(box->informativeText().contains(u"ディスクがいっぱいです"_s),
             qPrintable(box->informativeText()));
    QVERIFY(box->informativeText().contains(disk.filePath(u"set/"_s)));
    // The folder of the set has to be gone as well, not just the files that were written before
    // the space ran out.
    QCOMPARE(entriesOf(disk.path()), QStringList());
    QVERIFY(opened_.isEmpty());
}

// A class of two at level 1, as the sheet library writes it.
QString TeacherToolsTest::writeSmallSet() {
    const QString set = files_->filePath(u"set"_s);
    const sheet::ClassRequest request{2, 1, 5, sheet::drawnExerciseColumns(), {}, {}};
    // Ends the program on failure, because QVERIFY returns without a value and cannot be used in a
    // function that returns a QString.
    if (sheet::writeClassSet(set, request, rig_->folder.path()).result !=
        sheet::FolderResult::Written)
        qFatal("cannot write the class set");
    return set;
}

void TeacherToolsTest::answersAreMarkedAndTheResultsOpened() {
    const QString set = writeSmallSet();
    const std::string programDir = toUtf8(rig_->folder.path());
    QStringList answers;
    for (int number : {1, 2}) {
        const exercise::ExerciseRead read = exercise::readExerciseFile(
            toUtf8(QDir(set).filePath(sheet::exerciseFileName(number))), programDir);
        QVERIFY(read.exercise);
        exercise::Attempt attempt;
        // The sheet's own events are the right answer. Number 1 is handed in unchanged and is
        // expected as 正解 in the table, while number 2 loses its last event below and is expected
        // as とちゅう.
        attempt.events = read.exercise->events;
        attempt.name = number == 1 ? "田中" : "佐藤";
        attempt.seconds = 300;
        // Sheet 2's pupil stopped one event short.
        if (number == 2)
            attempt.events.pop_back();
        const std::string bytes = exercise::answerJson(*read.exercise, attempt);
        answers.append(files_->filePath(u"No%1.strativa"_s.arg(number)));
        QVERIFY(test::writeBytes(answers.last(), QByteArray::fromStdString(bytes)));
    }

    MarkingDialog& dialog = markingDialog();
    child<QLineEdit>(dialog, u"set"_s)->setText(set);
    dialog.addAnswerFiles(answers);
    dialog.addAnswerFiles({answers.first()}); // once is enough
    const QString results = files_->filePath(u"結果"_s);
    child<QLineEdit>(dialog, u"results"_s)->setText(results);
    QTest::mouseClick(child<QPushButton>(dialog, u"start"_s), Qt::LeftButton);
    QVERIFY(waitForRun(dialog));
    QVERIFY2(!failureBox(dialog), qPrintable(dialog.statusText()));
    // Three files were added, one of them twice, and two answers are counted.
    QVERIFY(dialog.statusText().startsWith(u"2 人分のこたえを採点し"_s));

    // Marks the same files in the same order through the library alone, as the yardstick for the
    // CSV that the dialog wrote.
    const sheet::MarkingRead direct = sheet::markAnswers(set, answers, rig_->folder.path());
    QVERIFY(direct.marking);
    QCOMPARE(test::fileBytes(QDir(results).filePath(u"results.csv"_s)),
             sheet::resultsCsv(*direct.marking));
    const QString csv =
        QString::fromUtf8(test::fileBytes(QDir(results).filePath(u"results.csv"_s)));
    QVERIFY(csv.contains(u"田中,正解"_s));
    QVERIFY(csv.contains(u"佐藤,とちゅう"_s));
    QVERIFY(test::fileBytes(QDir(results).filePath(u"results.pdf"_s)).startsWith("%PDF"));
    QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(QDir(results).filePath(u"results.pdf"_s))}));
    // The set's own folder takes nothing of the results.
    QVERIFY(!entriesOf(set).contains(u"results.csv"_s));
}

void TeacherToolsTest::badMarkingInputIsRefused_data() {
    QTest::addColumn<bool>("setGiven");
    QTest::addColumn<bool>("answersGiven");
    QTest::addColumn<bool>("resultsGiven");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("no set") << false << true << true << QByteArray("1,堆積\n")
                            << u"クラスのプリントのフォルダー"_s;
    QTest::newRow("no answers") << true << false << true << QByteArray()
                                << u"こたえのファイルか、打ち込んだこたえの表を加えて"_s;
    QTest::newRow("no results folder")
        << true << true << false << QByteArray("1,堆積\n") << u"結果を書き込むフォルダー"_s;
    // Found by the library, on the thread: reported in a box.
    QTest::newRow("damaged answer file")
        << true << true << true << QByteArray(R"({"format": "strativa-exercise", )")
        << u"こたえ.strativa"_s;
}

void TeacherToolsTest::badMarkingInputIsRefused() {
    QFETCH(bool, setGiven);
    QFETCH(bool, answersGiven);
    QFETCH(bool, resultsGiven);
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    const QString set = writeSmallSet();
    const QString answerFile = files_->filePath(u"こたえ.strativa"_s);
    // The set and the answer file are written in every row, so a row that leaves a field empty is
    // refused for the empty field and not for files that do not exist.
    QVERIFY(test::writeBytes(answerFile, answer));
    MarkingDialog& dialog = markingDialog();
    child<QLineEdit>(dialog, u"set"_s)->setText(setGiven ? set : QString());
    if (answersGiven)
        dialog.addAnswerFiles({answerFile});
    const QString results = files_->filePath(u"結果"_s);
    child<QLineEdit>(dialog, u"results"_s)->setText(resultsGiven ? results : QString());
    QTest::mouseClick(child<QPushButton>(dialog, u"start"_s), Qt::LeftButton);
    // Serves both ways of refusing. Input turned down at the start shows its message in the status
    // line, while a fault found during the run shows it in a box with a heading of its own.
    if (dialog.running()) {
        QVERIFY(waitForRun(dialog));
        QMessageBox* box = failureBox(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), u"こたえを採点できませんでした。"_s);
        QVERIFY2(box->informativeText().contains(message), qPrintable(box->informativeText()));
        // What the answers' files say is shown as letters, never as markup.
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // A message box also has labels without text, such as the one for its icon, and their
            // format does not matter.
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    } else {
        QVERIFY2(dialog.statusText().contains(message), qPrintable(dialog.statusText()));
    }
    QCOMPARE(child<QLabel>(dialog, u"status"_s)->textFormat(), Qt::PlainText);
    // The results folder must not be created in any of the rows, whichever way the input was
    // refused.
    QVERIFY(!QFileInfo::exists(results));
    QVERIFY(opened_.isEmpty());
}

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TeacherToolsTest)
#include "tst_teacher_tools.moc"
