#pragma once

#include <QString>

namespace strativa {

// The folder that holds the executable and its data files.
QString programFolder();

// Where the lesson's snapshots go: the program folder when it can be written,
// otherwise a folder of this user's own.
QString snapshotFolder(const QString& programDir);

} // namespace strativa
