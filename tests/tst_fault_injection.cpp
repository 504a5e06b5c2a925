// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults a pupil's machine can have, each made with real files in a
// temporary program folder: a damaged initial section, damaged icons and
// sounds, no sound device, a damaged help file, a snapshot folder that
// cannot be written, a full disk, and snapshots removed or damaged from
// outside. Every time the lesson goes on, and stepping back returns to
// exactly the picture the pupil saw.

#include "bitmap_file.h"
#include "help_viewer.h"
#include "initial_section.h"
#include "main_window.h"
#include "sdl_sound.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtEndian>

#include <functional>
#include <limits>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

const QString initialName = u"1TISOU.BMP"_s;
const QSize pictureSize(Surface::size, Surface::size);

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A bitmap of the given picture in the format the image writer chooses for
// the image's own format (Indexed8 gives 8 bits a pixel, Mono 1 bit).
QByteArray bitmapOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        qFatal("cannot make a bitmap");
    return bytes;
}

QImage delivered() {
    return toQImage(*readBitmap(toUtf8(QDir(deliveredDataDir()).filePath(initialName)),
                                {pictureSize.width(), pictureSize.height()}));
}

QImage filled(QRgb colour) {
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A lesson with a step of every kind that changes the picture, then steps
// back all the way: after each step the picture shown is remembered, and
// each step back must show exactly the remembered picture of the step
// before. `beforeStepBack` may damage the files first.
struct LessonRun {
    QList<Picture> seen; // seen[k - 1]: the picture of step k
    QString failure;
};

const QList<EventCode> script{EventCode::Deposition, EventCode::Fault, EventCode::Uplift,
                              EventCode::Erosion,    EventCode::Fold,  EventCode::Subsidence,
                              EventCode::VolcanicAsh};

LessonRun playAndStepBack(Simulation& sim, const std::function<void(int)>& beforeStepBack = {}) {
    LessonRun run;
    sim.start();
    run.seen.append(sim.lesson().surface().image());
    for (EventCode code : script) {
        if (sim.perform(code) <= 0)
            run.failure = u"operation %1 did not run"_s.arg(int(code));
        run.seen.append(sim.lesson().surface().image());
    }
    for (int n = sim.lesson().stepCount(); n > 1 && run.failure.isEmpty(); --n) {
        if (beforeStepBack) {
            sim.lesson().snapshots().waitForWrites(); // damage comes after the files
            beforeStepBack(n);
        }
        sim.press(9);
        if (sim.lesson().stepCount() != n - 1)
            run.failure = u"the step back from %1 did not happen"_s.arg(n);
        else if (sim.lesson().surface().image() != run.seen[n - 2])
            run.failure = u"the step back from %1 does not show step %2"_s.arg(n).arg(n - 1);
    }
    return run;
}

// Everything a fault in the snapshot files must leave as it was: the lesson
// plays to its end, and each step back shows the picture of the step before.
void expectLessonGoesOn(Simulation& sim, const std::function<void(int)>& beforeStepBack = {}) {
    RecordingEffects reference;
    ScratchProgramFolder referenceFolder;
    Simulation healthy(reference, toUtf8(referenceFolder.path()), toUtf8(referenceFolder.path()));
    const LessonRun good = playAndStepBack(healthy);
    QVERIFY2(good.failure.isEmpty(), qPrintable(good.failure));

    const LessonRun run = playAndStepBack(sim, beforeStepBack);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.seen.size(), good.seen.size());
    for (int k = 0; k < run.seen.size(); ++k)
        QVERIFY2(run.seen[k] == good.seen[k], qPrintable(u"step %1 differs"_s.arg(k + 1)));
    QVERIFY(sim.lesson().buttonsEnabled());
}

// A folder nothing can be written into, for root too: immutable on file
// systems that know the flag, otherwise without write permission.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : path_(path) {
        if (::geteuid() != 0) {
            ok_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        ok_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
              ::ioctl(fd_, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) == 0;
    }
    ~UnwritableFolder() {
        if (fd_ >= 0) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd_);
        } else {
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    int fd_ = -1;
    bool ok_ = false;
};

// A small file system of its own whose space runs out after `bytes`.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(),
                                             "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// The window's own player and caution box, counting the sounds asked for.
