// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"
#include "section_state.h"

#include <array>
#include <future>
#include <memory>
#include <string>

namespace strativa {

class LayerColours;

// One bitmap file per step, named by the step number and "TISOU.BMP". Step 1
// is the delivered initial section: it is read, never written or deleted.
// Every saved picture is also kept in memory, so that a file that could not
// be written, or was removed or damaged from outside, never loses a step the
// pupil has seen. A file is written and checked, or removed, on a thread of
// its own, so that neither the last tick of an animation nor START waits for
// the disk; whatever needs the file itself waits for it. The thread is
// started by the first file to be written or removed: a store in memory only
// has none. Names and paths are UTF-8.
class SnapshotStore {
public:
    // Snapshots of steps 2 and up go to `snapshotDir`; the initial section is
    // read from `programDir`. Both are the program folder unless the program
    // folder cannot be written. An empty `snapshotDir` keeps every step in
    // memory only: no file is written or deleted.
    SnapshotStore(std::string programDir, std::string snapshotDir);
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    static std::string fileName(int step);
    // What a run that ended without cleaning up can leave in its snapshot
    // folder: the snapshots of steps 2 and up and their temporary files,
    // never the initial section.
    static bool isLeftover(const std::string& fileName);
    static void removeLeftovers(const std::string& dir);
    // Empty for the steps a memory-only store keeps no file of.
    std::string path(int step) const;
    const std::string& snapshotDir() const { return snapshotDir_; }
    bool memoryOnly() const { return snapshotDir_.empty(); }

    // Keeps the picture and starts writing its file; the memory copy stays
    // whether or not the file can be written. The copy shares the picture's
    // pixels, so saving copies nothing.
    void save(int step, const Picture& picture);
    // Waits until every file started is written and checked (or removed
    // again because it could not be) and every file to remove is gone;
    // returns whether all were written.
    bool waitForWrites();
    // The file when this store wrote it (step 1: when it holds a picture a
    // lesson can start from) and it is complete and of the right size, else
    // the copy kept in memory, else (step 1) the initial section built from
    // the colours. A step whose file is still being written gives the copy
    // kept, which is the very picture, without waiting.
    Picture load(int step, const LayerColours& colours);
    // Forgets the step; its file is removed on the writer's thread.
    void remove(int step);

private:
    // Whether the step's file is written, once its write has ended.
    bool finishWrite(int step);
    bool writing(int step) const;
    class Writer;
    Writer& writer();

    std::string programDir_;
    std::string snapshotDir_;
    std::array<Picture, maxSteps + 1> kept_;
    std::array<bool, maxSteps + 1> written_{};
    // One file at a time, in the order the steps were saved: on a nearly
    // full disk the earlier step gets the room.
    std::array<std::future<bool>, maxSteps + 1> writes_;
    std::unique_ptr<Writer> writer_;
};

} // namespace strativa
