// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_folder.h"
#include "sdl_sound.h"
#include "test_support.h"
#include "window_effects.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::test;

namespace {

// Whether SDL is mapped into this process.
bool sdlLoaded() {
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

// The first output sample that is not silence, or 0.
qint16 firstSound(const QString& rawPath) {
    const QByteArray data = test::fileBytes(rawPath);
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    for (qsizetype i = 0; i < data.size() / 2; ++i) {
        if (samples[i] != 0)
            return samples[i];
    }
    return 0;
}

// How many runs of frames with exactly this value the output holds.
int runsOf(const QString& rawPath, qint16 value) {
    const QByteArray data = test::fileBytes(rawPath);
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    int runs = 0;
    bool inRun = false;
    for (qsizetype i = 0; i + 1 < data.size() / 2; i += 2) {
        runs += samples[i] == value && !inRun;
        inRun = samples[i] == value;
    }
    return runs;
}

// A WAV file whose header says what the row says, with `bytes` of samples
// (a square wave) after it; `claimed` is the data length the header gives.
void writeWav(const QString& path, quint32 rate, quint16 channels, quint32 bytes, quint32 claimed) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + claimed);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << channels << rate << quint32(rate * channels * 2)
        << quint16(channels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << claimed;
    for (quint32 i = 0; i < bytes / 2; ++i)
        out << qint16((i / 50) % 2 ? 9000 : -9000);
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sdlIsLoadedOnlyForTheFirstSound();
    void waitingReturnsOnlyWhenTheWholeSoundWasPlayed();
    void aNewSoundReplacesTheOneStillPlaying();
    void missingOrDamagedFilesPlayNothing();
    void hostileSoundFilesPlayNothing_data();
    void hostileSoundFilesPlayNothing();
    void withoutAnyDeviceNothingIsOpened();
    void aSoundRestartedEvery20MsIsHeardStartingEachTime();
    void anIdleDeviceClosesAndTheNextSoundIsHeardFromItsFirstSample();
    void waitingEndsAtTheLongestWaitForALongSound();
    void aTerminationSignalEndsTheWait_data();
    void aTerminationSignalEndsTheWait();
    // Last: it leaves SDL blocked in a device that never answers.
    void aDeviceThatNeverAnswersLeavesTheLessonSilent();

private:
    void useDiskOutput(const QString& name);
    QTemporaryDir dir_;
    QString output_;
};

void SoundTest::initTestCase() {
    QVERIFY(dir_.isValid());
    writeSquareWav(dir_.filePath(u"long.wav"_s), soundRate / 2, 8000);
    writeSquareWav(dir_.filePath(u"short.wav"_s), soundRate / 10, 16000);
    writeSquareWav(dir_.filePath(u"other.wav"_s), soundRate / 10, 12000);
    writeSquareWav(dir_.filePath(u"marked.wav"_s), soundRate / 10, 10000, 100);
    writeSquareWav(dir_.filePath(u"ten-seconds.wav"_s), soundRate * 10, 4000);
    QFile junk(dir_.filePath(u"junk.wav"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a sound file");
}

// Runs first: no other test has played a sound yet.
void SoundTest::sdlIsLoadedOnlyForTheFirstSound() {
    QVERIFY(!sdlLoaded());
    useDiskOutput(u"first.raw"_s);
    SdlSound sound;
    QVERIFY(!sound.play(dir_.filePath(u"nothing-here.wav"_s), false));
    QVERIFY(!sdlLoaded());
    QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), false));
    QVERIFY(sdlLoaded());
}

void SoundTest::useDiskOutput(const QString& name) {
    output_ = dir_.filePath(name);
    playSoundsInto(output_);
}

void SoundTest::waitingReturnsOnlyWhenTheWholeSoundWasPlayed() {
    useDiskOutput(u"wait.raw"_s);
    {
        SdlSound sound;
        QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), true));
        QVERIFY2(!sound.playing(), "returned while the sound was still playing");
    } // closing the device would cut off a sound still playing
    QCOMPARE(framesWithAmplitude(output_, 16000), soundRate / 10);
}

