// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_folder.h"

#include "exclusive_lock.h"
#include "file_descriptor.h"
#include "sheet_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Hands `result` back so that a caller can store the reason and return in one statement. `error`
// may be null.
FolderResult fail(QString* error, FolderResult result, const QString& reason) {
    if (error)
        *error = reason;
    return result;
}

QFileInfoList entriesOf(const QString& folder) {
    // Hidden and system entries are listed too, so a dot file is enough to make a folder count as
    // holding other files. Sorting by name makes the entry named in a refusal predictable.
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A plain file under one of the sheet's names, never a link or a folder.
bool isEarlierSheetFile(const QFileInfo& entry) {
    // isFile() follows links and is true for a link to a file, so links need their own test.
    return !entry.isSymLink() && entry.isFile() && isSheetFileName(entry.fileName());
}

// The first entry of the folder that no sheet wrote, or empty.
QString foreignEntry(const QString& folder) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (!isEarlierSheetFile(entry))
            return entry.fileName();
    }
    return {};
}

QString refusalToReplace(const QString& folder, const QString& foreign) {
    return sheetText(
               u"%1 holds other files (\"%2\"); name a new or empty folder, or an earlier sheet's "
               u"folder")
        .arg(folder, foreign);
}

std::string encoded(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Removes a folder that holds nothing but plain files, as a run's own
// unfinished folder does; anything else in it (a link, a folder) keeps it.
// Used from the signal watcher too, so it allocates nothing but the names.
bool removeFlatFolder(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// A killed run's hidden folder beside the target: its name, and nothing in it
// but the files a sheet writes. Anyone else's folder is left alone.
bool isLeftWorkFolder(const QFileInfo& entry, const QString& target) {
    static const QRegularExpression suffix(u"^-[A-Za-z0-9]{6}$"_s);
    const QString prefix = u"."_s + target;
    const QString name = entry.fileName();
    if (!name.startsWith(prefix) || !suffix.match(name.mid(prefix.size())).hasMatch())
        return false;
    if (entry.isSymLink() || !entry.isDir())
        return false;
    return foreignEntry(entry.filePath()).isEmpty();
}

// Where a file system cannot exchange two folders' names, the earlier set
// waits under this hidden name while the new one is renamed into place. It
// ends in ".old", never as a work folder's name does, so that it cannot be
// taken for the work folder of a target named NAME-earlier.
bool isEarlierSetFolder(const QFileInfo& entry, const QString& target) {
    static const QRegularExpression suffix(u"^-earlier-[A-Za-z0-9]{6}\\.old$"_s);
    const QString prefix = u"."_s + target;
    const QString name = entry.fileName();
    return name.startsWith(prefix) && suffix.match(name.mid(prefix.size())).hasMatch() &&
           !entry.isSymLink() && entry.isDir() && foreignEntry(entry.filePath()).isEmpty();
}

// What a killed run left beside the target: its unfinished folders go. An
// earlier set moved aside goes too when the target is there (the switch got
// that far), and is put back when a kill between the two renames left no
// target, so that the teacher's earlier set is never lost.
void removeLeftWorkFolders(int parentFd, const QString& parent, const QString& target) {
    for (const QFileInfo& entry : entriesOf(parent)) {
        if (!isEarlierSetFolder(entry, target))
            continue;
        const std::string name = encoded(entry.fileName());
        if (::faccessat(parentFd, encoded(target).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT &&
            ::renameat(parentFd, name.c_str(), parentFd, encoded(target).c_str()) == 0)
            continue;
        removeFlatFolder(parentFd, name.c_str());
    }
    for (const QFileInfo& entry : entriesOf(parent)) {
        if (isLeftWorkFolder(entry, target))
            removeFlatFolder(parentFd, encoded(entry.fileName()).c_str());
    }
}

// While a run writes, an interrupt or a termination removes what it has not
// yet put in place (its hidden folder, its lock) before the program ends. A
// signal that comes while the set is being switched waits until the switch is
// done, so that the target is always one whole set.
class CleanupOnSignal {
public:
    CleanupOnSignal(int parent, const std::string& lockName)
        : parent_(parent), lockName_(lockName) {
        if (::pipe2(pipe_, O_CLOEXEC) != 0) {
            pipe_[0] = pipe_[1] = -1;
            return;
        }
        writer() = pipe_[1];
        watcher_ = std::thread([this] { watch(); });
        struct sigaction action {};
        action.sa_handler = &CleanupOnSignal::onSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(handledSignals); ++i)
            ::sigaction(handledSignals[i], &action, &previous_[i]);
    }

    ~CleanupOnSignal() {
        if (pipe_[1] < 0)
            return;
        for (std::size_t i = 0; i < std::size(handledSignals); ++i)
            ::sigaction(handledSignals[i], &previous_[i], nullptr);
        const unsigned char stop = 0;
        while (::write(pipe_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        watcher_.join();
        writer() = -1;
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    CleanupOnSignal(const CleanupOnSignal&) = delete;
    CleanupOnSignal& operator=(const CleanupOnSignal&) = delete;

    // The folder a signal removes now; held while the set is switched.
    std::unique_lock<std::mutex> hold() { return std::unique_lock(mutex_); }
    void removeOnSignal(const std::string& folderName) { folder_ = folderName; }

private:
    static constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

    static int& writer() {
        static int fd = -1;
        return fd;
    }

    static void onSignal(int signal) {
        const int saved = errno;
        const auto byte = static_cast<unsigned char>(signal);
        if (writer() >= 0 && ::write(writer(), &byte, 1) < 0) {
        }
        errno = saved;
    }

    void watch() {
        unsigned char signal = 0;
        for (;;) {
            const ssize_t n = ::read(pipe_[0], &signal, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || signal == 0)
                return;
            break;
        }
        const std::lock_guard held(mutex_);
        // The writers may still add a file while it goes: try again.
        for (int attempt = 0; attempt < 100 && !folder_.empty(); ++attempt) {
            if (removeFlatFolder(parent_, folder_.c_str()))
                break;
        }
        ::unlinkat(parent_, lockName_.c_str(), 0);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        std::_Exit(128 + signal);
    }

    int parent_;
    std::string lockName_;
    int pipe_[2] = {-1, -1};
    std::thread watcher_;
    std::mutex mutex_;
    std::string folder_;
    struct sigaction previous_[std::size(handledSignals)] = {};
};

// Only a name's letters: the system's entropy where it has some, else the
// time and the process, which mkdirat's refusal of a taken name backs up.
unsigned seedForName() {
    try {
        return std::random_device()();
    } catch (const std::exception&) {
        return unsigned(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               unsigned(::getpid());
    }
}

// A new empty hidden folder beside the target, under the name of an earlier
// set moved aside, so that the next run finds it if this one is killed;
// empty on failure.
std::string hiddenFolder(int parent, const std::string& target) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::minstd_rand random(seedForName());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = "." + target + "-earlier-";
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        name += ".old";
        if (::mkdirat(parent, name.c_str(), 0700) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Exchanges the two names in one step where the file system can, and answers
// the name `from`'s folder had before, now `to`'s. Elsewhere `to` is moved
// aside onto a hidden empty folder first, so that it is never a mix of two
// sets, and the hidden name is answered. Empty on failure, with errno set.
std::string switchFolders(int parent, const std::string& from, const std::string& to,
                          const std::string& target) {
    if (::renameat2(parent, from.c_str(), parent, to.c_str(), RENAME_EXCHANGE) == 0)
        return from;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return {};
    const std::string aside = hiddenFolder(parent, target);
    if (aside.empty())
        return {};
    if (::renameat(parent, to.c_str(), parent, aside.c_str()) == 0) {
        if (::renameat(parent, from.c_str(), parent, to.c_str()) == 0)
            return aside;
        const int failure = errno;
        ::renameat(parent, aside.c_str(), parent, to.c_str());
        errno = failure;
        return {};
    }
    const int failure = errno;
    ::unlinkat(parent, aside.c_str(), AT_REMOVEDIR);
    errno = failure;
    return {};
}

void openToOthers(const QString& folder) {
    // QTemporaryDir makes a folder that its owner alone can enter. This gives it the usual rights
    // of a folder, 0755, so that others can read the finished sheet.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
}

bool syncFolder(const QString& folder) {
    FileDescriptor fd(::open(encoded(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

} // namespace

// Decides which files a later run may replace or delete. A new kind of output file needs its name
// added here, or the next run into the same folder is refused. The pattern covers the whole name:
// step-07.png matches, step-7.png and step-07.png.bak do not.
bool isSheetFileName(const QString& name) {
    static const QRegularExpression ours(
        u"^(step-\\d\\d\\.png|list\\.txt|sheet\\.pdf|pupils\\.pdf|answers\\.pdf|class\\.json|"
        u"exercise-\\d{2,3}\\.strativa)$"_s);
    return ours.match(name).hasMatch();
}

QString stepFileName(int step) {
    // Pads to two digits, so 3 gives step-03.png. isSheetFileName() expects exactly two, which
    // holds up to step 99.
    return u"step-%1.png"_s.arg(step, 2, 10, QChar(u'0'));
}

FolderResult writeSheetFolder(const QString& outDir, const FolderContents& contents,
                              QString* error) {
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(outDir)));
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        const bool exists = QFileInfo::exists(parent);
        return fail(error, FolderResult::Refused,
                    exists ? sheetText(u"%1 is not a folder").arg(parent)
                           : sheetText(u"the folder %1 does not exist").arg(parent));
    }
    if (target.isSymLink())
        return fail(
            error, FolderResult::Refused,
            sheetText(u"%1 is a symbolic link; name the folder itself").arg(target.filePath()));
    if (target.exists() && !target.isDir())
        return fail(error, FolderResult::Refused,
                    sheetText(u"%1 exists and is not a folder").arg(target.filePath()));
    if (target.isDir()) {
        if (const QString foreign = foreignEntry(target.filePath()); !foreign.isEmpty())
            return fail(error, FolderResult::Refused, refusalToReplace(target.filePath(), foreign));
    }

    FileDescriptor parentFd(::open(encoded(parent).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd.get() < 0)
        return fail(error, FolderResult::Failed,
                    sheetText(u"cannot write into %1: %2").arg(parent, systemErrorText(errno)));
    const std::string name = encoded(target.fileName());
    const std::string lockName = "." + name + ".lock";
    // Held by the one run writing into the target, beside it.
    int lockFailure = 0;
    const std::unique_ptr<ExclusiveLock> lock =
        ExclusiveLock::take(parentFd.get(), lockName, 0600, &lockFailure);
    if (!lock) {
        if (lockFailure == EWOULDBLOCK)
            return fail(error, FolderResult::Failed,
                        sheetText(u"another strativa-sheet is writing into %1 now; run again "
                                  u"when it has finished")
                            .arg(target.filePath()));
        return fail(
            error, FolderResult::Failed,
            sheetText(u"cannot write into %1: %2").arg(parent, systemErrorText(lockFailure)));
    }
    removeLeftWorkFolders(parentFd.get(), parent, target.fileName());

    std::string workPath = encoded(parent) + "/." + name + "-XXXXXX";
    if (!::mkdtemp(workPath.data()))
        return fail(error, FolderResult::Failed,
                    sheetText(u"cannot write into %1: %2").arg(parent, systemErrorText(errno)));
    const QString work = QFile::decodeName(workPath.c_str());
    const std::string workName = encoded(QFileInfo(work).fileName());
    CleanupOnSignal cleanup(parentFd.get(), lockName);
    {
        const auto held = cleanup.hold();
        cleanup.removeOnSignal(workName);
    }
    auto abandon = [&](FolderResult result) {
        const auto held = cleanup.hold();
        removeFlatFolder(parentFd.get(), workName.c_str());
        cleanup.removeOnSignal({});
        return result;
    };

    if (!contents(work, error)) {
        // The teacher knows the folder by its own name, not the hidden one.
        if (error)
            error->replace(work, target.filePath());
        return abandon(FolderResult::Failed);
    }
    if (!syncFolder(work))
        return abandon(
            fail(error, FolderResult::Failed,
                 sheetText(u"cannot write into %1: %2").arg(work, systemErrorText(errno))));

    auto held = cleanup.hold();
    if (!target.exists()) {
        openToOthers(work);
        if (::renameat(parentFd.get(), workName.c_str(), parentFd.get(), name.c_str()) != 0) {
            held.unlock();
            return abandon(fail(error, FolderResult::Failed,
                                sheetText(u"cannot make the folder %1").arg(target.filePath())));
        }
        cleanup.removeOnSignal({});
        ::fsync(parentFd.get());
        return FolderResult::Written;
    }

    // The new set takes the earlier folder's permissions.
    struct stat earlier {};
    if (::fstatat(parentFd.get(), name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0)
        ::chmod(workPath.c_str(), earlier.st_mode & 07777);
    if (const QString foreign = foreignEntry(target.filePath()); !foreign.isEmpty()) {
        held.unlock();
        return abandon(
            fail(error, FolderResult::Refused, refusalToReplace(target.filePath(), foreign)));
    }
    const std::string parentPath = encoded(parent);
    const std::string earlierName = switchFolders(parentFd.get(), workName, name, name);
    if (earlierName.empty()) {
        const int failure = errno;
        held.unlock();
        return abandon(fail(
            error, FolderResult::Failed,
            sheetText(u"cannot replace %1: %2").arg(target.filePath(), systemErrorText(failure))));
    }
    cleanup.removeOnSignal(earlierName);
    // A file put into the folder while the set was being made belongs to
    // someone: the earlier set goes back with it, and the new one is dropped.
    const QString earlierPath = QFile::decodeName((parentPath + "/" + earlierName).c_str());
    if (const QString foreign = foreignEntry(earlierPath); !foreign.isEmpty()) {
        const std::string newName = switchFolders(parentFd.get(), earlierName, name, name);
        if (newName.empty())
            return fail(error, FolderResult::Failed,
                        sheetText(u"%1 holds other files (\"%2\"); the earlier files are in %3")
                            .arg(target.filePath(), foreign, earlierPath));
        cleanup.removeOnSignal(newName);
        removeFlatFolder(parentFd.get(), newName.c_str());
        cleanup.removeOnSignal({});
        return fail(error, FolderResult::Refused, refusalToReplace(target.filePath(), foreign));
    }
    removeFlatFolder(parentFd.get(), earlierName.c_str());
    cleanup.removeOnSignal({});
    ::fsync(parentFd.get());
    return FolderResult::Written;
}

} // namespace strativa::sheet