// The real player of the window, counting the sounds asked for and those it
// could start.
class CountingEffects final : public Effects {
public:
    void playSound(const std::string& path, bool wait) override {
        ++sounds;
        started += player.play(toQString(path), wait);
    }
    void caution(const std::string& message) override { cautions.append(toQString(message)); }
    SdlSound player;
    int sounds = 0;
    int started = 0;
    QStringList cautions;
};

int snapshotBytes() {
    return int(test::fileBytes(QDir(deliveredDataDir()).filePath(initialName)).size());
}

} // namespace

class FaultInjectionTest : public QObject {
    Q_OBJECT
private slots:
    void damagedInitialSectionIsRebuilt_data();
    void damagedInitialSectionIsRebuilt();

    void missingOrDamagedIconsStillShowACreature_data();
    void missingOrDamagedIconsStillShowACreature();
    void theCrowIsReadBeforeTheFirstAnimation();

    void damagedSoundsOrNoDeviceNeverStopTheLesson_data();
    void damagedSoundsOrNoDeviceNeverStopTheLesson();

    void damagedHelpFileOpensTheViewer_data();
    void damagedHelpFileOpensTheViewer();
    void hostileHelpPictureShowsAsMissing_data();
    void hostileHelpPictureShowsAsMissing();

    void snapshotFolderUnderAFileKeepsEveryStep();
    void snapshotFolderReplacedByAFileKeepsEveryStep();
    void unwritableFolderWithOldSnapshotsShowsTheNewSteps();
    void memoryOnlyLessonWritesAndDeletesNoFile();
    void fullDiskKeepsEveryStepAndLeavesNoHalfFile();
    void snapshotsDamagedFromOutsideBeforeAStepBack_data();
    void snapshotsDamagedFromOutsideBeforeAStepBack();
    void hostileFilesAreRefusedAtStartAndStepBack_data();
    void hostileFilesAreRefusedAtStartAndStepBack();
    void plantedLinksNeverLeadTheWritesElsewhere();
};

// ---------------------------------------------------------------------------
// The initial section. Whatever the file holds, START shows the initial
// section the lesson relies on (sea water down to row 281, five layers) and
// never writes the file.

void FaultInjectionTest::damagedInitialSectionIsRebuilt_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("folder");
    const QByteArray good = test::fileBytes(QDir(deliveredDataDir()).filePath(initialName));
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("a folder of that name") << QByteArray() << true;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("one byte short") << good.chopped(1) << false;
    QTest::newRow("header only") << good.left(54) << false;
    QTest::newRow("not a bitmap") << QByteArray("this is not a picture\n").repeated(100) << false;
    QTest::newRow("356 wide") << bitmapOf(delivered().copy(0, 0, 356, 357)) << false;
    QTest::newRow("358 high") << bitmapOf(delivered().copy(0, 0, 357, 358)) << false;
    QTest::newRow("1 bit a pixel")
        << bitmapOf(delivered().convertToFormat(QImage::Format_Mono)) << false;
    QTest::newRow("sea of another blue") << bitmapOf(filled(rgb(0, 0, 250))) << false;
    // The same pixels in other depths are the same picture and are used as such.
    QTest::newRow("8 bits a pixel, same colours")
        << bitmapOf(delivered().convertToFormat(QImage::Format_Indexed8)) << false;
    QTest::newRow("32 bits a pixel, same colours")
        << bitmapOf(delivered().convertToFormat(QImage::Format_ARGB32)) << false;
}

void FaultInjectionTest::damagedInitialSectionIsRebuilt() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    test::Rig rig;
    const QString path = rig.folder.file(initialName);
    QVERIFY(QFile::remove(path));
    if (folder)
        QVERIFY(QDir().mkdir(path));
    else if (!content.isNull())
        writeBytes(path, content);

    rig.simulation.start();
    QCOMPARE(toQImage(rig.surface().image()), delivered());
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    QCOMPARE(rig.state().surfaceTop, 237);
    rig.simulation.stepBack();
    QCOMPARE(toQImage(rig.surface().image()), delivered());
    rig.simulation.closeProgram();
    if (!folder)
        QCOMPARE(test::fileBytes(path), content);
}

// ---------------------------------------------------------------------------
// The creature, through the real window. Missing or damaged icon files are
// replaced by a drawn fish or crow; the good files are still used.

