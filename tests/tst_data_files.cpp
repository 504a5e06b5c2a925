// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "colours.h"
#include "sdl_sound.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The first five entries of the layer colour table, layer 1 at the bottom.
const QRgb initialLayers[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(255, 255, 0), rgb(255, 0, 255),
                              rgb(255, 100, 100)};

// Full path of a file in the folder of built data files, which most tests here read from.
QString delivered(const QString& name) {
    return QDir(deliveredDataDir()).filePath(name);
}

// Reads at any alignment but does not check the range: the caller must make sure that sizeof(T)
// bytes exist from `at` on.
template <typename T> T little(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// The format is named, so the file must decode as an icon whatever its name or content suggests.
// Only the first image is read, and ARGB32 gives each pixel an alpha value to test.
QImage readIcon(const QString& path) {
    QImageReader reader(path, "ico");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Positions outside the image count as clear. The outline test relies on this when it looks at
// neighbours such as x = -1.
bool opaque(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) != 0;
}

// Since one channel is kept, the number of samples is the number of sample frames, and the length
// follows from the rate alone.
struct Wav {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    std::vector<qint16> samples; // of the first channel
};

// Walks the chunks of a RIFF/WAVE file as a careful reader would.
std::optional<Wav> parseWav(const QByteArray& bytes, QString& error) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        error = u"not a RIFF/WAVE file"_s;
        return std::nullopt;
    }
    // The RIFF size leaves out the first 8 bytes, which are the "RIFF" mark and the size field
    // itself.
    if (little<quint32>(bytes, 4) != quint32(bytes.size() - 8)) {
        error = u"the RIFF size is not the file's size"_s;
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false;
    // A chunk header takes 8 bytes. Fewer than that left at the end stops the walk without an
    // error.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = little<quint32>(bytes, at + 4);
        const qsizetype body = at + 8;
        // Checked before the body is read, which keeps the reads below inside the file.
        if (body + qsizetype(size) > bytes.size()) {
            error = u"chunk %1 runs past the end"_s.arg(QString::fromLatin1(id));
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = little<quint16>(bytes, body);
            wav.channels = little<quint16>(bytes, body + 2);
            wav.rate = little<quint32>(bytes, body + 4);
            wav.bits = little<quint16>(bytes, body + 14);
            // The format counts only if its derived fields agree with the basic ones. For one
            // channel of 16 bits at 44100, a frame must be 2 bytes and a second 88200.
            haveFormat = wav.channels > 0 &&
                         little<quint16>(bytes, body + 12) == wav.channels * wav.bits / 8 &&
                         little<quint32>(bytes, body + 8) == wav.rate * wav.channels * wav.bits / 8;
        } else if (id == "data" && haveFormat && wav.bits == 16) {
            // Steps by whole frames, 4 bytes for stereo, and takes the first sample of each. An
            // incomplete frame at the end is dropped.
            for (qsizetype i = 0; i + 2 * wav.channels <= qsizetype(size); i += 2 * wav.channels)
                wav.samples.push_back(little<qint16>(bytes, body + i));
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte that its
        // size does not count.
        at = body + size + (size & 1);
    }
    // Sound data placed before its fmt chunk, or not of 16 bits, was skipped above and so ends
    // here as well.
    if (!haveFormat || wav.samples.empty()) {
        error = u"no consistent fmt chunk before the sound data"_s;
        return std::nullopt;
    }
    return wav;
}

// Qt's check macros return without a value and cannot be used in a function that returns one, so a
// bad file ends the whole test program with its name and the reason.
Wav deliveredSound(const QString& name) {
    QString error;
    const auto wav = parseWav(test::fileBytes(delivered(name)), error);
    if (!wav)
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return *wav;
}

// 2205 samples at 44100 per second last 50 ms.
double milliseconds(const Wav& wav) {
    return 1000.0 * double(wav.samples.size()) / wav.rate;
}

// Samples are widened to int first, because the absolute value of -32768 does not fit in 16 bits.
int peak(const Wav& wav) {
    int p = 0;
    for (const qint16 s : wav.samples)
        p = std::max(p, std::abs(int(s)));
    return p;
}

