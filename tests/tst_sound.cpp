// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_sound.h"
#include "test_support.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::test;

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void waitingReturnsOnlyWhenTheWholeSoundWasPlayed();
    void aNewSoundReplacesTheOneStillPlaying();
    void missingOrDamagedFilesPlayNothing();
    void withoutAnyDeviceNothingIsOpened();

private:
    void useDiskOutput(const QString& name);
    QTemporaryDir dir_;
    QString output_;
};

void SoundTest::initTestCase() {
    QVERIFY(dir_.isValid());
    writeSquareWav(dir_.filePath(u"long.wav"_s), soundRate / 2, 8000);
    writeSquareWav(dir_.filePath(u"short.wav"_s), soundRate / 10, 16000);
    QFile junk(dir_.filePath(u"junk.wav"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a sound file");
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

// Without a device nothing waits: the device stays closed, the audio system
// is left as it was, and every call says that nothing was played.
void SoundTest::withoutAnyDeviceNothingIsOpened() {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlSound sound;
    for (int i = 0; i < 50; ++i)
        QVERIFY(!sound.play(dir_.filePath(u"long.wav"_s), true));
    QVERIFY(!sound.deviceOpen());
    QVERIFY(!sound.playing());
    QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

QTEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
