// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one opener of files to read and the one write-then-rename that the
// snapshots and the exercise files share.

#include "regular_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;

// Runs the file opener and the write-then-rename against real files, links, folders and pipes in a
// temporary folder. init() lays out the same four entries before each test function and each data
// row, so a test may replace or add entries without affecting the next. The opener is driven by a
// table of name, link policy, size limit and expected problem; the writer is judged by what the
// folder holds afterwards. The two declarations here let the table carry the library's enums as
// column types.
Q_DECLARE_METATYPE(strativa::Links)
Q_DECLARE_METATYPE(strativa::OpenProblem)

namespace {

// Gives the byte form of a path that both the library calls and the raw POSIX calls take.
std::string utf8(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The file is closed when the helper returns, so the bytes are flushed before a test reads them.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void onlyARegularFileWithinTheLimitIsOpened_data();
    void onlyARegularFileWithinTheLimitIsOpened();
    void replacesTheFileOnlyWhenComplete();
    void failedRenameLeavesNoPartFile();
    void keepsTheModeItIsGiven();

private:
    // Held by pointer so that init() can swap in a new folder; the old one is deleted from disk
    // along with its object.
    std::unique_ptr<QTemporaryDir> dir_;
};

void RegularFileTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeAll(dir_->filePath(u"ten"_s), QByteArray(10, 'x'));
    QVERIFY(QDir(dir_->path()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(dir_->filePath(u"ten"_s), dir_->filePath(u"link"_s)));
    QCOMPARE(::mkfifo(utf8(dir_->filePath(u"pipe"_s)).c_str(), 0600), 0);
}

void RegularFileTest::onlyARegularFileWithinTheLimitIsOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Links>("links");
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<OpenProblem>("problem");
    using enum OpenProblem;
    // The limit is inclusive: 10 bytes pass with a limit of 10, and the next row fails with 9.
    QTest::newRow("regular") << u"ten"_s << Links::Refuse << qint64(10) << None;
    QTest::newRow("one byte too long") << u"ten"_s << Links::Follow << qint64(9) << TooLarge;
    QTest::newRow("missing") << u"none"_s << Links::Follow << qint64(10) << Missing;
    QTest::newRow("in a file, as if a folder")
        << u"ten/x"_s << Links::Follow << qint64(10) << Missing;
    // The limit of 1 MiB is far above anything here, so size cannot be the reason for the refusal.
    QTest::newRow("folder") << u"folder"_s << Links::Follow << qint64(1 << 20) << NotRegular;
    // Opening it would wait for a writer for ever.
    QTest::newRow("pipe") << u"pipe"_s << Links::Follow << qint64(1 << 20) << NotRegular;
    QTest::newRow("link followed") << u"link"_s << Links::Follow << qint64(10) << None;
    QTest::newRow("link refused") << u"link"_s << Links::Refuse << qint64(10) << NotRegular;
}

void RegularFileTest::onlyARegularFileWithinTheLimitIsOpened() {
    QFETCH(QString, name);
    QFETCH(Links, links);
    QFETCH(qint64, largest);
    QFETCH(OpenProblem, problem);
    FileDescriptor file;
    const OpenedFile opened = openRegularFile(utf8(dir_->filePath(name)), links, largest, file);
    QCOMPARE(opened.problem, problem);
    // Only the rows that open go on; both lead to "ten", one directly and one through the link,
    // hence the fixed size and bytes below.
    if (problem != OpenProblem::None)
        return;
    QCOMPARE(opened.size, 10);
    char bytes[10];
    QVERIFY(readFully(file.get(), bytes, sizeof bytes));
    QCOMPARE(QByteArray(bytes, 10), QByteArray(10, 'x'));
}

// The old file stays whole until the new one takes its place in one step; a
// link there is replaced itself and the file it led to is kept.
void RegularFileTest::replacesTheFileOnlyWhenComplete() {
    const QString link = dir_->filePath(u"link"_s);
    const QByteArray bytes = "new bytes";
    Replacement how;
    how.suffix = ".part";
    how.sync = true;
    int error = -1;
    QVERIFY(writeThenRename(utf8(link), bytes.constData(), std::size_t(bytes.size()), how, error));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(test::fileBytes(link), bytes);
    QCOMPARE(test::fileBytes(dir_->filePath(u"ten"_s)), QByteArray(10, 'x'));
    QCOMPARE(QDir(dir_->path()).entryList({u"*.part"_s}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

void RegularFileTest::failedRenameLeavesNoPartFile() {
    const QString folder = dir_->filePath(u"folder"_s);
    // A folder with something in it cannot be replaced by a file, so the rename is sure to fail
    // after the new bytes were written.
    writeAll(QDir(folder).filePath(u"inside"_s), "kept");
    int error = 0;
    QVERIFY(!writeThenRename(utf8(folder), "x", 1, Replacement{}, error));
    // Systems differ in which of these they report for a file renamed onto a filled folder.
    QVERIFY(error == EISDIR || error == ENOTEMPTY || error == EEXIST);
    // The whole listing is compared, so a leftover under any name shows up. QDir::System is needed
    // for the pipe to be listed.
    QCOMPARE(QDir(dir_->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({u"folder"_s, u"link"_s, u"pipe"_s, u"ten"_s}));
    QCOMPARE(test::fileBytes(QDir(folder).filePath(u"inside"_s)), QByteArray("kept"));

    // Nowhere to create it: the folder's errno comes back.
    QVERIFY(!writeThenRename(utf8(dir_->filePath(u"none/file"_s)), "x", 1, Replacement{}, error));
    QCOMPARE(error, ENOENT);
}

void RegularFileTest::keepsTheModeItIsGiven() {
    const QString path = dir_->filePath(u"ten"_s);
    Replacement how;
    how.mode = 0600;
    // Differs from mode so that the final permissions tell which of the two was applied.
    how.keptMode = 0640;
    int error = 0;
    QVERIFY(writeThenRename(utf8(path), "abc", 3, how, error));
    struct stat info {};
    QCOMPARE(::stat(utf8(path).c_str(), &info), 0);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    QCOMPARE(int(info.st_mode & 0777), 0640);
    QCOMPARE(test::fileBytes(path), QByteArray("abc"));
}

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regular_file.moc"
