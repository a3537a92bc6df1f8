#pragma once

#include <QString>

// The workstation's data folder is shared by every account that logs in:
// under ProgramData an account may create files but change only its own, so
// the second pupil could not write the log or the configuration the first one
// (or the installer) made. The installation gives the machine's users the
// right to change what the folder holds; it runs with an administrator's
// rights. False with a French error text when the system refused.
namespace DataFolderAccess {
bool ouvre_aux_utilisateurs(const QString &dossier, QString *erreur = nullptr);
}
