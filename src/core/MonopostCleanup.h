#pragma once

#include <QString>
#include <QStringList>

struct SessionState;
struct Environment;

// A workstation that could not reach the server kept its pupils' files in its
// own folder ("MODE MONOPOSTE"). Once the server answers again, those files go
// to the server: each session into the file its pupil has now (the server's
// copy of that name, unless the teacher renamed or joined it since; see
// KeptSessions); the local file then goes to "CorbeilleTabulon" and the local
// class links of every school year are recreated on the server. The
// server's pupils' folder is swept of locks that dead workstations left
// beside files that are gone (LockSweep).
namespace MonopostCleanup {

inline const QString kTitreInformation = QStringLiteral("Pour information:");
// "3 fichiers transmis au serveur": the text of the box the caller shows when
// the count is not zero.
QString informationText(int nombre);

// Returns the number of files whose content reached the server. A file whose
// merge or copy failed stays where it is (it is tried again at the next
// start); the reasons are appended to erreurs. Transmits nothing when the
// local and the server school folders are the same folder.
int nettoie_doublons_monoposte_serveur(const SessionState &state, const Environment &env,
                                       QStringList *erreurs = nullptr);

} // namespace MonopostCleanup
