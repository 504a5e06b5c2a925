// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "ico_file.h"
#include "initial_section.h"
#include "layer_colours.h"
#include "pixel_art.h"
#include "previews.h"
#include "program_icon.h"
#include "qt_bridge.h"
#include "sounds.h"
#include "wav_file.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace strativa::datagen {

namespace {

// The message in writeCreatureIcons spells this size out, so the two change together.
constexpr int creatureIconSize = 32;

void complain(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// QSaveFile writes to a temporary file and puts it in place on commit(). If opening, writing or
// committing fails, an earlier file of that name stays as it was.
bool writeFile(const QDir& out, const QString& name, const QByteArray& bytes) {
    QSaveFile file(out.filePath(name));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    complain(u"%1 cannot be written"_s.arg(file.fileName()));
    return false;
}

bool writeInitialSection(const QDir& out) {
    const LayerColours colours;
    if (writeBitmap(toUtf8(out.filePath(u"1TISOU.BMP"_s)), initialSection(colours)))
        return true;
    complain(u"1TISOU.BMP cannot be written"_s);
    return false;
}

// Every art file becomes the one-entry icon it names.
bool writeCreatureIcons(const QDir& art, const QDir& out) {
    // Sorted by name, so the order does not depend on the file system. A missing directory also
    // gives an empty list, which counts as a failure rather than as nothing to do.
    const QStringList files = art.entryList({u"*.txt"_s}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        complain(u"no art files in %1"_s.arg(art.path()));
        return false;
    }
    for (const QString& name : files) {
        QString error;
        const auto picture = readPixelArt(art.filePath(name), error);
        if (!picture) {
            complain(error);
            return false;
        }
        if (picture->image.size() != QSize(creatureIconSize, creatureIconSize)) {
            complain(u"%1: the picture must be 32 x 32"_s.arg(name));
            return false;
        }
        // The icon's name comes from inside the art file, not from the .txt name. Two art files
        // naming the same icon would leave only the later one in sorted order.
        if (!writeFile(out, picture->fileName, icoFile({picture->image})))
            return false;
    }
    return true;
}

// Draws the icon and encodes it straight into the save file. The conditions run in order, so
// commit() is reached only after a complete PNG, for example strativa-48.png.
bool writeProgramIconPng(const QDir& out, int size) {
    QSaveFile file(out.filePath(u"strativa-%1.png"_s.arg(size)));
    if (!file.open(QIODevice::WriteOnly) || !programIcon(size).save(&file, "PNG") ||
        !file.commit()) {
        complain(u"%1 cannot be written"_s.arg(file.fileName()));
        return false;
    }
    return true;
}

bool writeProgramIcon(const QDir& out) {
    for (const int size : programIconPngSizes) {
        if (!writeProgramIconPng(out, size))
            return false;
    }
    for (const int size : programIconWebSizes) {
        if (!writeProgramIconPng(out, size))
            return false;
    }
    // Each entry is drawn anew at its own size instead of being scaled down from a larger picture.
    QList<QImage> entries;
    for (const int size : programIconIcoSizes)
        entries.append(programIcon(size));
    return writeFile(out, u"strativa.ico"_s, icoFile(entries));
}

bool writeSounds(const QDir& out) {
    QString error;
    // All sounds are made before the first is written, so one that fails the level check leaves no
    // WAV file of this run behind. An empty result is the sign of failure, with the reason in
    // error.
    const std::vector<Sound> sounds = synthesiseSounds(error);
    if (sounds.empty()) {
        complain(error);
        return false;
    }
    for (const Sound& sound : sounds) {
        if (!writeFile(out, sound.fileName, wavFile(sound.samples)))
            return false;
    }
    return true;
}

} // namespace

} // namespace strativa::datagen

// strativa-datagen OUTPUT_DIR [--previews DIR]: writes the data files
// delivered beside the program into OUTPUT_DIR.
int main(int argc, char* argv[]) {
    using namespace strativa::datagen;
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Makes the data files delivered beside the program."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"OUTPUT_DIR"_s, u"where the data files are written"_s);
    const QCommandLineOption previews(
        u"previews"_s, u"also draw a contact sheet of the icons and plots of the sounds in DIR"_s,
        u"DIR"_s);
    // Without --art the directory compiled in as STRATIVA_ART_DIR is used.
    const QCommandLineOption art(u"art"_s, u"read the pixel art from DIR"_s, u"DIR"_s,
                                 QStringLiteral(STRATIVA_ART_DIR));
    parser.addOption(previews);
    parser.addOption(art);
    // Prints the message and ends the program itself for --help or an unknown option.
    parser.process(app);
    // showHelp does not return; it exits with status 2. The code below can therefore rely on
    // exactly one argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QDir out(parser.positionalArguments().first());
    // Parent directories are made too, and one that already exists counts as success.
    if (!QDir().mkpath(out.path())) {
        complain(u"%1 cannot be made"_s.arg(out.path()));
        return 1;
    }
    // Stops at the first step that fails. That step has already printed its reason, so main only
    // returns 1; files from the steps before it remain.
    const bool made = writeInitialSection(out) &&
                      writeCreatureIcons(QDir(parser.value(art)), out) && writeProgramIcon(out) &&
                      writeSounds(out);
    if (!made)
        return 1;
    // Comes last because the previews are drawn from the files just written to the output
    // directory.
    if (parser.isSet(previews)) {
        QString error;
        if (!writePreviews(out.path(), parser.value(previews), error)) {
            complain(error);
            return 1;
        }
    }
    return 0;
}
