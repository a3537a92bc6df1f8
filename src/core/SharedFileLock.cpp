#include "core/SharedFileLock.h"

#include "core/Paths.h"
#include "core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Short and steady polling: the lock is held for one small read-modify-write,
// and a waiter must notice quickly when it is free or abandoned.
constexpr int kPollMinMs = 20;
constexpr int kPollMaxMs = 250;
// How long an owner keeps trying to set its lock aside while the server says
// a reader still has it open; well under the guard's stale time, since a
// take-over does this under the guard.
constexpr int kReleaseMs = 1000;
// How long a writer asking whether it still owns the lock waits out a server
// that fails to answer, before it takes the answer for "no".
constexpr int kOwnerCheckMs = 500;
// How long the lock file may be refused, without being there, before the
// folder is taken for one where nothing can be written.
constexpr int kRefusedMs = 1000;
// Written over a lock its owner let go of but could not delete.
const QByteArray kReleased = QByteArrayLiteral("libre\n");
const QByteArray kApplication = QByteArrayLiteral("tabulon");

QString &machineNameOverride()
{
    static QString name;
    return name;
}

QByteArray machineName()
{
    const QString &forced = machineNameOverride();
    return (forced.isEmpty() ? QSysInfo::machineHostName() : forced).toUtf8();
}

// The owner as QLockFile writes it (pid, program, machine, machine and boot
// ids, a line each), which older copies of the program still read, then our
// own line with the owner's token and a counter that every beat raises.
QByteArray ownerContent(const QByteArray &token, quint64 beat)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + kApplication + '\n' + machineName() + '\n'
           + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n' + kApplication + ' ' + token + ' '
           + QByteArray::number(beat) + '\n';
}

bool holdsToken(const QByteArray &content, const QByteArray &token)
{
    return content.contains(kApplication + ' ' + token + ' ');
}

bool processGone(qint64 pid)
{
    if (pid <= 0)
        return false;
#if defined(Q_OS_UNIX)
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#elif defined(Q_OS_WIN)
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    return false;
#endif
}

// True when the lock names a process of this very machine (same name, same
// machine id, same boot) that no longer runs. Windows gives no boot id (the
// line stays empty): after a restart the owner's process id may have gone to
// another live process, and the lock is then left to the owner's beats, never
// taken as dead. No boot id is made up for it: a reader that compares boot
// ids as QLockFile does would take any id it cannot match for a reboot, and
// a live lock for a stale one.
bool ownerDeadHere(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3 || lines.at(2) != machineName())
        return false;
    if (lines.size() > 3 && !lines.at(3).isEmpty() && lines.at(3) != QSysInfo::machineUniqueId())
        return false;
    if (lines.size() > 4 && !lines.at(4).isEmpty() && lines.at(4) != QSysInfo::bootUniqueId())
        return false;
    bool ok = false;
    const qint64 pid = lines.at(0).toLongLong(&ok);
    return ok && processGone(pid);
}

enum class Created { Yes, Exists, Failed, ReadOnly };

// The owner is written in a file inside the lock folder.
QString ownerFile(const QString &lock)
{
    return lock + QStringLiteral("/owner");
}

// A name of its own beside the lock, for a lock being built or set aside.
QString besideName(const QString &lock, const char *what, const QByteArray &token)
{
    return lock + u'.' + QLatin1StringView(what) + u'-' + QString::fromLatin1(token);
}

QByteArray freshToken()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

bool writeFile(const QString &path, const QByteArray &content, bool mustExist)
{
    QFile f(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (mustExist)
        mode |= QIODevice::ExistingOnly;
    if (!f.open(mode))
        return false;
    const bool written = f.write(content) == content.size();
    f.close();
    return written && f.error() == QFileDevice::NoError;
}

// Removes one name, file or empty folder; false with errno set when it
// could not be removed (true when it is not there).
bool removeName(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (::rmdir(native.constData()) == 0 || errno == ENOENT)
        return true;
    if (errno != ENOTDIR)
        return false;
    // Not a folder: a file, or no such name at all under a file (the owner
    // of a plain lock file, as older copies of the program leave).
    return std::remove(native.constData()) == 0 || errno == ENOENT || errno == ENOTDIR;
#else
    return QDir().rmdir(path) || QFile::remove(path) || !QFileInfo::exists(path);
#endif
}

enum class Renamed { Yes, Exists, SourceGone, Failed };

// Renames a name onto one that must not be there: the server decides, for
// every client at once, and never replaces what is there.
Renamed renameNoReplace(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    int r = -1;
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    r = static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), 1 /*RENAME_NOREPLACE*/));
    if (r != 0 && (errno == EINVAL || errno == ENOSYS))
