// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A short lesson on an installed program folder, run by a user who cannot
// write it: strativa-installed-lesson PROGRAM_FOLDER [QtTest options].
// The data come from the installed folder, the sounds play through the real
// player, and the snapshots must go to a private folder in the user's
// runtime folder, which is gone again when the lesson's folder object goes.

#include "icon_animation.h"
#include "program_folder.h"
#include "sdl_sound.h"
#include "simulation.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Runs the simulation against a folder it did not set up itself. main takes the folder from the
// command line, initTestCase insists that it is a directory this user cannot write, and the tests
// then read its data files and play lessons from it. What a lesson shows is compared with picture
// files on disk, both sides brought to RGB32 first. waitForWrites comes between performing a step
// and reading its snapshot back, and the folder objects must outlive the simulations that write
// into them.
QString installedFolder;

// Plays through the real player and remembers what it was asked to play.
class PlayingEffects final : public Effects {
public:
    // The path is noted before the attempt, so played also holds the paths that failed, and failed
    // is a subset of it.
    void playSound(const std::string& path, bool wait) override {
        played.append(toQString(path));
        if (!sound.play(toQString(path), wait))
            failed.append(toQString(path));
    }
    void caution(const std::string& message) override { cautions.append(toQString(message)); }

    SdlSound sound;
    QStringList played;
    QStringList failed;
    QStringList cautions;
};

// The pattern leaves out whatever else lies in the folder. Names sort as text, which matches the
// step order only up to step 9: 10TISOU.BMP would come before 2TISOU.BMP.
QStringList snapshotFiles(const QString& folder) {
    return QDir(folder).entryList({u"*TISOU.BMP"_s}, QDir::Files, QDir::Name);
}

// A file that cannot be read gives a null image of size 0 by 0 rather than an error, so a size
// check catches it. The common format matters because QImage counts images of different formats as
// unequal.
QImage picture(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The result stays a picture of this moment: a later write to the surface gives the surface pixels
// of its own.
QImage shown(Simulation& simulation) {
    return toQImage(simulation.lesson().surface().image()).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class InstalledLessonTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDataFileIsInstalledAndReadable();
    void lessonKeepsItsSnapshotsInAPrivateRuntimeFolder();
    void twoInstancesKeepTheirLessonsApart();
};

// QtTest runs this before the tests and skips them all if it fails. Root normally fails the second
// check, because access checks let root write.
void InstalledLessonTest::initTestCase() {
    QVERIFY2(QFileInfo(installedFolder).isDir(), qPrintable(installedFolder));
    QVERIFY2(!QFileInfo(installedFolder).isWritable(), "the program folder must be read-only here");
    QVERIFY(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

void InstalledLessonTest::everyDataFileIsInstalledAndReadable() {
    const QDir folder(installedFolder);
    QCOMPARE(picture(folder.filePath(u"1TISOU.BMP"_s)).size(), QSize(357, 357));
    for (const auto creature : {IconAnimation::Creature::Fish, IconAnimation::Creature::Crow}) {
        for (const auto frame : IconAnimation::frames) {
            const QString icon =
                folder.filePath(toQString(IconAnimation::frameFile(creature, frame)));
            QCOMPARE(QImage(icon).size(), QSize(32, 32));
        }
    }
    for (const QString& name :
         {u"chime01.wav"_s, u"awa.wav"_s, u"boyon.wav"_s, u"owari.wav"_s, u"back.wav"_s,
          u"type.wav"_s, u"Strativa.hlp"_s, u"Stratops.hlp"_s}) {
        // An empty file opens without an error, hence the check of the size as well.
        QFile file(folder.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly) && file.size() > 0, qPrintable(name));
    }
}

void InstalledLessonTest::lessonKeepsItsSnapshotsInAPrivateRuntimeFolder() {
    const QStringList installedBefore = QDir(installedFolder).entryList(QDir::AllEntries);
    QString own;
    {
        // Declared before the effects and the simulation, so it is destroyed after both, and
        // nothing still uses the folder when it is removed.
        const SnapshotFolder folder(installedFolder);
        own = folder.path();
        QVERIFY(folder.isPrivate());
        // Both sides are resolved to canonical paths, so a symbolic link on the way to the runtime
        // folder makes no difference.
        QCOMPARE(QFileInfo(own).canonicalPath(),
                 QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).canonicalFilePath());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Masking leaves just the group and other bits, of which none may be set: 0700 passes,
        // while 0750 would leave ReadGroup and ExeGroup.
        QCOMPARE(QFile::permissions(own) & others, QFileDevice::Permissions());

        PlayingEffects effects;
        Simulation simulation(effects, toUtf8(installedFolder), toUtf8(own));
        simulation.toggleSound();
        simulation.start();
        QCOMPARE(shown(simulation), picture(QDir(installedFolder).filePath(u"1TISOU.BMP"_s)));
        // The opening picture is step 1 and comes from the installed folder, so these five events
        // make steps 2 to 6 and the private folder never holds a 1TISOU.BMP.
        for (const EventCode code : {EventCode::Deposition, EventCode::Uplift, EventCode::Erosion,
                                     EventCode::Fault, EventCode::Subsidence}) {
            QVERIFY(simulation.perform(code) > 0);
            const int step = simulation.lesson().stepCount();
            const QString file = QDir(own).filePath(QString::number(step) + u"TISOU.BMP"_s);
            QVERIFY(simulation.lesson().snapshots().waitForWrites());
            QCOMPARE(picture(file), shown(simulation));
        }
        QCOMPARE(effects.cautions, QStringList());
        QCOMPARE(snapshotFiles(own), (QStringList{u"2TISOU.BMP"_s, u"3TISOU.BMP"_s, u"4TISOU.BMP"_s,
                                                  u"5TISOU.BMP"_s, u"6TISOU.BMP"_s}));

        // Going back from step 6 must delete its snapshot and show that of step 5.
        simulation.stepBack();
        QVERIFY(simulation.lesson().snapshots().waitForWrites());
        QVERIFY(!QFile::exists(QDir(own).filePath(u"6TISOU.BMP"_s)));
        QCOMPARE(shown(simulation), picture(QDir(own).filePath(u"5TISOU.BMP"_s)));

        // Leaving the program empties the folder but does not remove it; that happens when the
        // folder object goes at the end of the block.
        simulation.exitProgram();
        QCOMPARE(snapshotFiles(own), QStringList());
        QVERIFY(effects.played.contains(QDir(installedFolder).filePath(u"owari.wav"_s)));
        for (const QString& path : std::as_const(effects.played))
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(installedFolder).absoluteFilePath());
        QCOMPARE(effects.failed, QStringList());
    }
    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(QDir(installedFolder).entryList(QDir::AllEntries), installedBefore);
}