void FaultInjectionTest::missingOrDamagedIconsStillShowACreature_data() {
    QTest::addColumn<QStringList>("broken");
    QTest::addColumn<QByteArray>("content"); // null: the files are removed
    QTest::newRow("first fish missing") << QStringList{u"サカナ１.ICO"_s} << QByteArray();
    QTest::newRow("all four missing")
        << QStringList{u"サカナ１.ICO"_s, u"サカナ２.ICO"_s, u"カラス１.ICO"_s, u"カラス２.ICO"_s}
        << QByteArray();
    QTest::newRow("second fish empty") << QStringList{u"サカナ２.ICO"_s} << QByteArray("");
    QTest::newRow("crows not icons") << QStringList{u"カラス１.ICO"_s, u"カラス２.ICO"_s}
                                     << QByteArray("not an icon").repeated(50);
    QTest::newRow("first crow cut short")
        << QStringList{u"カラス１.ICO"_s}
        << test::fileBytes(QDir(deliveredDataDir()).filePath(u"カラス１.ICO"_s)).left(30);
}

void FaultInjectionTest::missingOrDamagedIconsStillShowACreature() {
    QFETCH(QStringList, broken);
    QFETCH(QByteArray, content);
    test::Rig rig;
    for (const QString& name : broken) {
        QVERIFY(QFile::remove(rig.folder.file(name)));
        if (!content.isNull())
            writeBytes(rig.folder.file(name), content);
    }
    MainWindow window(rig.simulation);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Both frames of the fish, then of the crow after an uplift.
    auto frames = [&](const QStringList& files) {
        for (int frame = 1; frame <= 2; ++frame) {
            auto* image = window.findChild<QLabel*>(u"Image%1"_s.arg(frame));
            for (int ticks = 0; ticks < 2 && !image->isVisible(); ++ticks) {
                rig.simulation.tick(TimerId::Creature);
                window.sync();
            }
            QVERIFY(image->isVisible());
            const QImage shown = image->pixmap().toImage();
            QVERIFY2(!shown.isNull(), qPrintable(files[frame - 1]));
            QCOMPARE(shown.size(), QSize(32, 32));
            int opaque = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    opaque += qAlpha(shown.pixel(x, y)) > 128 ? 1 : 0;
            QVERIFY2(opaque > 50, qPrintable(files[frame - 1] + u" shows almost nothing"_s));
            const QImage fromFile(rig.folder.file(files[frame - 1]));
            if (!broken.contains(files[frame - 1]))
                QCOMPARE(shown, QPixmap::fromImage(fromFile).toImage());
        }
    };
    rig.simulation.start();
    frames({u"サカナ１.ICO"_s, u"サカナ２.ICO"_s});
    rig.simulation.perform(EventCode::Uplift);
    frames({u"カラス１.ICO"_s, u"カラス２.ICO"_s});
}

// The end of the first uplift shows the crow without reading its files: they
// were read at START, so removing them afterwards changes nothing.
void FaultInjectionTest::theCrowIsReadBeforeTheFirstAnimation() {
    test::Rig rig;
    MainWindow window(rig.simulation);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    rig.simulation.start();
    window.sync();
    const QStringList crow{u"カラス１.ICO"_s, u"カラス２.ICO"_s};
    QList<QImage> delivered;
    for (const QString& name : crow) {
        delivered.append(QPixmap::fromImage(QImage(rig.folder.file(name))).toImage());
        QVERIFY(QFile::remove(rig.folder.file(name)));
    }
    rig.simulation.perform(EventCode::Uplift);
    window.sync();
    for (int frame = 1; frame <= 2; ++frame) {
        auto* image = window.findChild<QLabel*>(u"Image%1"_s.arg(frame));
        QCOMPARE(image->pixmap().toImage(), delivered[frame - 1]);
    }
}

// ---------------------------------------------------------------------------
// Sound, through the real player of the window on SDL's silent device (or
// on no device at all). With sound on, a lesson with every kind of sound
// plays as it does without sound, and EXIT does not wait for a sound that
// cannot be played: none starts, and what is left of a file cut short has
// ended when EXIT returns.

