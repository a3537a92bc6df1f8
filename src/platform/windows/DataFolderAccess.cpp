/*
 * Adds to a folder's access list an entry that lets the built-in Users group read, write, execute
 * and delete, inherited by everything later created in it. The current list is read, merged with
 * the new entry into a fresh list and written back. A failure at any step ends the call with false
 * and a French message naming the step and the system's code.
 */
#include "platform/windows/DataFolderAccess.h"

#include <QDir>

#include <qt_windows.h>
#include <aclapi.h>

namespace DataFolderAccess {

bool ouvre_aux_utilisateurs(const QString &dossier, QString *erreur)
{
    // Fills the caller's error text when one was given and yields false in every case, so each
    // failing step ends with return echec(...).
    const auto echec = [&](const char *etape, DWORD code) {
        if (erreur)
            *erreur = QStringLiteral("Droits du dossier %1 non donnés aux utilisateurs (%2 : %3)")
                          .arg(QDir::toNativeSeparators(dossier), QLatin1String(etape))
                          .arg(code);
        return false;
    };
    // BUILTIN\Users by its well-known identity: its name is translated.
    SID_IDENTIFIER_AUTHORITY autorite = SECURITY_NT_AUTHORITY;
    PSID utilisateurs = nullptr;
    if (!AllocateAndInitializeSid(&autorite, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0, 0,
                                  &utilisateurs))
        return echec("AllocateAndInitializeSid", GetLastError());

    std::wstring chemin = QDir::toNativeSeparators(dossier).toStdWString();
    PACL ancienne = nullptr;
    PSECURITY_DESCRIPTOR descripteur = nullptr;
    // ancienne points inside descripteur, so only descripteur is freed, with LocalFree, once the
    // new list is written.
    DWORD code = GetNamedSecurityInfoW(chemin.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                       &ancienne, nullptr, &descripteur);
    if (code != ERROR_SUCCESS) {
        FreeSid(utilisateurs);
        return echec("GetNamedSecurityInfo", code);
    }
    // Modify (read, write, delete; not change the rights), inherited by every
    // file and folder made in it later.
    EXPLICIT_ACCESSW acces = {};
    acces.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
    acces.grfAccessMode = GRANT_ACCESS;
    acces.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    acces.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    acces.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    acces.Trustee.ptstrName = static_cast<LPWSTR>(utilisateurs);
    PACL nouvelle = nullptr;
    // The new list keeps every entry of the old one and adds this one; the old list is not
    // changed.
    code = SetEntriesInAclW(1, &acces, ancienne, &nouvelle);
    if (code == ERROR_SUCCESS)
        code = SetNamedSecurityInfoW(chemin.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                     nouvelle, nullptr);
    LocalFree(nouvelle);
    LocalFree(descripteur);
    FreeSid(utilisateurs);
    return code == ERROR_SUCCESS ? true : echec("SetNamedSecurityInfo", code);
}

} // namespace DataFolderAccess