void SoundTest::aNewSoundReplacesTheOneStillPlaying() {
    useDiskOutput(u"replace.raw"_s);
    {
        SdlSound sound;
        QVERIFY(sound.play(dir_.filePath(u"long.wav"_s), false));
        QTest::qWait(30);
        QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), true));
    } // closing the device writes out the last buffers
    const int longFrames = framesWithAmplitude(output_, 8000);
    QVERIFY2(longFrames > 0, "the first sound was heard");
    QVERIFY2(longFrames < soundRate / 4, "and cut off well before its end");
    QCOMPARE(framesWithAmplitude(output_, 16000), soundRate / 10);
}

void SoundTest::missingOrDamagedFilesPlayNothing() {
    useDiskOutput(u"missing.raw"_s);
    SdlSound sound;
    QVERIFY(!sound.play(dir_.filePath(u"nothing-here.wav"_s), true));
    QVERIFY(!sound.deviceOpen()); // a missing file never even opens the device
    QVERIFY(!sound.play(dir_.filePath(u"junk.wav"_s), true));
}

void SoundTest::hostileSoundFilesPlayNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("1 Hz") << u"1 Hz"_s;
    QTest::newRow("10^9 Hz x 8 channels") << u"10^9 Hz"_s;
    QTest::newRow("2^31 - 1 Hz") << u"2^31 - 1 Hz"_s;
    QTest::newRow("sparse 1 GB") << u"sparse"_s;
    QTest::newRow("short sound, then a sparse 1 GB") << u"sparse tail"_s;
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s;
    QTest::newRow("truncated header") << u"truncated"_s;
}

// Each is refused before anything large is allocated or anything blocks: the
// call says that nothing was played and the device is never opened, as for a
// missing file.
void SoundTest::hostileSoundFilesPlayNothing() {
    QFETCH(QString, kind);
    useDiskOutput(u"hostile.raw"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sound.wav"_s);
    if (kind == u"1 Hz"_s)
        writeWav(path, 1, 1, 40000, 40000);
    if (kind == u"10^9 Hz"_s)
        writeWav(path, 1000000000, 8, 40000, 40000);
    if (kind == u"2^31 - 1 Hz"_s)
        writeWav(path, 0x7fffffff, 2, 40000, 40000);
    if (kind == u"sparse"_s) {
        writeWav(path, soundRate, 2, 4000, 1u << 30);
        QVERIFY(QFile::resize(path, 44 + (qint64(1) << 30)));
    }
    if (kind == u"sparse tail"_s) {
        writeWav(path, soundRate, 2, 4000, 4000);
        QVERIFY(QFile::resize(path, 44 + 4000 + (qint64(1) << 30)));
    }
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == u"zero"_s)
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    if (kind == u"truncated"_s) {
        writeWav(path, soundRate, 2, 4000, 4000);
        QVERIFY(QFile::resize(path, 30));
    }
    SdlSound sound;
    QVERIFY(!sound.play(path, true));
    QVERIFY(!sound.deviceOpen());
    QVERIFY(!sound.playing());
    // The player is still whole: a good sound plays after it.
    QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), true));
}

// Without a device nothing waits: the device stays closed and every call
// says that nothing was played.
void SoundTest::withoutAnyDeviceNothingIsOpened() {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlSound sound;
    for (int i = 0; i < 50; ++i)
        QVERIFY(!sound.play(dir_.filePath(u"long.wav"_s), true));
    QVERIFY(!sound.deviceOpen());
    QVERIFY(!sound.playing());
}