// Root mean square level relative to 32767: a constant signal at that value gives 0 dB, and half
// of it about -6. There must be at least one sample, which parseWav guarantees.
double rmsDbfs(const Wav& wav) {
    double sum = 0.0;
    for (const qint16 s : wav.samples)
        sum += double(s) * s;
    return 20.0 * std::log10(std::sqrt(sum / double(wav.samples.size())) / 32767.0);
}

const QStringList soundFiles{u"chime01.wav"_s, u"awa.wav"_s,  u"boyon.wav"_s,
                             u"owari.wav"_s,   u"back.wav"_s, u"type.wav"_s};

// The generator is found relative to the data folder, so the two must keep their places in the
// build tree.
QString generatorPath() {
    return QDir(deliveredDataDir()).filePath(u"../tools/strativa-datagen"_s);
}

// Every file in `dir`, by name, with its bytes.
QMap<QString, QByteArray> filesIn(const QString& dir) {
    // The map sorts by name, so two folders can be compared whatever order the file system lists
    // them in. Subfolders are not entered.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files);
    while (it.hasNext()) {
        it.next();
        files.insert(it.fileName(), test::fileBytes(it.filePath()));
    }
    return files;
}

} // namespace

// Checks the built data files by what they contain: the first section, the icons and the sounds.
// Most tests read the delivered folder alone. The last one runs the generator again and compares
// its output with that folder, which ties the checked files to the present generator.
class DataFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initialSectionIsFiveLayersUnderExactSeaWater();
    void creatureIconIsASilhouetteOnTransparency_data();
    void creatureIconIsASilhouetteOnTransparency();
    void creatureSilhouetteHasADarkOutline_data();
    void creatureSilhouetteHasADarkOutline();
    void creatureFramesDiffer_data();
    void creatureFramesDiffer();
    void iconMaskAgreesWithAlpha_data();
    void iconMaskAgreesWithAlpha();
    void programIconComesInEverySizeInLayerColours();
    void soundIsShort16BitPcmBelowFullScale_data();
    void soundIsShort16BitPcmBelowFullScale();
    void soundStartsAndEndsInSilence_data();
    void soundStartsAndEndsInSilence();
    void soundsShareOneLoudness();
    void soundPlaysThroughTheProgramsPlayer_data();
    void soundPlaysThroughTheProgramsPlayer();
    void generatorMakesTheSameBytesEveryRun();
};