void FaultInjectionTest::damagedSoundsOrNoDeviceNeverStopTheLesson_data() {
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QByteArray>("content"); // null: files removed (with the silent device)
    QTest::addColumn<bool>("deviceOpened");
    QTest::addColumn<bool>("soundsStarted"); // what is left of a file cut short
    QByteArray truncated = test::fileBytes(QDir(deliveredDataDir()).filePath(u"owari.wav"_s));
    truncated.truncate(200); // the header promises far more data than follows
    QTest::newRow("sound files missing") << QByteArray("dummy") << QByteArray() << false << false;
    // A file that cannot be read as a sound never opens the device.
    QTest::newRow("sound files empty") << QByteArray("dummy") << QByteArray("") << false << false;
    QTest::newRow("sound files not WAV")
        << QByteArray("dummy") << QByteArray("RIFF....WAVEnot really").repeated(40) << false
        << false;
    QTest::newRow("sound files cut short") << QByteArray("dummy") << truncated << true << true;
    // Every file as delivered, but nothing to play them on.
    QTest::newRow("no sound device")
        << QByteArray("no-such-driver") << QByteArray() << false << false;
}

void FaultInjectionTest::damagedSoundsOrNoDeviceNeverStopTheLesson() {
    QFETCH(QByteArray, driver);
    QFETCH(QByteArray, content);
    QFETCH(bool, deviceOpened);
    QFETCH(bool, soundsStarted);
    qputenv("SDL_AUDIODRIVER", driver);
    ScratchProgramFolder folder;
    if (driver == "dummy") {
        for (const QString& name : QDir(folder.path()).entryList({u"*.wav"_s})) {
            QVERIFY(QFile::remove(folder.file(name)));
            if (!content.isNull())
                writeBytes(folder.file(name), content);
        }
    }
    CountingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), toUtf8(folder.path()));
    sim.toggleSound();
    expectLessonGoesOn(sim);
    QVERIFY(effects.sounds > 500);
    sim.exitProgram();
    QCOMPARE(effects.started > 0, soundsStarted);
    QVERIFY2(!effects.player.playing(), "EXIT returned while the closing sound played on");
    QCOMPARE(effects.player.deviceOpen(), deviceOpened);
    QVERIFY(effects.cautions.isEmpty());
    QVERIFY(!QFile::exists(folder.file(u"2TISOU.BMP"_s)));
}

// ---------------------------------------------------------------------------
// Help files: the viewer opens and says what it can.

void FaultInjectionTest::damagedHelpFileOpensTheViewer_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder of that name") << u"folder"_s;
    QTest::newRow("binary junk") << u"junk"_s;
    QTest::newRow("empty") << u"empty"_s;
    QTest::newRow("too large") << u"large"_s;
}

void FaultInjectionTest::damagedHelpFileOpensTheViewer() {
    QFETCH(QString, kind);
    ScratchProgramFolder folder;
    const QString path = folder.file(u"Strativa.hlp"_s);
    QVERIFY(QFile::remove(path));
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkdir(path));
    else if (kind == u"large"_s)
        writeBytes(path, QByteArray("<p>help</p>\n").repeated((4 << 20) / 12 + 1));
    else
        writeBytes(path, kind == u"junk"_s ? QByteArray(3000, '\xff') : QByteArray());
    HelpViewer viewer;
    viewer.openFile(path);
    QVERIFY(viewer.isVisible());
    if (kind == u"large"_s)
        QCOMPARE(viewer.browser().toPlainText(),
                 u"説明のファイル「Strativa.hlp」は大きすぎるので開けません。"_s);
    viewer.openFile(folder.file(u"Stratops.hlp"_s));
    QVERIFY(viewer.browser().toPlainText().size() > 100);
}

void FaultInjectionTest::hostileHelpPictureShowsAsMissing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << u"zero"_s;
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("over the limit") << u"large"_s;
    QTest::newRow("page naming /dev/zero") << u"page"_s;
}

