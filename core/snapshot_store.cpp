// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "snapshot_store.h"

#include "bitmap_file.h"
#include "initial_section.h"
#include "paths.h"
#include "surface.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strativa {

namespace {

// What a lesson starts from: sea water of exactly its colour down to the
// surface, and ground with no pixel of that colour below. A picture that
// disagrees (another palette, another depth that lost the colour) would leave
// the operations unable to find the open water.
bool fitsTheStartState(const Picture& picture) {
    for (int y = 0; y < Surface::size; ++y) {
        const Rgb* row = picture.constScanLine(y);
        const bool sea = y < initialSurfaceTop;
        for (int x = 0; x < Surface::size; ++x) {
            if ((row[x] == seaWater) != sea)
                return false;
        }
    }
    return true;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

// The file of a step, written and read back: a file that does not hold
// exactly the bytes of the picture is not left where a snapshot belongs.
// The writer's memory for both is reused from file to file.
struct CheckedWrite {
    Bytes written;
    Bytes back;

    bool operator()(const std::string& path, const Picture& picture) {
        if (writeBitmap(path, picture, written) && fileHolds(path, written, back))
            return true;
        removeFile(path);
        return false;
    }
};

bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// One thread for all the files of a store, taking them in the order given:
// the files to write and the files to remove, so that a file removed is gone
// before the next one of its name is written, and the room it leaves is there
// for the files after it.
class SnapshotStore::Writer {
public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    std::future<bool> write(std::string path, Picture picture) {
        Job job{Job::Write, std::move(path), std::move(picture), {}};
        std::future<bool> done = job.done.get_future();
        queue(std::move(job));
        return done;
    }

    void remove(std::string path) { queue(Job{Job::Remove, std::move(path), {}, {}}); }

    // A file not yet begun is dropped, its write reported as failed.
    void withdraw(const std::string& path) {
        const std::lock_guard lock(mutex_);
        for (auto job = jobs_.begin(); job != jobs_.end(); ++job) {
            if (job->kind == Job::Write && job->path == path) {
                job->done.set_value(false);
                jobs_.erase(job);
                return;
            }
        }
    }

    // Until every file given so far is written or removed.
    void drain() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    struct Job {
        enum Kind { Write, Remove } kind;
        std::string path;
        Picture picture;
        std::promise<bool> done;
    };

    void queue(Job job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    void run() {
        CheckedWrite writeChecked;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            if (job.kind == Job::Remove) {
                removeFile(job.path);
            } else {
                const bool written = writeChecked(job.path, job.picture);
                job.picture = Picture(); // the picture is no longer held once its file is done
                job.done.set_value(written);
            }
            lock.lock();
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

SnapshotStore::SnapshotStore(std::string programDir, std::string snapshotDir)
    : programDir_(std::move(programDir)), snapshotDir_(std::move(snapshotDir)) {}

SnapshotStore::~SnapshotStore() {
    waitForWrites();
}

std::string SnapshotStore::fileName(int step) {
    return std::to_string(step) + "TISOU.BMP";
}

bool SnapshotStore::isLeftover(const std::string& name) {
    for (int step = 2; step <= maxSteps; ++step) {
        const std::string snapshot = fileName(step);
        if (name == snapshot ||
            (startsWith(name, snapshot + '.') && endsWith(name, bitmapPartSuffix())))
            return true;
    }
    return false;
}

// Every entry but folders (a link to one included) is looked at, hidden
// ones and special files too; a link goes, never what it points to.
void SnapshotStore::removeLeftovers(const std::string& dir) {
    DIR* folder = ::opendir(joinPath(dir, {}).c_str());
    if (!folder)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && isLeftover(name))
            names.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : names) {
        const std::string path = joinPath(dir, name);
        struct stat info = {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        removeFile(path);
    }
}

std::string SnapshotStore::path(int step) const {
    if (step != 1 && memoryOnly())
        return {};
    return joinPath(step == 1 ? programDir_ : snapshotDir_, fileName(step));
}

// A file that could not be replaced may still hold the picture of an older
// lesson (one that ended without EXIT): it goes if it can, and is never
// read for this step. The kept copy and the writer's share the pixels of the
// picture saved, and so does the surface that goes on showing it; whoever
// writes first gets pixels of its own (the surface, at the next animation's
// first tick), so the last tick copies nothing.
void SnapshotStore::save(int step, const Picture& picture) {
    if (step < 2 || step > maxSteps)
        return;
    finishWrite(step);
    kept_[step] = picture;
    written_[step] = false;
    if (memoryOnly())
        return;
    writes_[step] = writer().write(path(step), picture);
}

bool SnapshotStore::waitForWrites() {
    bool all = true;
    for (int step = 2; step <= maxSteps; ++step) {
        if (writing(step))
            all = finishWrite(step) && all;
    }
    if (writer_)
        writer_->drain();
    return all;
}

bool SnapshotStore::writing(int step) const {
    return writes_[step].valid();
}

bool SnapshotStore::finishWrite(int step) {
    if (writing(step))
        written_[step] = std::exchange(writes_[step], {}).get();
    return written_[step];
}

Picture SnapshotStore::load(int step, const LayerColours& colours) {
    const bool later = step >= 2 && step <= maxSteps;
    if (later && writing(step)) {
        if (writes_[step].wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return kept_[step];
        finishWrite(step);
    }
    if (step == 1 || (later && written_[step])) {
        // A snapshot is this store's own file: a link in its place points elsewhere.
        const Links links = step == 1 ? Links::Follow : Links::Refuse;
        std::optional<Picture> read = readBitmap(path(step), {Surface::size, Surface::size}, links);
        if (read && (step != 1 || fitsTheStartState(*read)))
            return std::move(*read);
    }
    if (later && !kept_[step].isNull())
        return kept_[step];
    if (step == 1)
        return initialSection(colours);
    Surface blank;
    return blank.image();
}

// The file goes on the writer's thread, after whatever it writes already:
// removing a whole picture's file costs about as much as a tick, and START
// removes a whole lesson's. A write already begun is waited for, so that
// the removal comes after it.
void SnapshotStore::remove(int step) {
    if (step < 2 || step > maxSteps)
        return;
    if (writing(step))
        writer_->withdraw(path(step)); // a step back soon after its step need not wait
    finishWrite(step);
    kept_[step] = Picture();
    written_[step] = false;
    if (memoryOnly())
        return;
    writer().remove(path(step));
}

SnapshotStore::Writer& SnapshotStore::writer() {
    if (!writer_)
        writer_ = std::make_unique<Writer>();
    return *writer_;
}

} // namespace strativa