void DataFilesTest::initialSectionIsFiveLayersUnderExactSeaWater() {
    // The header is checked on the raw bytes first, then the pixels through the program's own
    // reader, so a wrong header is reported as such.
    const QByteArray bytes = test::fileBytes(delivered(u"1TISOU.BMP"_s));
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(little<quint32>(bytes, 2), quint32(bytes.size()));
    QCOMPARE(little<qint32>(bytes, 18), 357);
    // Either row order is accepted, since a negative height only means top-down.
    QCOMPARE(std::abs(little<qint32>(bytes, 22)), 357);
    QCOMPARE(little<quint32>(bytes, 30), 0u); // uncompressed

    const auto image = readBitmap(toUtf8(delivered(u"1TISOU.BMP"_s)), {357, 357});
    QVERIFY(image);
    // Five layers of 15 rows fill rows 282 to 356. Row 282 gives 89 / 15 = 5, the top layer at
    // index 4, and row 356 gives 15 / 15 = 1, the bottom layer at index 0.
    for (int y = 0; y < 357; ++y) {
        // Layer k occupies rows 357 - 15k to 371 - 15k.
        const QRgb expected = y < 282 ? seaWater : initialLayers[(371 - y) / 15 - 1];
        for (int x = 0; x < 357; ++x) {
            if (image->pixel(x, y) != expected)
                QFAIL(qPrintable(u"pixel (%1, %2) is %3, not %4"_s.arg(x)
                                     .arg(y)
                                     .arg(image->pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    }
}

// Also supplies the rows for the outline and mask tests, so a creature icon added here is covered
// by all three.
void DataFilesTest::creatureIconIsASilhouetteOnTransparency_data() {
    QTest::addColumn<QString>("file");
    for (const QString& file :
         {u"サカナ１.ICO"_s, u"サカナ２.ICO"_s, u"カラス１.ICO"_s, u"カラス２.ICO"_s})
        QTest::newRow(qPrintable(file)) << file;
}

void DataFilesTest::creatureIconIsASilhouetteOnTransparency() {
    QFETCH(QString, file);
    QImageReader reader(delivered(file), "ico");
    QCOMPARE(reader.imageCount(), 1);
    const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);

    int count = 0;
    // Starts as a null rectangle, which uniting ignores, so the first solid pixel sets the box.
    QRect box;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            // Half-transparent pixels are refused, because the icon's one-bit mask can only show
            // or hide a pixel.
            QVERIFY2(alpha == 0 || alpha == 255, "pixels are either clear or solid");
            if (alpha == 255) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // Big enough to be seen crossing the picture, small enough to stay a creature.
    QVERIFY2(count >= 200 && count <= 600, qPrintable(u"%1 solid pixels"_s.arg(count)));
    QVERIFY2(box.width() >= 24 && box.height() >= 12,
             qPrintable(u"spans %1 x %2"_s.arg(box.width()).arg(box.height())));
}

void DataFilesTest::creatureSilhouetteHasADarkOutline_data() {
    // Rows go to the table of the test now being set up, so calling another test's data function
    // reuses its list.
    creatureIconIsASilhouetteOnTransparency_data();
}

// Every solid pixel next to a clear one (or the icon's edge) is dark, so the
// creature stands out over sea water and sky alike.
void DataFilesTest::creatureSilhouetteHasADarkOutline() {
    QFETCH(QString, file);
    const QImage icon = readIcon(delivered(file));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!opaque(icon, x, y))
                continue;
            // Only the four direct neighbours count. A pixel that touches a clear one just at a
            // corner is not an edge.
            const bool edge = !opaque(icon, x - 1, y) || !opaque(icon, x + 1, y) ||
                              !opaque(icon, x, y - 1) || !opaque(icon, x, y + 1);
            // qGray weighs the channels by brightness: full blue gives 39 and passes, full red
            // gives 87 and fails.
            if (edge && qGray(icon.pixel(x, y)) > 60)
                QFAIL(qPrintable(u"edge pixel (%1, %2) is light"_s.arg(x).arg(y)));
        }
    }
}

void DataFilesTest::creatureFramesDiffer_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("fish") << u"サカナ１.ICO"_s << u"サカナ２.ICO"_s;
    QTest::newRow("crow") << u"カラス１.ICO"_s << u"カラス２.ICO"_s;
}

// The two frames blink in turn: they show the same creature in two poses.
void DataFilesTest::creatureFramesDiffer() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QImage a = readIcon(delivered(first));
    const QImage b = readIcon(delivered(second));
    // Counts pixels solid in one frame and clear in the other. A change of colour alone does not
    // count as movement.
    int changed = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            changed += opaque(a, x, y) != opaque(b, x, y);
    }
    QVERIFY2(changed >= 20, qPrintable(u"only %1 pixels move"_s.arg(changed)));
}

void DataFilesTest::iconMaskAgreesWithAlpha_data() {
    creatureIconIsASilhouetteOnTransparency_data();
    // The program icon holds several entries, so this row takes the loop over entries past its
    // first turn.
    QTest::newRow("strativa.ico") << u"strativa.ico"_s;
}

