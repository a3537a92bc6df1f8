/*
 * Clears locks left beside history files that are gone, in one folder: each entry holding
 * ".txt.lock" names the file it guards, the set keeps each file once, and a missing file's lock is
 * cleared only when silent for silentMs, until delaiMs runs out.
 */
#include "core/LockSweep.h"

#include "core/SharedFileLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

namespace LockSweep {

int clearBesideMissingFiles(const QString &folder, int silentMs, int delaiMs)
{
    QElapsedTimer since;
    since.start();
    const QDir dir(folder);
    const QString lockSuffix = QStringLiteral(".txt.lock");
    // The lock, its guard, and what was built or set aside beside them all
    // start with "<file>.lock".
    QSet<QString> files;
    for (const QString &name : dir.entryList({QStringLiteral("*") + lockSuffix + QStringLiteral("*")},
                                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const qsizetype at = name.indexOf(lockSuffix, 0, Qt::CaseInsensitive);
        // Keeps the name up to ".txt": for "Ab_Cd.txt.lock.1", at is 5, so left(5 + 9 - 5 = 9)
        // gives "Ab_Cd.txt".
        const QString file = name.left(at + lockSuffix.size() - 5);
        if (!QFileInfo::exists(dir.filePath(file)))
            files.insert(file);
    }
    int cleared = 0;
    for (const QString &file : std::as_const(files)) {
        if (delaiMs >= 0 && since.elapsed() >= delaiMs)
            break;
        SharedFileLock lock(dir.filePath(file));
        if (lock.clearIfSilentFor(silentMs))
            ++cleared;
    }
    return cleared;
}

} // namespace LockSweep