void InstalledLessonTest::twoInstancesKeepTheirLessonsApart() {
    const SnapshotFolder first(installedFolder);
    const SnapshotFolder second(installedFolder);
    QVERIFY(first.path() != second.path());

    RecordingEffects effects;
    Simulation one(effects, toUtf8(installedFolder), toUtf8(first.path()));
    Simulation other(effects, toUtf8(installedFolder), toUtf8(second.path()));
    one.start();
    other.start();
    // Two steps in one lesson and one in the other give the folders different contents, so a
    // snapshot that went to the wrong place would show in the lists.
    one.perform(EventCode::Deposition);
    one.perform(EventCode::Deposition);
    other.perform(EventCode::Uplift);
    QVERIFY(one.lesson().snapshots().waitForWrites());
    QVERIFY(other.lesson().snapshots().waitForWrites());
    QCOMPARE(snapshotFiles(first.path()), (QStringList{u"2TISOU.BMP"_s, u"3TISOU.BMP"_s}));
    QCOMPARE(snapshotFiles(second.path()), QStringList{u"2TISOU.BMP"_s});

    // Starting again clears the lesson's own snapshots and must leave the other lesson's two
    // alone.
    other.start();
    QVERIFY(other.lesson().snapshots().waitForWrites());
    QCOMPARE(snapshotFiles(second.path()), QStringList());
    QCOMPARE(snapshotFiles(first.path()), (QStringList{u"2TISOU.BMP"_s, u"3TISOU.BMP"_s}));
    one.stepBack();
    QCOMPARE(shown(one), picture(QDir(first.path()).filePath(u"2TISOU.BMP"_s)));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"strativa"_s);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        qWarning("usage: strativa-installed-lesson PROGRAM_FOLDER [QtTest options]");
        return 2;
    }
    // The folder is taken out of the list because QtTest would read it as the name of a test
    // function: {program, folder, -v1} becomes {program, -v1}.
    installedFolder = arguments.takeAt(1);
    InstalledLessonTest test;
    return QTest::qExec(&test, arguments);
}

#include "installed_lesson.moc"
