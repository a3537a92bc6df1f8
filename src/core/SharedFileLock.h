#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// Guards a read-modify-write of a file that other workstations share: a short
// lock beside it ("<file>.lock", the one every writer of history files
// takes). It must hold on the school's file server as on a local disk, where
// the server refuses to delete or rename a file that any client holds open,
// ignores letter case, and a client may release a handle just after close()
// returns; byte-range locks do not cross every SMB client either. So:
//  - the lock is a folder with its owner written in a file inside it. It is
//    built whole under a name of its own ("<file>.lock.new-<token>"), then
//    renamed into place: a rename onto a name that is there fails on the
//    server for every client at once, and a lock is never seen without its
//    owner. A plain lock file, as older copies of the program leave, and an
//    empty lock folder (older copies create the folder, then write the owner)
//    are read the same;
//  - the owner rewrites it every kBeatMs while it holds it, so that a waiter
//    can tell a live owner from a dead one by its content alone (clocks and
//    the server's cached times are not to be trusted across machines). A read
//    that fails for a moment does not stop the beat;
//  - a lock whose owner is gone is taken over: at once when the owner is a
//    process of this machine that no longer runs, otherwise when its content
//    has not changed for staleMs, as this process saw it. The take-over runs
//    under a second lock folder ("<file>.lock.guard") so that two waiters
//    never both remove a lock and then the one a third took meanwhile; an
//    abandoned guard is removed the same way, never under a guard of its own;
//  - a lock or guard is let go of by renaming it aside
//    ("<file>.lock.old-<token>") in one step, so that a file another program
//    left in it (Explorer's desktop.ini) never keeps its name taken; what is
//    set aside is removed then, or by the next owner of the lock.
// A process can stall (a laptop closed, a paused machine) while it holds the
// lock and be taken over: the lock is then another's. A writer therefore asks
// stillOwned(), which reads the owner back from the server, just before each
// act on the file it guards, and starts again from a fresh read when it is not.
// A live lock is waited for at most waitMs, which outlasts the take-over of
// an abandoned one, so that a dead workstation never makes a save fail.
class SharedFileLock
{
public:
    // A lock whose content has not changed for this long is abandoned.
    static constexpr int kStaleMs = 6000;
    // How often an owner rewrites its lock.
    static constexpr int kBeatMs = 1000;
    // An abandoned take-over guard (a guard is held for one rename).
    static constexpr int kGuardStaleMs = 2000;
    // The longest wait for a lock before a save gives up (and, for a pupil's
    // session, keeps it on the workstation instead).
    static constexpr int kWaitMs = 9000;

    explicit SharedFileLock(const QString &filePath, int staleMs = kStaleMs);
    ~SharedFileLock();

    SharedFileLock(const SharedFileLock &) = delete;
    SharedFileLock &operator=(const SharedFileLock &) = delete;

    // False, with a French error text, when the lock could not be taken.
    bool lock(QString *error, int waitMs = kWaitMs);
    void unlock();
    bool isLocked() const { return m_owned; }
    // True when the lock is still this owner's on the server at this moment
    // (read back, not remembered): the check a writer makes just before it
    // replaces, merges, renames or deletes the file.
    bool stillOwned() const;
    // The file server's clock now, as the time it gave this owner's lock when
    // it was last written (at most kBeatMs ago); invalid when not held or
    // unreadable. To judge the age of files on the server by the server's
    // own clock, never by this workstation's.
    QDateTime serverNow() const;
    // For a sweep of locks left beside files that are gone: sets this file's
    // lock aside when its owner let go of it, is a dead process of this
    // machine, or has not rewritten it for silentMs by the server's own clock
    // (against a guard this call writes there), then clears what earlier
    // owners set aside beside it. True when nothing of the lock is left.
    bool clearIfSilentFor(int silentMs);
    // After a failed lock(): true when another owner held the file all along
    // (as opposed to a folder that refuses the lock file).
    bool wasBusy() const { return m_busy; }

    static QString lockPathFor(const QString &filePath);
    static QString guardPathFor(const QString &filePath);

    // For tests and campaigns that play several machines on one: the name
    // this process writes as its machine in the locks it takes.
    static void setMachineNameForTesting(const QString &name);

private:
    class Beat;
    struct Observation
    {
        QByteArray content;
        qint64 sinceMs = -1;
    };

    bool takeOverIfAbandoned(const QByteArray &seen, qint64 nowMs, qint64 leftMs);
    void clearDebris();
    void removeAbandonedGuard(qint64 nowMs);
    bool abandoned(const QByteArray &content, Observation &obs, int staleMs, qint64 nowMs) const;

    QString m_filePath;
    QString m_lockPath;
    QString m_guardPath;
    QString m_stagingPath;
    int m_staleMs;
    QByteArray m_token;
    bool m_owned = false;
    bool m_busy = false;
    Observation m_lockSeen;
    Observation m_guardSeen;
    std::unique_ptr<Beat> m_beat;
};