void SoundTest::aSoundRestartedEvery20MsIsHeardStartingEachTime() {
    useDiskOutput(u"restart.raw"_s);
    constexpr int starts = 8;
    {
        SdlSound sound;
        for (int i = 0; i < starts; ++i) {
            QVERIFY(sound.play(dir_.filePath(u"marked.wav"_s), i == starts - 1));
            if (i < starts - 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    QCOMPARE(runsOf(output_, 5000), starts);
}

void SoundTest::anIdleDeviceClosesAndTheNextSoundIsHeardFromItsFirstSample() {
    useDiskOutput(u"idle.raw"_s);
    {
        SdlSound sound;
        QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), true));
        QVERIFY(sound.deviceOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!sound.deviceOpen(), 10000);
        // The reopened disk device starts its file afresh.
        QVERIFY(sound.play(dir_.filePath(u"other.wav"_s), true));
        QVERIFY(sound.deviceOpen());
    }
    QCOMPARE(firstSound(output_), qint16(-12000));
    QCOMPARE(framesWithAmplitude(output_, 12000), soundRate / 10);
}

// The device's clock, not the wall clock: what was heard before the call
// returned and the device was closed.
void SoundTest::waitingEndsAtTheLongestWaitForALongSound() {
    useDiskOutput(u"long-wait.raw"_s);
    {
        SdlSound sound;
        QVERIFY(sound.play(dir_.filePath(u"ten-seconds.wav"_s), true));
    }
    const int heard = framesWithAmplitude(output_, 4000);
    const int longest = SdlSound::longestWaitMs * soundRate / 1000;
    QVERIFY2(heard > longest * 2 / 3, qPrintable(QString::number(heard)));
    QVERIFY2(heard < longest * 3 / 2, qPrintable(QString::number(heard)));
}

void SoundTest::aTerminationSignalEndsTheWait_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The program's own player waits as EXIT does, and the signal comes from
// outside once the sound is heard.
void SoundTest::aTerminationSignalEndsTheWait() {
    QFETCH(int, signal);
    closeOnTerminationSignals();
    useDiskOutput(QString::fromLatin1(QTest::currentDataTag()) + u".raw"_s);
    {
        WindowEffects effects;
        std::thread sender([this, signal] {
            for (int i = 0; i < 10000 && QFileInfo(output_).size() < soundRate * 4 / 10; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(::getpid(), signal);
        });
        effects.playSound(toUtf8(dir_.filePath(u"ten-seconds.wav"_s)), true);
        sender.join();
    }
    const int heard = framesWithAmplitude(output_, 4000);
    QVERIFY2(heard > 0 && heard < soundRate / 2, qPrintable(QString::number(heard)));
    // The event loop still gets the signal, to close the windows and end.
    QTRY_VERIFY(!terminationSignalled());
}

// SDL's disk device writing into a FIFO that no one reads blocks in its open
// for ever, as a sound server that accepts and never answers does: the first
// sound gives up after its time limit, the next ones at once, and the player
// goes without waiting for the device.
void SoundTest::aDeviceThatNeverAnswersLeavesTheLessonSilent() {
    const QString fifo = dir_.filePath(u"nobody-reads.raw"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    playSoundsInto(fifo);
    {
        SdlSound sound;
        QVERIFY(!sound.play(dir_.filePath(u"short.wav"_s), true));
        // Each of these would freeze the window for the whole time limit of
        // 1.5 s if the device were waited for again: 30 s for the twenty. A
        // third of that leaves room for a loaded or sanitized build and still
        // tells a freeze.
        QElapsedTimer further;
        further.start();
        for (int i = 0; i < 20; ++i)
            QVERIFY(!sound.play(dir_.filePath(u"short.wav"_s), i % 2 == 0));
        QVERIFY2(further.elapsed() < 10000, qPrintable(u"%1 ms"_s.arg(further.elapsed())));
        QVERIFY(!sound.deviceOpen());
        QVERIFY(!sound.playing());
    }
}

// A widget application, as the program is: the termination signals close its
// windows.
QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
