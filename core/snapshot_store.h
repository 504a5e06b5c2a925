#pragma once

#include "section_state.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace strativa {

class LayerColours;

// One bitmap file per step, named by the step number and "TISOU.BMP". Step 1
// is the delivered initial section: it is read, never written or deleted.
// Every saved picture is also kept in memory, so that a file that could not
// be written, or was removed or damaged from outside, never loses a step the
// pupil has seen.
class SnapshotStore {
public:
    // Snapshots of steps 2 and up go to `snapshotDir`; the initial section is
    // read from `programDir`. Both are the program folder unless the program
    // folder cannot be written. An empty `snapshotDir` keeps every step in
    // memory only: no file is written or deleted.
    SnapshotStore(QString programDir, QString snapshotDir);

    static QString fileName(int step);
    // Empty for the steps a memory-only store keeps no file of.
    QString path(int step) const;
    const QString& snapshotDir() const { return snapshotDir_; }
    bool memoryOnly() const { return snapshotDir_.isEmpty(); }

    // Returns whether the file was written (never in memory only); the memory
    // copy is kept anyway.
    bool save(int step, const QImage& picture);
    // The file when this store wrote it (step 1: when it holds a picture a
    // lesson can start from) and it is complete and of the right size, else
    // the copy kept in memory, else (step 1) the initial section built from
    // the colours.
    QImage load(int step, const LayerColours& colours) const;
    void remove(int step);

    // Whether the latest load had to fall back on a copy kept in memory.
    bool lastLoadFellBack() const { return lastLoadFellBack_; }

private:
    // Pictures no step holds any more keep their memory for the next pictures
    // read: on this kind of machine fresh memory for a whole picture costs
    // more than a tick. The start of a lesson makes enough for all its steps.
    QImage takeSpare() const;
    void keepSpare(QImage picture) const;
    void readySpares() const;

    QString programDir_;
    QString snapshotDir_;
    std::array<QImage, maxSteps + 1> kept_;
    std::array<bool, maxSteps + 1> written_{};
    mutable std::vector<QImage> spares_;
    mutable bool lastLoadFellBack_ = false;
};

} // namespace strativa
