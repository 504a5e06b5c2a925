// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_folder.h"
#include "sdl_sound.h"
#include "test_support.h"
#include "window_effects.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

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

QByteArray readAll(const QString& rawPath) {
    QFile file(rawPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first output sample that is not silence, or 0.
qint16 firstSound(const QString& rawPath) {
    const QByteArray data = readAll(rawPath);
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    for (qsizetype i = 0; i < data.size() / 2; ++i) {
        if (samples[i] != 0)
            return samples[i];
    }
    return 0;
}

// How many runs of frames with exactly this value the output holds.
int runsOf(const QString& rawPath, qint16 value) {
    const QByteArray data = readAll(rawPath);
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    int runs = 0;
    bool inRun = false;
    for (qsizetype i = 0; i + 1 < data.size() / 2; i += 2) {
        runs += samples[i] == value && !inRun;
        inRun = samples[i] == value;
    }
    return runs;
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
    void withoutAnyDeviceNothingIsOpened();
    void aSoundRestartedEvery20MsIsHeardStartingEachTime();
    void anIdleDeviceClosesAndTheNextSoundIsHeardFromItsFirstSample();
    void waitingEndsAtTheLongestWaitForALongSound();
    void aTerminationSignalEndsTheWait_data();
    void aTerminationSignalEndsTheWait();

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

// A widget application, as the program is: the termination signals close its
// windows.
QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
