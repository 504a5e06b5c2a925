// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wav_file.h"

#include <QDataStream>
#include <QIODevice>

namespace strativa::datagen {

// Builds the whole file in memory: a 44-byte header, then the samples in order, with all numbers
// little-endian. Tags go through writeRawData, as << would put a length before them.
QByteArray wavFile(const std::vector<qint16>& samples) {
    constexpr quint16 channels = 1;
    constexpr quint16 bytesPerSample = 2;
    const auto dataBytes = quint32(samples.size() * bytesPerSample);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: "WAVE", the "fmt " chunk and the "data" chunk, so 36 +
    // dataBytes.
    out << quint32(4 + 8 + 16 + 8 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << channels << quint32(sampleRate)
        << quint32(sampleRate * channels * bytesPerSample) << quint16(channels * bytesPerSample)
        << quint16(8 * bytesPerSample);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (const qint16 sample : samples)
        out << sample;
    return bytes;
}

} // namespace strativa::datagen
