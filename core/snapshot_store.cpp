#include "snapshot_store.h"

#include "bitmap_file.h"
#include "initial_section.h"
#include "surface.h"

#include <QDir>
#include <QFile>

#include <utility>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// What a lesson starts from: sea water of exactly its colour down to the
// surface, and ground with no pixel of that colour below. A picture that
// disagrees (another palette, another depth that lost the colour) would leave
// the operations unable to find the open water.
bool fitsTheStartState(const QImage& picture) {
    for (int y = 0; y < Surface::size; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const bool sea = y < initialSurfaceTop;
        for (int x = 0; x < Surface::size; ++x) {
            if ((row[x] == seaWater) != sea)
                return false;
        }
    }
    return true;
}

} // namespace

SnapshotStore::SnapshotStore(QString programDir, QString snapshotDir)
    : programDir_(std::move(programDir)), snapshotDir_(std::move(snapshotDir)) {}

QString SnapshotStore::fileName(int step) {
    return QString::number(step) + u"TISOU.BMP"_s;
}

QString SnapshotStore::path(int step) const {
    if (step != 1 && memoryOnly())
        return {};
    return QDir(step == 1 ? programDir_ : snapshotDir_).filePath(fileName(step));
}

// A file that could not be replaced may still hold the picture of an older
// lesson (one that ended without EXIT): it goes if it can, and is never
// read for this step.
bool SnapshotStore::save(int step, const QImage& picture) {
    if (step < 2 || step > maxSteps)
        return false;
    keepSpare(std::exchange(kept_[step], picture));
    if (memoryOnly())
        return false;
    written_[step] = writeBitmap(path(step), picture);
    if (!written_[step])
        QFile::remove(path(step));
    return written_[step];
}

QImage SnapshotStore::load(int step, const LayerColours& colours) const {
    lastLoadFellBack_ = false;
    if (step == 1)
        readySpares();
    if (step == 1 || (step <= maxSteps && written_[step])) {
        QImage picture = takeSpare();
        if (readBitmap(path(step), QSize(Surface::size, Surface::size), picture) &&
            (step != 1 || fitsTheStartState(picture)))
            return picture;
        keepSpare(std::move(picture));
    }
    lastLoadFellBack_ = true;
    if (step >= 2 && step <= maxSteps && !kept_[step].isNull())
        return kept_[step];
    if (step == 1)
        return initialSection(colours);
    Surface blank;
    return blank.image();
}

void SnapshotStore::remove(int step) {
    if (step < 2 || step > maxSteps)
        return;
    keepSpare(std::exchange(kept_[step], QImage()));
    written_[step] = false;
    if (!memoryOnly())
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
        spares_.size() < std::size_t(maxSteps))
        spares_.push_back(std::move(picture));
}

// Filled once, so that its memory is handed out now rather than in a tick.
void SnapshotStore::readySpares() const {
    while (spares_.size() < std::size_t(maxSteps)) {
        QImage spare(Surface::size, Surface::size, QImage::Format_RGB32);
        spare.fill(Surface::background);
        spares_.push_back(std::move(spare));
    }
}

} // namespace strativa
