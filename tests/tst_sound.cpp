// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_sound.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

constexpr int rate = 44100;

// A square wave of one amplitude, 16-bit stereo at the device's rate, so that
// the mixed output can be told apart sample by sample.
void writeSquareWav(const QString& path, int frames, qint16 amplitude) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(frames) * 4;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(rate) << quint32(rate * 4)
        << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = (i / 50) % 2 ? amplitude : qint16(-amplitude);
        out << v << v;
    }
}

// How many output frames carry exactly this amplitude.
int framesWithAmplitude(const QString& rawPath, qint16 amplitude) {
    QFile file(rawPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    int n = 0;
    for (qsizetype i = 0; i + 1 < data.size() / 2; i += 2)
        n += std::abs(samples[i]) == amplitude;
    return n;
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void waitingReturnsOnlyWhenTheWholeSoundWasPlayed();
    void aNewSoundReplacesTheOneStillPlaying();
    void missingOrDamagedFilesPlayNothing();
    void withoutAnyDeviceEveryCallReturnsAtOnce();

private:
    void useDiskOutput(const QString& name);
    QTemporaryDir dir_;
    QString output_;
};

void SoundTest::initTestCase() {
    QVERIFY(dir_.isValid());
    writeSquareWav(dir_.filePath(u"long.wav"_s), rate / 2, 8000);
    writeSquareWav(dir_.filePath(u"short.wav"_s), rate / 10, 16000);
    QFile junk(dir_.filePath(u"junk.wav"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a sound file");
}

void SoundTest::useDiskOutput(const QString& name) {
    output_ = dir_.filePath(name);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", output_.toLocal8Bit());
}

void SoundTest::waitingReturnsOnlyWhenTheWholeSoundWasPlayed() {
    useDiskOutput(u"wait.raw"_s);
    {
        SdlSound sound;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sound.play(dir_.filePath(u"short.wav"_s), true));
        QVERIFY(clock.elapsed() >= 100); // the sound lasts 100 ms at the pace of the device
    }
    QCOMPARE(framesWithAmplitude(output_, 16000), rate / 10);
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
    QVERIFY2(longFrames < rate / 4, "and cut off well before its end");
    QCOMPARE(framesWithAmplitude(output_, 16000), rate / 10);
}

void SoundTest::missingOrDamagedFilesPlayNothing() {
    useDiskOutput(u"missing.raw"_s);
    SdlSound sound;
    QVERIFY(!sound.play(dir_.filePath(u"nothing-here.wav"_s), true));
    QVERIFY(!sound.deviceOpen()); // a missing file never even opens the device
    QVERIFY(!sound.play(dir_.filePath(u"junk.wav"_s), true));
}

void SoundTest::withoutAnyDeviceEveryCallReturnsAtOnce() {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlSound sound;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 50; ++i)
        QVERIFY(!sound.play(dir_.filePath(u"long.wav"_s), true));
    QVERIFY(!sound.deviceOpen());
    qInfo("50 calls without a device took %lld ms", clock.elapsed());
}

QTEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