// A picture that is no regular file of a sensible size is never read: the
// page shows without it, its other pictures are there, and nothing blocks.
void FaultInjectionTest::hostileHelpPictureShowsAsMissing() {
    QFETCH(QString, kind);
    ScratchProgramFolder folder;
    const QString help = folder.file(u"Strativa.hlp"_s);
    QString hostile = u"help-start.png"_s;
    const QString picture = folder.file(hostile);
    if (kind != u"page"_s && kind != u"large"_s)
        QVERIFY(QFile::remove(picture));
    if (kind == u"zero"_s)
        QVERIFY(QFile::link(u"/dev/zero"_s, picture));
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    // The picture itself grown past the limit: whole, refused by its size alone.
    if (kind == u"large"_s)
        QVERIFY(QFile::resize(picture, (4 << 20) + 1));
    if (kind == u"page"_s) {
        QFile page(help);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(page.readAll());
        page.close();
        text.replace(u"src=\"help-start.png\""_s, u"src=\"/dev/zero\""_s);
        writeBytes(help, text.toUtf8());
        hostile = u"/dev/zero"_s;
    }
    HelpViewer viewer;
    viewer.openFile(help);
    QVERIFY(viewer.isVisible());
    QTextDocument& document = *viewer.browser().document();
    // What the page draws for a picture: its own, or Qt's small mark of a
    // missing one.
    auto drawn = [&](const QString& name) {
        const QVariant resource = document.resource(
            QTextDocument::ImageResource,
            QUrl::fromLocalFile(name.startsWith(u'/') ? name : folder.file(name)));
        if (resource.typeId() == QMetaType::QPixmap)
            return resource.value<QPixmap>().toImage();
        if (resource.typeId() == QMetaType::QImage)
            return resource.value<QImage>();
        return QImage::fromData(resource.toByteArray());
    };
    QVERIFY(drawn(hostile).isNull() || drawn(hostile).width() <= 16);
    QVERIFY(drawn(u"help-sediments.png"_s).width() > 100);
    QVERIFY(viewer.browser().toPlainText().size() > 100);
}

// ---------------------------------------------------------------------------
// Snapshot folders that cannot be written. As root, write permission does
// not stop writes; the folders here stop them for root as well.

void FaultInjectionTest::snapshotFolderUnderAFileKeepsEveryStep() {
    ScratchProgramFolder folder;
    const QString blocker = folder.file(u"not-a-folder"_s);
    writeBytes(blocker, "a file where the snapshot folder should be");
    RecordingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), toUtf8(QDir(blocker).filePath(u"snapshots"_s)));
    expectLessonGoesOn(sim);
    sim.closeProgram();
    QCOMPARE(QDir(folder.path()).entryList({u"*TISOU.BMP*"_s}), QStringList{initialName});
}

void FaultInjectionTest::snapshotFolderReplacedByAFileKeepsEveryStep() {
    ScratchProgramFolder folder;
    QTemporaryDir snapshots;
    RecordingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), toUtf8(snapshots.path()));
    // Half way back through the lesson the folder goes, and a file takes its place.
    expectLessonGoesOn(sim, [&](int n) {
        if (n == 5) {
            QVERIFY(QDir(snapshots.path()).removeRecursively());
            writeBytes(snapshots.path(), "in the way");
        }
    });
    QVERIFY(QFile::remove(snapshots.path()));
}

// Snapshots of an earlier run that ended without EXIT lie in a folder that
// can no longer be written: each step must show what it drew, not the old file.
void FaultInjectionTest::unwritableFolderWithOldSnapshotsShowsTheNewSteps() {
    ScratchProgramFolder folder;
    QTemporaryDir snapshots;
    for (int n = 2; n <= 8; ++n)
        QVERIFY(writeBitmap(
            toUtf8(QDir(snapshots.path()).filePath(toQString(SnapshotStore::fileName(n)))),
            toPicture(filled(rgb(255, 0, 0)))));
    const UnwritableFolder locked(snapshots.path());
    if (!locked.ok())
        QSKIP("this file system cannot make a folder unwritable");
    RecordingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), toUtf8(snapshots.path()));
    expectLessonGoesOn(sim);
}

// No snapshot folder at all: every step lives in memory. Snapshot files that
// lie in the program folder and in the working folder (where a relative name
// would land) belong to someone else and stay as they are, unread.
void FaultInjectionTest::memoryOnlyLessonWritesAndDeletesNoFile() {
    ScratchProgramFolder folder;
    QTemporaryDir working;
    for (const QString& dir : {folder.path(), working.path()}) {
        for (int n = 2; n <= 8; ++n)
            QVERIFY(writeBitmap(toUtf8(QDir(dir).filePath(toQString(SnapshotStore::fileName(n)))),
                                toPicture(filled(rgb(255, 0, 0)))));
    }
    auto listing = [](const QString& dir) {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, test::fileBytes(QDir(dir).filePath(name)));
        return files;
    };
    const auto programBefore = listing(folder.path());
    const auto workingBefore = listing(working.path());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    RecordingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), std::string());
    expectLessonGoesOn(sim);
    sim.start();
    QVERIFY(sim.perform(EventCode::Deposition) > 0);
    sim.exitProgram();
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(listing(folder.path()) == programBefore, "the program folder changed");
    QVERIFY2(listing(working.path()) == workingBefore, "the working folder changed");
}

