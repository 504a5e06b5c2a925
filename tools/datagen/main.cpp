#include "bitmap_file.h"
#include "initial_section.h"
#include "layer_colours.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

// strativa-datagen OUTPUT_DIR: writes the delivered data files there.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: strativa-datagen OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    const strativa::LayerColours colours;
    if (!strativa::writeBitmap(out.filePath(u"1TISOU.BMP"_s), strativa::initialSection(colours)))
        return 1;
    return 0;
}
