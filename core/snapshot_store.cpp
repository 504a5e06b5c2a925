#include "snapshot_store.h"

#include "bitmap_file.h"
#include "initial_section.h"
#include "surface.h"

#include <QDir>
#include <QFile>

#include <utility>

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
    keepSpare(std::exchange(kept_[step], picture));
    return writeBitmap(path(step), picture);
}

QImage SnapshotStore::load(int step, const LayerColours& colours) const {
    lastLoadFellBack_ = false;
    if (step == 1)
        readySpares();
    QImage picture = takeSpare();
    if (readBitmap(path(step), QSize(Surface::size, Surface::size), picture))
        return picture;
    keepSpare(std::move(picture));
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
    keepSpare(std::exchange(kept_[step], QImage()));
    QFile::remove(path(step));
}

QImage SnapshotStore::takeSpare() const {
    if (spares_.empty())
        return {};
    QImage spare = std::move(spares_.back());
    spares_.pop_back();
    return spare;
}

// A picture someone still holds would be copied, not reused, by the next read.
void SnapshotStore::keepSpare(QImage picture) const {
    if (picture.isDetached() && picture.format() == QImage::Format_RGB32 &&
        picture.size() == QSize(Surface::size, Surface::size) &&
        spares_.size() < std::size_t(maxStep))
        spares_.push_back(std::move(picture));
}

// Filled once, so that its memory is handed out now rather than in a tick.
void SnapshotStore::readySpares() const {
    while (spares_.size() < std::size_t(maxStep)) {
        QImage spare(Surface::size, Surface::size, QImage::Format_RGB32);
        spare.fill(Surface::background);
        spares_.push_back(std::move(spare));
    }
}

} // namespace strativa