#endif
    {
        // A client that does not pass the flag on: a folder renamed onto a
        // lock folder, which is never empty, fails just the same.
        r = ::rename(f.constData(), t.constData());
    }
    if (r == 0)
        return Renamed::Yes;
    if (errno == EEXIST || errno == ENOTEMPTY || errno == EISDIR || errno == ENOTDIR)
        return Renamed::Exists;
    return errno == ENOENT && !QFileInfo::exists(from) ? Renamed::SourceGone : Renamed::Failed;
#else
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0))
        return Renamed::Yes;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
        return Renamed::Exists;
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Renamed::SourceGone : Renamed::Failed;
#endif
}

// Removes a lock folder that nobody owns any more, whatever is in it.
bool removeTree(const QString &path)
{
    // A plain lock file, as older copies of the program leave, is no folder.
    if (QFileInfo(path).isDir() && QDir(path).removeRecursively())
        return true;
    return removeName(path);
}

// Takes the name out of the way in one step: a file left in a lock folder
// makes removing the folder fail, never renaming it. Tried again while the
// server refuses (a reader holds the owner open), for at most maxMs. Then
// what was set aside is removed, as far as it goes (the next owner of the
// lock removes the rest). False when the name is still there.
bool setAside(const QString &path, int maxMs)
{
    QElapsedTimer since;
    since.start();
    int pause = 5;
    const QString aside = besideName(path, "old", freshToken());
    for (;;) {
        const Renamed r = renameNoReplace(path, aside);
        if (r == Renamed::Yes) {
            // A reader may hold the owner open a moment longer.
            while (!removeTree(aside) && since.elapsed() < maxMs)
                QThread::msleep(20);
            return true;
        }
        if (r == Renamed::SourceGone)
            return true;
        if (since.elapsed() >= maxMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pause, std::max<qint64>(1, maxMs - since.elapsed()))));
        pause = std::min(pause * 2, 80);
    }
}

enum class Read { Present, Missing, Unreadable };

// The owner as the server has it now (a client's cache may still show a lock
// that another machine let go of, its owner long dead). A lock folder without
// its owner reads as empty (an older copy of the program between creating it
// and writing in it); a plain lock file, as older copies leave, reads as its
// content. Unreadable: the server did not answer this time, which says
// nothing about who owns the lock.
Read readContent(const QString &path, QByteArray *content)
{
    bool ownerMissing = false;
    if (TextFile::readBytes(ownerFile(path), content, 4096, &ownerMissing))
        return Read::Present;
    bool lockMissing = false;
    if (TextFile::readBytes(path, content, 4096, &lockMissing))
        return Read::Present;
    content->clear();
    if (lockMissing)
        return Read::Missing;
    if (ownerMissing && QFileInfo(path).isDir())
        return Read::Present;
    return Read::Unreadable;
}

bool rewriteExisting(const QString &path, const QByteArray &content)
{
    return writeFile(ownerFile(path), content, true) || writeFile(path, content, true);
}

