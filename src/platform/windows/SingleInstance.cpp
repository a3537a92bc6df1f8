#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

#include <qt_windows.h>

// On Windows the guard is a named mutex of the user's session ("Local\"): the
// system closes it with the last process that holds it, so a crashed copy
// never locks the program out and nothing is left on the disk. A folder
// given to the guard (the tests) makes a name of its own.
namespace {

QString nomDuMutex(const QString &nom, const QString &dossier)
{
    QString n = QStringLiteral("Local\\") + nom;
    if (!dossier.isEmpty())
        n += u'-' + QString::fromLatin1(QCryptographicHash::hash(QDir::cleanPath(dossier).toLower().toUtf8(),
                                                                 QCryptographicHash::Sha1).toHex().left(16));
    return n;
}

} // namespace

SingleInstance::SingleInstance(const QString &nom, const QString &dossier)
    : m_path(nomDuMutex(nom, dossier))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_held)
        return true;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(m_path.utf16()));
    if (!mutex)
        return false;
    // Another live process (or another guard of this one) holds the name.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    m_mutex = mutex;
    m_held = true;
    return true;
}

bool SingleInstance::isHeld() const
{
    return m_held;
}

void SingleInstance::release()
{
    if (m_held) {
        ::CloseHandle(static_cast<HANDLE>(m_mutex));
        m_mutex = nullptr;
        m_held = false;
    }
}

QString SingleInstance::lockFilePath() const
{
    return m_path;
}