// The disk has room for one snapshot: the writes after the first fail half
// way. Every step still shows what was drawn, stepping back returns to each,
// and no half-written file is left where a snapshot belongs.
void FaultInjectionTest::fullDiskKeepsEveryStepAndLeavesNoHalfFile() {
    const SmallDisk disk(snapshotBytes() * 3 / 2);
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root; the unwritable-folder tests fail "
              "every write instead");
    ScratchProgramFolder folder;
    RecordingEffects effects;
    Simulation sim(effects, toUtf8(folder.path()), toUtf8(disk.path()));
    expectLessonGoesOn(sim, [&](int n) {
        if (n == 8) {
            const QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
            QVERIFY2(left == QStringList{u"2TISOU.BMP"_s}, qPrintable(left.join(u' ')));
        }
    });
    sim.closeProgram();
    QVERIFY(QDir(disk.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// ---------------------------------------------------------------------------
// Snapshots removed or damaged from outside in the middle of a lesson.

void FaultInjectionTest::snapshotsDamagedFromOutsideBeforeAStepBack_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("deleted") << u"delete"_s;
    QTest::newRow("cut short") << u"truncate"_s;
    QTest::newRow("overwritten with junk") << u"junk"_s;
    QTest::newRow("replaced by a folder") << u"folder"_s;
    QTest::newRow("replaced by a smaller picture") << u"small"_s;
    QTest::newRow("the initial section deleted") << u"initial"_s;
}

void FaultInjectionTest::snapshotsDamagedFromOutsideBeforeAStepBack() {
    QFETCH(QString, damage);
    test::Rig rig;
    const QDir dir(rig.folder.path());
    expectLessonGoesOn(rig.simulation, [&](int n) {
        const QString previous = dir.filePath(toQString(SnapshotStore::fileName(n - 1)));
        if (damage == u"initial"_s) {
            if (n == 2)
                QVERIFY(QFile::remove(previous));
            return;
        }
        if (n - 1 < 2)
            return;
        QVERIFY(QFile::remove(previous));
        if (damage == u"truncate"_s)
            writeBytes(previous, bitmapOf(filled(rgb(255, 0, 0))).chopped(500));
        else if (damage == u"junk"_s)
            writeBytes(previous, QByteArray(snapshotBytes(), 'x'));
        else if (damage == u"folder"_s)
            QVERIFY(QDir().mkdir(previous));
        else if (damage == u"small"_s)
            writeBytes(previous, bitmapOf(filled(rgb(255, 0, 0)).copy(0, 0, 100, 100)));
    });
    // A START cleans up what it can and the next lesson writes its files again.
    for (int n = 2; n <= 8; ++n)
        QDir().rmdir(dir.filePath(toQString(SnapshotStore::fileName(n))));
    rig.simulation.start();
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    const auto saved = readBitmap(toUtf8(dir.filePath(u"2TISOU.BMP"_s)),
                                  {pictureSize.width(), pictureSize.height()});
    QVERIFY(saved.has_value());
    QCOMPARE(*saved, rig.surface().image());
}

// ---------------------------------------------------------------------------
// Files made by someone who means harm, in place of "1TISOU.BMP" before
// START or of a snapshot before a step back. Each holds, or leads to, a
// picture the lesson would show if it read it; none may be read, block the
// lesson or take its memory.

void FaultInjectionTest::hostileFilesAreRefusedAtStartAndStepBack_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("initial"); // else a snapshot
    for (const bool initial : {true, false}) {
        for (const QString& kind : {u"oversized"_s, u"sparse"_s, u"huge width and height"_s,
                                    u"height INT_MIN"_s, u"FIFO"_s, u"link"_s, u"folder"_s})
            QTest::addRow("%s: %s", initial ? "1TISOU.BMP" : "snapshot", qPrintable(kind))
                << kind << initial;
    }
}

