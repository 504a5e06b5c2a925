// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace strativa {

class ExclusiveLock;

// The folder that holds the executable and its data files, reached by a name
// of its own even when its own name is not valid UTF-8.
QString programFolder();

// Where this run keeps the lesson's snapshots, for as long as the object
// lives. That is the program folder itself when this run can write it and no
// other running instance uses it. Otherwise (an installed program nobody may
// write into, or a second pupil at the same time) it is a folder of this
// instance's own, readable by its user only, in the user's runtime folder,
// else the cache or temporary folder; it is removed again with the object.
// When neither can be had, the path is empty: the snapshots stay in memory.
class SnapshotFolder {
public:
    explicit SnapshotFolder(const QString& programDir);
    ~SnapshotFolder();
    SnapshotFolder(const SnapshotFolder&) = delete;
    SnapshotFolder& operator=(const SnapshotFolder&) = delete;

    // Empty when the snapshots are to be kept in memory only.
    const QString& path() const { return path_; }
    // Whether the snapshots go to a folder of this instance's own.
    bool isPrivate() const { return own_ != nullptr; }

    // The name of the lock that marks the program folder as in use, and a
    // private folder as alive.
    static QString lockName();

private:
    std::unique_ptr<ExclusiveLock> programLock_;
    std::unique_ptr<QTemporaryDir> own_;
    std::unique_ptr<ExclusiveLock> ownLock_;
    QString path_;
};

// SIGTERM, SIGINT and SIGHUP close the windows as the pupil would, so that
// the lesson's snapshots and a private snapshot folder go away then as well.
void closeOnTerminationSignals();
// Whether one of those signals has arrived; a blocking wait asks this, since
// the event loop that would close the windows does not run meanwhile.
bool terminationSignalled();
// Whether such a signal has already closed the windows. One handled before
// the event loop runs (in a box's loop, say) cannot quit a loop not yet
// started, so the program asks this before it starts it.
bool closedByTerminationSignal();

} // namespace strativa