// Readers that ignore the alpha channel use the AND mask instead: it must
// hide exactly the clear pixels of every bitmap entry.
void DataFilesTest::iconMaskAgreesWithAlpha() {
    QFETCH(QString, file);
    const QByteArray bytes = test::fileBytes(delivered(file));
    // An icon file begins with a zero word, then type 1 for icons, then the number of entries.
    QCOMPARE(little<quint16>(bytes, 0), quint16(0));
    QCOMPARE(little<quint16>(bytes, 2), quint16(1));
    const int entries = little<quint16>(bytes, 4);
    QVERIFY(entries >= 1);
    for (int e = 0; e < entries; ++e) {
        // Directory entries of 16 bytes follow the 6-byte header, so the third entry starts at
        // byte 38.
        const qsizetype dir = 6 + 16 * e;
        const quint32 size = little<quint32>(bytes, dir + 8);
        const quint32 at = little<quint32>(bytes, dir + 12);
        QCOMPARE(little<quint16>(bytes, dir + 6), quint16(32)); // bits per pixel
        QVERIFY(qsizetype(at) + qsizetype(size) <= bytes.size());
        // A PNG entry carries its transparency itself and has no AND mask to compare.
        if (bytes.mid(at, 4) == "\x89PNG")
            continue;
        QCOMPARE(little<quint32>(bytes, at), 40u);
        const int w = little<qint32>(bytes, at + 4);
        // The stored height counts the colour rows and the mask rows together: a 32-pixel icon
        // says 64.
        const int h = little<qint32>(bytes, at + 8) / 2;
        // The directory keeps the width in one byte, where 0 stands for 256.
        QCOMPARE(w, bytes[dir] == 0 ? 256 : int(quint8(bytes[dir])));
        QCOMPARE(little<quint16>(bytes, at + 14), quint16(32));
        const qsizetype pixels = at + 40;
        const qsizetype mask = pixels + qsizetype(w) * h * 4;
        // One bit a pixel, padded to 4 bytes: a width of 48 needs 6 bytes and takes 8.
        const int maskStride = ((w + 31) / 32) * 4;
        // For 32 x 32 this is 40 + 4096 + 128 = 4264 bytes. An exact match also shows that the
        // mask is present in full before it is read.
        QCOMPARE(qsizetype(size), 40 + qsizetype(w) * h * 4 + qsizetype(maskStride) * h);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                // Alpha is the last of a pixel's four bytes. Colour rows and mask rows run in the
                // same order, so `row` serves both.
                const bool clear = quint8(bytes[pixels + (qsizetype(row) * w + x) * 4 + 3]) == 0;
                // The leftmost pixel is the highest bit: x = 10 is found in byte 1 under 0x20.
                const bool masked =
                    quint8(bytes[mask + row * maskStride + x / 8]) & (0x80 >> (x % 8));
                if (clear != masked)
                    QFAIL(qPrintable(
                        u"entry %1, pixel (%2, %3 from the bottom)"_s.arg(e).arg(x).arg(row)));
            }
        }
    }
}

void DataFilesTest::programIconComesInEverySizeInLayerColours() {
    QImageReader reader(delivered(u"strativa.ico"_s), "ico");
    QList<int> icoSizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QCOMPARE(image.width(), image.height());
        icoSizes.append(image.width());
    }
    // The order of the entries in the file does not matter, only which sizes there are.
    std::sort(icoSizes.begin(), icoSizes.end());
    QCOMPARE(icoSizes, QList<int>({16, 32, 48, 256}));

    for (const int size : {16, 32, 48, 64, 128, 256, 192, 512}) {
        const QImage png(delivered(u"strativa-%1.png"_s.arg(size)));
        QCOMPARE(png.size(), QSize(size, size));
        QVERIFY(png.hasAlphaChannel());
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0); // rounded corners
        QCOMPARE(qAlpha(png.pixel(size / 2, size / 2)), 255);
    }
    const QImage large =
        QImage(delivered(u"strativa-256.png"_s)).convertToFormat(QImage::Format_ARGB32);
    // Only exact matches count, so pixels blended at the edges add nothing. The limit of 1000 is
    // about 1.5 percent of the 65536 pixels.
    for (const QRgb colour : initialLayers) {
        int count = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x)
                count += large.pixel(x, y) == colour;
        }
        QVERIFY2(count > 1000,
                 qPrintable(u"layer colour %1 covers %2 pixels"_s.arg(colour, 8, 16).arg(count)));
    }
}

void DataFilesTest::soundIsShort16BitPcmBelowFullScale_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("shortestMs");
    QTest::addColumn<double>("longestMs");
    QTest::newRow("chime01.wav") << u"chime01.wav"_s << 300.0 << 2000.0;
    QTest::newRow("awa.wav") << u"awa.wav"_s << 300.0 << 2000.0;
    QTest::newRow("boyon.wav") << u"boyon.wav"_s << 200.0 << 1500.0;
    QTest::newRow("owari.wav") << u"owari.wav"_s << 1000.0 << 2000.0;
    // Restarted for every drawn row, every 50 ms.
    QTest::newRow("back.wav") << u"back.wav"_s << 5.0 << 49.9;
    // Restarted for every fault row and fold column, every 20 ms.
    QTest::newRow("type.wav") << u"type.wav"_s << 3.0 << 19.9;
}