namespace {

// A bitmap header of `bits` a pixel with the given size, followed by
// `pixelBytes` bytes.
QByteArray headerWith(qint32 width, qint32 height, quint16 bits, int pixelBytes) {
    QByteArray bytes = bitmapOf(filled(rgb(1, 2, 3)).copy(0, 0, 1, 1)).left(54);
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    qToLittleEndian<quint16>(bits, bytes.data() + 28);
    return bytes + QByteArray(pixelBytes, '\x7f');
}

void makeHostile(const QString& kind, const QString& path, const QImage& picture,
                 const QString& elsewhere) {
    const QByteArray wide = bitmapOf(picture.convertToFormat(QImage::Format_ARGB32));
    if (kind == u"oversized"_s) {
        writeBytes(path, wide + QByteArray(1 << 20, '\0'));
    } else if (kind == u"sparse"_s) {
        writeBytes(path, wide);
        QVERIFY(QFile(path).resize(qint64(3) << 30));
    } else if (kind == u"huge width and height"_s) {
        writeBytes(path, headerWith(0x7fffffff, 0x7fffffff, 32, 4096));
    } else if (kind == u"height INT_MIN"_s) {
        writeBytes(path, headerWith(Surface::size, std::numeric_limits<qint32>::min(), 24, 4096));
    } else if (kind == u"FIFO"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"link"_s) {
        // The initial section may be a link, but not to a FIFO; a snapshot
        // may not be a link at all, even to a good picture.
        const QString target = QDir(elsewhere).filePath(u"target"_s);
        if (path.endsWith(initialName))
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            writeBytes(target, bitmapOf(picture));
        QVERIFY(QFile::link(target, path));
    }
}

} // namespace

void FaultInjectionTest::hostileFilesAreRefusedAtStartAndStepBack() {
    QFETCH(QString, kind);
    QFETCH(bool, initial);
    QTemporaryDir elsewhere;
    test::Rig rig;
    const QDir dir(rig.folder.path());
    if (initial) {
        // Sea water as the lesson starts, but ground of one colour: were it
        // read, START would show it.
        QImage startLike = delivered();
        for (int y = initialSurfaceTop; y < Surface::size; ++y)
            for (int x = 0; x < Surface::size; ++x)
                startLike.setPixel(x, y, rgb(10, 10, 10));
        QVERIFY(QFile::remove(rig.folder.file(initialName)));
        makeHostile(kind, rig.folder.file(initialName), startLike, elsewhere.path());
        rig.simulation.start();
        QCOMPARE(toQImage(rig.surface().image()), delivered());
        QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
        rig.simulation.stepBack();
        QCOMPARE(toQImage(rig.surface().image()), delivered());
        return;
    }
    expectLessonGoesOn(rig.simulation, [&](int n) {
        if (n != 5)
            return;
        const QString previous = dir.filePath(toQString(SnapshotStore::fileName(n - 1)));
        QVERIFY(QFile::remove(previous));
        makeHostile(kind, previous, filled(rgb(255, 0, 0)), elsewhere.path());
    });
}

// Another user of a shared program folder plants links where the snapshot
// writer might write: under the names a temporary file could have and under
// a snapshot's own name. The pupil's file they lead to stays as it was, and
// the snapshots are files of their own.
void FaultInjectionTest::plantedLinksNeverLeadTheWritesElsewhere() {
    QTemporaryDir pupil;
    const QString victim = QDir(pupil.path()).filePath(u"homework.txt"_s);
    const QByteArray homework = "a pupil's own file\n";
    writeBytes(victim, homework);
    test::Rig rig;
    for (int n = 2; n <= Lesson::maxSteps; ++n) {
        const QString name = rig.folder.file(toQString(SnapshotStore::fileName(n)));
        QVERIFY(QFile::link(victim, name + u".part"_s));
        if (n == 3)
            QVERIFY(QFile::link(victim, name));
    }
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation,
                             {EventCode::Deposition, EventCode::Deposition, EventCode::Uplift}));
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QCOMPARE(test::fileBytes(victim), homework);
    for (int n = 2; n <= 4; ++n) {
        const QFileInfo snapshot(rig.folder.file(toQString(SnapshotStore::fileName(n))));
        QVERIFY2(!snapshot.isSymLink() && snapshot.isFile(), qPrintable(snapshot.fileName()));
    }
    QCOMPARE(*readBitmap(toUtf8(rig.folder.file(u"4TISOU.BMP"_s)),
                         {pictureSize.width(), pictureSize.height()}),
             rig.surface().image());
    rig.simulation.exitProgram();
    QCOMPARE(test::fileBytes(victim), homework);
    QVERIFY(QFileInfo(victim).isFile() && !QFileInfo(victim).isSymLink());
}

QTEST_MAIN(FaultInjectionTest)
#include "tst_fault_injection.moc"
