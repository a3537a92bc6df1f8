#include "platform/PlatformServices.h"

#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <qt_windows.h>
#include <shellapi.h>
#include <winnetwk.h>

namespace {

std::wstring natif(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin).toStdWString();
}

// Asked of the system itself: Qt takes a ".lnk" name for a shortcut and
// would answer for the file it points at.
bool existe(const QString &chemin)
{
    return ::GetFileAttributesW(natif(chemin).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "\\server\share" of a UNC path, or of the share a drive letter is mapped
// to; empty for a local path.
QString racineReseau(const QString &chemin)
{
    const QString n = QDir::toNativeSeparators(chemin);
    if (n.startsWith(QStringLiteral("\\\\"))) {
        const QStringList parties = n.mid(2).split(u'\\');
        if (parties.size() < 2 || parties.at(0).isEmpty() || parties.at(1).isEmpty())
            return {};
        return QStringLiteral("\\\\") + parties.at(0) + u'\\' + parties.at(1);
    }
    if (n.size() >= 2 && n.at(1) == u':') {
        const std::wstring lecteur = n.left(2).toStdWString();
        wchar_t distant[MAX_PATH + 1] = {};
        DWORD taille = MAX_PATH;
        if (::WNetGetConnectionW(lecteur.c_str(), distant, &taille) == NO_ERROR)
            return QString::fromWCharArray(distant);
    }
    return {};
}

// A share answers a network enumeration opened on it when its server is up
// and lets this user in; the redirector gives up fast when it is not, where
// looking for a folder on it may wait for long.
bool partageRepond(const QString &racine)
{
    std::wstring nom = racine.toStdWString();
    NETRESOURCEW ressource = {};
    ressource.dwScope = RESOURCE_GLOBALNET;
    ressource.dwType = RESOURCETYPE_DISK;
    ressource.dwUsage = RESOURCEUSAGE_CONTAINER;
    ressource.lpRemoteName = nom.data();
    HANDLE enumeration = nullptr;
    if (::WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, 0, &ressource, &enumeration) != NO_ERROR)
        return false;
    ::WNetCloseEnum(enumeration);
    return true;
}

} // namespace

QString PlatformServices::computerName() const
{
    wchar_t nom[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD taille = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(nom, &taille))
        return {};
    return QString::fromWCharArray(nom, int(taille));
}

bool PlatformServices::isShareReachable(const QString &path) const
{
    const QString p = Paths::fromStored(path.trimmed());
    if (p.isEmpty())
        return false;
    const QString racine = racineReseau(p);
    // The enumeration may be refused where the folder can still be read (a
    // redirector that does not list): the folder has the last word.
    if (!racine.isEmpty() && !partageRepond(racine) && !QFileInfo(racine + u'\\').isDir())
        return false;
    return QFileInfo(p).isDir();
}

bool PlatformServices::moveToRecycleBin(const QString &path)
{
    const QString absolu = QFileInfo(Paths::fromStored(path)).absoluteFilePath();
    if (!existe(absolu))
        return false;
    // A file on a share has no recycle bin: the shell would delete it for
    // good. Refused, as a move to the trash across file systems is elsewhere.
    if (!racineReseau(absolu).isEmpty())
        return false;
    if (::GetDriveTypeW(natif(absolu.left(3)).c_str()) == DRIVE_REMOTE)
        return false;
    // The shell's list of names ends with two NULs.
    std::wstring depuis = natif(absolu);
    depuis.push_back(L'\0');
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = depuis.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    if (::SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted)
        return false;
    return !existe(absolu);
}
