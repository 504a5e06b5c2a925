#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace strativa {

QString programFolder() { return QCoreApplication::applicationDirPath(); }

QString snapshotFolder(const QString& programDir) {
    if (QFileInfo(programDir).isWritable())
        return programDir;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(own);
    return own;
}

} // namespace strativa
