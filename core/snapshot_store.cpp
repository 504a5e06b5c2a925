#include "snapshot_store.h"

#include "bitmap_file.h"
#include "initial_section.h"
#include "surface.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace strativa {

SnapshotStore::SnapshotStore(QString programDir, QString snapshotDir)
    : programDir_(std::move(programDir)), snapshotDir_(std::move(snapshotDir)) {}

QString SnapshotStore::fileName(int step) {
    return QString::number(step) + u"TISOU.BMP"_s;
}

QString SnapshotStore::path(int step) const {
    return QDir(step == 1 ? programDir_ : snapshotDir_).filePath(fileName(step));
}

bool SnapshotStore::save(int step, const QImage& picture) {
    if (step < 2 || step > maxStep)
        return false;
    kept_[step] = picture;
    return writeBitmap(path(step), picture);
}

QImage SnapshotStore::load(int step, const LayerColours& colours) const {
    lastLoadFellBack_ = false;
    const QSize size(Surface::size, Surface::size);
    if (auto fromFile = readBitmap(path(step), size))
        return *fromFile;
    lastLoadFellBack_ = true;
    if (step >= 2 && step <= maxStep && !kept_[step].isNull())
        return kept_[step];
    if (step == 1)
        return initialSection(colours);
    Surface blank;
    return blank.image();
}

void SnapshotStore::remove(int step) {
    if (step < 2 || step > maxStep)
        return;
    kept_[step] = QImage();
    QFile::remove(path(step));
}

} // namespace strativa
