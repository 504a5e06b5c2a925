// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pixel_art.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace strativa::datagen {

namespace {

// Turns a line-based text description into an ARGB32 image. readPixelArt feeds the lines in order
// to one Parser, whose section field moves from header through palette to picture and end and
// decides how a line is read. The palette comes before the rows that use it, because each row is
// checked against it on arrival. The first bad line stops the reading; after the last line, finish
// turns the collected rows into pixels.
enum class Section { header, palette, picture, end };

struct Parser {
    QString name;
    int lineNumber = 0;
    QString error;
    Section section = Section::header;
    QString fileName;
    QHash<QChar, QRgb> palette;
    QStringList rows;

    // Returns false so that a check can record its message and leave in one statement. The line
    // number is that of the line readLine counted last.
    bool fail(const QString& what) {
        error = u"%1:%2: %3"_s.arg(name).arg(lineNumber).arg(what);
        return false;
    }

    bool readHeaderLine(const QStringList& words) {
        if (words.size() == 2 && words[0] == u"file"_s) {
            fileName = words[1];
            return true;
        }
        return fail(u"expected \"file NAME\", \"palette\" or \"picture\""_s);
    }

    // "C transparent" or "C R G B", then an optional description.
    bool readPaletteLine(const QStringList& words) {
        // The caller passes a trimmed, non-empty line, so words[0] exists. A blank cannot be a
        // key, since the line was split at blanks.
        if (words[0].size() != 1)
            return fail(u"a palette entry is named by one character"_s);
        const QChar key = words[0][0];
        if (palette.contains(key))
            return fail(u"'%1' is named twice"_s.arg(key));
        if (words.size() >= 2 && words[1] == u"transparent"_s) {
            palette.insert(key, qRgba(0, 0, 0, 0));
            return true;
        }
        if (words.size() < 4)
            return fail(u"expected \"%1 transparent\" or \"%1 R G B\""_s.arg(key));
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            rgb[i] = words[i + 1].toInt(&ok);
            if (!ok || rgb[i] < 0 || rgb[i] > 255)
                return fail(u"colour components are whole numbers 0 to 255"_s);
        }
        palette.insert(key, qRgb(rgb[0], rgb[1], rgb[2]));
        return true;
    }

    bool readPictureLine(const QString& line) {
        // The first row sets the width, which lets finish size the image from it and index the
        // other rows without a check.
        if (!rows.isEmpty() && line.size() != rows.first().size())
            return fail(u"every row of the picture has the width of the first"_s);
        for (const QChar c : line) {
            if (!palette.contains(c))
                return fail(u"'%1' is not in the palette"_s.arg(c));
        }
        rows.append(line);
        return true;
    }

    bool readLine(const QString& raw) {
        ++lineNumber;
        const QString line = raw.trimmed();
        // Tested before the section is looked at, so a picture row cannot begin with #.
        if (line.startsWith(u'#'))
            return true;
        // Blank lines are skipped until the picture begins; there the first one closes it, even
        // before a row was read.
        if (line.isEmpty()) {
            if (section == Section::picture)
                section = Section::end;
            return true;
        }
        if (section == Section::end)
            return fail(u"nothing may follow the picture"_s);
        // Rows are taken before the keyword tests, so a row spelling "palette" is read as pixels.
        if (section == Section::picture)
            return readPictureLine(line);
        if (line == u"palette"_s) {
            section = Section::palette;
            return true;
        }
        if (line == u"picture"_s) {
            section = Section::picture;
            return true;
        }
        static const QRegularExpression blanks(u"\\s+"_s);
        const QStringList words = line.split(blanks);
        return section == Section::header ? readHeaderLine(words) : readPaletteLine(words);
    }

    std::optional<PixelArt> finish() {
        if (fileName.isEmpty() || rows.isEmpty()) {
            fail(u"an art file names its output file and holds a picture"_s);
            return std::nullopt;
        }
        QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            // The lookup cannot miss, as readPictureLine refused unknown characters.
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, palette.value(rows[y][x]));
        }
        return PixelArt{fileName, image};
    }
};

} // namespace

std::optional<PixelArt> readPixelArt(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = u"%1: cannot be read"_s.arg(path);
        return std::nullopt;
    }
    Parser parser;
    parser.name = QFileInfo(path).fileName();
    // A newline at the end of the file yields an empty last piece, which readLine takes as a blank
    // line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (!parser.readLine(line)) {
            error = parser.error;
            return std::nullopt;
        }
    }
    const auto art = parser.finish();
    if (!art)
        error = parser.error;
    return art;
}

} // namespace strativa::datagen