void DataFilesTest::soundIsShort16BitPcmBelowFullScale() {
    QFETCH(QString, file);
    QFETCH(double, shortestMs);
    QFETCH(double, longestMs);
    QString error;
    const auto wav = parseWav(test::fileBytes(delivered(file)), error);
    QVERIFY2(wav, qPrintable(error));
    QCOMPARE(wav->format, quint16(1)); // PCM
    QCOMPARE(wav->bits, quint16(16));
    QCOMPARE(wav->rate, 44100u); // the rate the player opens the device at
    QVERIFY(wav->channels == 1 || wav->channels == 2);
    const double ms = milliseconds(*wav);
    QVERIFY2(ms >= shortestMs && ms <= longestMs, qPrintable(u"lasts %1 ms"_s.arg(ms)));
    QVERIFY2(peak(*wav) <= 29204, qPrintable(u"peaks at %1"_s.arg(peak(*wav)))); // -1 dBFS
}

void DataFilesTest::soundStartsAndEndsInSilence_data() {
    QTest::addColumn<QString>("file");
    // Taking the names from the shared list means that a sound added there is also tested for
    // silence, loudness and playing.
    for (const QString& file : soundFiles)
        QTest::newRow(qPrintable(file)) << file;
}

// A sound restarted every tick would click if it began with a jump.
void DataFilesTest::soundStartsAndEndsInSilence() {
    QFETCH(QString, file);
    const Wav wav = deliveredSound(file);
    QCOMPARE(wav.samples.front(), qint16(0));
    QCOMPARE(wav.samples.back(), qint16(0));
    // The three samples after the first must stay below a tenth of the peak: with a peak of 20000,
    // below 2000.
    for (int i = 1; i < 4; ++i)
        QVERIFY2(std::abs(wav.samples[i]) < peak(wav) / 10,
                 qPrintable(u"sample %1 is %2"_s.arg(i).arg(wav.samples[i])));
}

void DataFilesTest::soundsShareOneLoudness() {
    // The start values lie outside the expected levels, 0 dB at the top and -200 at the bottom, so
    // the first sound replaces both.
    double quietest = 0.0;
    double loudest = -200.0;
    for (const QString& file : soundFiles) {
        const double level = rmsDbfs(deliveredSound(file));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    // Half a decibel is a difference of about 6 percent in amplitude.
    QVERIFY2(loudest - quietest < 0.5,
             qPrintable(u"RMS from %1 to %2 dBFS"_s.arg(quietest).arg(loudest)));
}

void DataFilesTest::soundPlaysThroughTheProgramsPlayer_data() {
    soundStartsAndEndsInSilence_data();
}

void DataFilesTest::soundPlaysThroughTheProgramsPlayer() {
    QFETCH(QString, file);
    SdlSound sound;
    // Checks that the player accepts the file, not what is heard.
    QVERIFY(sound.play(delivered(file), false));
}

void DataFilesTest::generatorMakesTheSameBytesEveryRun() {
    // Two separate empty folders, so the second run cannot pick up or leave in place what the
    // first one made.
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir* dir : {&first, &second}) {
        QVERIFY(dir->isValid());
        QProcess generator;
        generator.start(generatorPath(), {dir->path()});
        // Also fails if the generator could not be started, not only when it takes longer than a
        // minute.
        QVERIFY(generator.waitForFinished(60000));
        QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
        QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
    }
    const auto made = filesIn(first.path());
    // The names are compared first. Without this, a file made only by the second run would go
    // unnoticed, as the loop below walks the first run's files.
    QCOMPARE(made.keys(), filesIn(second.path()).keys());
    // Two runs that made nothing would agree with each other and leave the loop nothing to check.
    QVERIFY(made.contains(u"1TISOU.BMP"_s));
    const auto again = filesIn(second.path());
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        QVERIFY2(it.value() == again.value(it.key()), qPrintable(it.key()));
        // The build delivered the same files, so they are up to date.
        QVERIFY2(it.value() == test::fileBytes(delivered(it.key())), qPrintable(it.key()));
    }
}

QTEST_GUILESS_MAIN(DataFilesTest)
#include "tst_data_files.moc"