// Builds the lock whole under the staging name (once), then renames it into
// place; the staging folder stays ready for the next try when the lock is
// taken. A staging folder that a lock owner cleared away is built again.
Created createWhole(const QString &path, const QString &staging, const QByteArray &content)
{
    if (!QFileInfo(ownerFile(staging)).isFile()) {
#ifdef Q_OS_UNIX
        if (::mkdir(QFile::encodeName(staging).constData(), 0777) != 0 && errno != EEXIST)
            return errno == EROFS ? Created::ReadOnly : Created::Failed;
#else
        if (!QDir().mkdir(staging) && !QFileInfo(staging).isDir())
            return Created::Failed;
#endif
        if (!writeFile(ownerFile(staging), content, false)) {
            removeTree(staging);
            return Created::Failed;
        }
    }
    switch (renameNoReplace(staging, path)) {
    case Renamed::Yes:
        return Created::Yes;
    case Renamed::Exists:
        return Created::Exists;
    case Renamed::SourceGone:
    case Renamed::Failed:
        break;
    }
    return QFileInfo::exists(path) ? Created::Exists : Created::Failed;
}

} // namespace

// Rewrites the owner's lock every kBeatMs while it is held, from a thread of
// its own, so that a long read-modify-write on a slow server is never taken
// for an abandoned one.
class SharedFileLock::Beat
{
public:
    Beat(const QString &path, const QByteArray &token)
        : m_thread([this, path, token] { run(path, token); })
    {
    }
    ~Beat()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // The lock was seen to be another's, or gone: taken over.
    bool lost() const { return m_lost; }

private:
    void run(const QString &path, const QByteArray &token)
    {
        quint64 beat = 0;
        std::unique_lock<std::mutex> guard(m_mutex);
        while (!m_wake.wait_for(guard, std::chrono::milliseconds(kBeatMs), [this] { return m_stop; })) {
            guard.unlock();
            QByteArray content;
            // A read the server fails this once says nothing: beat again at
            // the next turn. Taken over (this process stalled for longer than
            // the stale time), the lock is somebody else's: leave it alone.
            QElapsedTimer readAt;
            readAt.start();
            const Read read = readContent(path, &content);
            const bool lost = read == Read::Missing || (read == Read::Present && !holdsToken(content, token));
            // Stalled between the read and the write, the lock may have been
            // taken over meanwhile: read again at the next beat rather than
            // write over another owner.
            if (read == Read::Present && !lost && readAt.elapsed() < kBeatMs / 2)
                rewriteExisting(path, ownerContent(token, ++beat));
            guard.lock();
            if (lost) {
                m_lost = true;
                break;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_lost{false};
    std::thread m_thread;
};

SharedFileLock::SharedFileLock(const QString &filePath, int staleMs)
    : m_filePath(Paths::fromStored(filePath))
    , m_lockPath(lockPathFor(filePath))
    , m_guardPath(guardPathFor(filePath))
    , m_staleMs(staleMs)
    , m_token(freshToken())
{
    m_stagingPath = besideName(m_lockPath, "new", m_token);
}

SharedFileLock::~SharedFileLock()
{
    unlock();
}

QString SharedFileLock::lockPathFor(const QString &filePath)
{
    return Paths::fromStored(filePath) + QStringLiteral(".lock");
}

QString SharedFileLock::guardPathFor(const QString &filePath)
{
    return lockPathFor(filePath) + QStringLiteral(".guard");
}

void SharedFileLock::setMachineNameForTesting(const QString &name)
{
    machineNameOverride() = name;
}

bool SharedFileLock::abandoned(const QByteArray &content, Observation &obs, int staleMs, qint64 nowMs) const
{
    if (content.startsWith(kReleased) || ownerDeadHere(content))
        return true;
    if (obs.sinceMs < 0 || content != obs.content) {
        obs.content = content;
        obs.sinceMs = nowMs;
        return false;
    }
    // A lock folder without its owner is an older copy's, between creating
    // it and writing in it: it may be paused there as long as in any other
    // place, so it gets the same time as a silent owner.
    return nowMs - obs.sinceMs >= staleMs;
}

void SharedFileLock::removeAbandonedGuard(qint64 nowMs)
{
    QByteArray content;
    if (readContent(m_guardPath, &content) != Read::Present) {
        m_guardSeen = {};
        return;
    }
    if (!abandoned(content, m_guardSeen, kGuardStaleMs, nowMs))
        return;
    // Only the very guard that was seen abandoned, never one taken since.
    QByteArray again;
    if (readContent(m_guardPath, &again) == Read::Present && again == content)
        setAside(m_guardPath, kReleaseMs);
    m_guardSeen = {};
}

bool SharedFileLock::takeOverIfAbandoned(const QByteArray &seen, qint64 nowMs, qint64 leftMs)
{
    const QString guardStaging = besideName(m_guardPath, "new", m_token);
    const Created guard = createWhole(m_guardPath, guardStaging, ownerContent(m_token, 0));
    if (guard != Created::Yes) {
        removeTree(guardStaging);
        removeAbandonedGuard(nowMs);
        return false;
    }
    m_guardSeen = {};
    // Under the guard, nobody else removes the lock: if it is still the one
    // seen abandoned, it is ours to set aside.
    const int maxMs = static_cast<int>(std::clamp<qint64>(leftMs, 1, kReleaseMs));
    QByteArray now;
    const Read read = readContent(m_lockPath, &now);
    bool removed = read == Read::Missing;
    if (read == Read::Present && now == seen)
        removed = setAside(m_lockPath, maxMs);
    if (!setAside(m_guardPath, kReleaseMs))
        rewriteExisting(m_guardPath, kReleased);
    m_lockSeen = {};
    return removed;
}

// What earlier owners could not remove: locks and guards set aside, and the
// staging folders of waiters that died (a live waiter builds its own again).
// Only the owner of the lock clears them, one at a time.
void SharedFileLock::clearDebris()
{
    const QFileInfo lock(m_lockPath);
    const QString prefix = lock.fileName() + u'.';
    const QStringList names = lock.dir().entryList({prefix + QStringLiteral("*")},
                                                   QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QString guard = QFileInfo(m_guardPath).fileName();
    for (const QString &name : names) {
        const QString rest = name.mid(prefix.size());
        if (name == guard)
            continue;
        if (rest.startsWith(QStringLiteral("old-")) || rest.startsWith(QStringLiteral("new-"))
            || rest.startsWith(QStringLiteral("guard.old-")) || rest.startsWith(QStringLiteral("guard.new-")))
            removeTree(lock.dir().filePath(name));
    }
}

bool SharedFileLock::lock(QString *error, int waitMs)
{
    if (m_owned)
        return true;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QElapsedTimer since;
    since.start();
    m_lockSeen = {};
    m_guardSeen = {};
    m_busy = false;
    int pause = kPollMinMs;
    // A file server refuses for a moment to create a name whose file is
    // still being deleted (another client's handle on it not yet let go);
    // only a refusal that lasts means a folder where nothing can be written.
    qint64 refusedSinceMs = -1;
    bool refused = false;
    for (;;) {
        const Created created = createWhole(m_lockPath, m_stagingPath, ownerContent(m_token, 0));
        if (created == Created::Yes) {
            m_owned = true;
            m_beat = std::make_unique<Beat>(m_lockPath, m_token);
            // A guard still there now is a take-over's that is over (the
            // lock it guarded is gone) or one left by a waiter that died.
            QByteArray guard;
            if (readContent(m_guardPath, &guard) == Read::Present)
                setAside(m_guardPath, 200);
            clearDebris();
            return true;
        }
        QByteArray content;
        const Read read = readContent(m_lockPath, &content);
        const bool present = read != Read::Missing;
        if ((created == Created::Failed || created == Created::ReadOnly) && !present) {
            if (refusedSinceMs < 0)
                refusedSinceMs = since.elapsed();
            if (created == Created::ReadOnly || since.elapsed() - refusedSinceMs >= kRefusedMs) {
                refused = true;
                break;
            }
        } else {
            refusedSinceMs = -1;
        }
        const qint64 left = waitMs - since.elapsed();
        if (left <= 0)
            break;
        if (read == Read::Present && abandoned(content, m_lockSeen, m_staleMs, since.elapsed())
            && takeOverIfAbandoned(content, since.elapsed(), left))
            continue;
        // A lock silent for a while may need taking over soon: a guard left
        // by a waiter that died is watched from now on, so that it is known
        // abandoned by then rather than only starting to be watched then.
        if (read == Read::Present && m_lockSeen.sinceMs >= 0
            && since.elapsed() - m_lockSeen.sinceMs >= m_staleMs - kGuardStaleMs)
            removeAbandonedGuard(since.elapsed());
        if (!present && refusedSinceMs < 0) {
            // Just released: try again at once, but never spin on a file that
            // exists and cannot be read.
            QThread::msleep(2);
            continue;
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pause, std::max<qint64>(1, waitMs - since.elapsed()))));
        pause = std::min(pause * 2, kPollMaxMs);
    }
    // The server may refuse for a moment to remove what was just renamed onto.
    for (int i = 0; i < 10 && !removeTree(m_stagingPath); ++i)
        QThread::msleep(20);
    m_busy = !refused;
    if (error) {
        const QString file = QDir::toNativeSeparators(m_filePath);
        if (refused)
            *error = QStringLiteral("Impossible de réserver le fichier %1 : le dossier est en lecture seule ou "
                                    "l'accès est refusé.")
                         .arg(file);
        else
            *error = QStringLiteral("Le fichier %1 est en cours d'enregistrement sur un autre poste. "
                                    "Réessaie dans un moment.")
                         .arg(file);
    }
    return false;
}

bool SharedFileLock::clearIfSilentFor(int silentMs)
{
    if (m_owned)
        return false;
    QByteArray content;
    const Read read = readContent(m_lockPath, &content);
    if (read == Read::Unreadable)
        return false;
    if (read == Read::Present) {
        const QString guardStaging = besideName(m_guardPath, "new", m_token);
        if (createWhole(m_guardPath, guardStaging, ownerContent(m_token, 0)) != Created::Yes) {
            removeTree(guardStaging);
            return false;
        }
        // Both times are the server's: the guard was written just now, the
        // owner at its last beat (a folder whose owner was never written, as
        // older copies leave, at its making).
        const QDateTime now = QFileInfo(ownerFile(m_guardPath)).lastModified();
        QFileInfo owner(ownerFile(m_lockPath));
        if (!owner.exists())
            owner = QFileInfo(m_lockPath);
        const QDateTime written = owner.lastModified();
        const bool silent = content.startsWith(kReleased) || ownerDeadHere(content)
                            || (now.isValid() && written.isValid() && written.msecsTo(now) >= silentMs);
        // Under the guard nobody else sets the lock aside; a beat since the
        // read makes it another lock.
        QByteArray again;
        const bool removed =
            silent && readContent(m_lockPath, &again) == Read::Present && again == content && setAside(m_lockPath, kReleaseMs);
        if (!setAside(m_guardPath, kReleaseMs))
            rewriteExisting(m_guardPath, kReleased);
        if (!removed)
            return false;
    }
    // Taken and let go of at once: the owner of the lock clears the guard and
    // what was set aside beside it.
    if (!lock(nullptr, kReleaseMs))
        return false;
    unlock();
    return true;
}

bool SharedFileLock::stillOwned() const
{
    if (!m_owned || (m_beat && m_beat->lost()))
        return false;
    QElapsedTimer since;
    since.start();
    for (;;) {
        QByteArray content;
        const Read read = readContent(m_lockPath, &content);
        // Read while the beat rewrites it in place, the owner can be empty
        // or cut (every owner ends its last line): read again.
        const bool whole = read == Read::Present && content.endsWith('\n');
        if (whole || read == Read::Missing)
            return whole && holdsToken(content, m_token);
        if (since.elapsed() >= kOwnerCheckMs)
            return false;
        QThread::msleep(10);
    }
}

QDateTime SharedFileLock::serverNow() const
{
    if (!m_owned)
        return {};
    const QFileInfo owner(ownerFile(m_lockPath));
    return owner.exists() ? owner.lastModified().toUTC() : QDateTime();
}

void SharedFileLock::unlock()
{
    if (!m_owned)
        return;
    const bool ours = stillOwned();
    m_beat.reset();
    m_owned = false;
    // Taken over while held (this process stalled past the stale time): the
    // lock is another's now.
    if (!ours)
        return;
    if (!setAside(m_lockPath, kReleaseMs))
        rewriteExisting(m_lockPath, kReleased);
}
