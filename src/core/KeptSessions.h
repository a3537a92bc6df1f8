#pragma once

#include "core/SharedFileLock.h"

#include <QString>
#include <QStringList>

#include <functional>

// Sessions a workstation had to keep in its own pupils folder (the server was
// out of reach, refused the file, or another workstation held it too long)
// are handed to the server: each into the file its pupil has now, which the
// teacher may have renamed or joined into another since (PupilSuccession),
// and the class links made for them on the workstation follow. The start of
// the program and every save that reaches the server hand them over.
namespace KeptSessions {

// Adds whole sessions (header, then its lines) to the history file the
// pupil of `fichier` has now for each of them, under that file's lock, each
// session once (HistoryMerge::mergeLines). A note of the teacher's that
// appears while the lock is awaited is read again under the lock. The files
// written to go to *destinations (one per session, in order). False with a
// French text when a session could not be added within attenteMs.
bool ajoute(const QStringList &lignes, const QString &fichier, int attenteMs, QStringList *destinations = nullptr,
            QString *erreur = nullptr);

struct Options
{
    // How long the whole hand-over may take; negative: no limit. Each file
    // waits for its locks within what is left, at most attenteMs.
    int delaiMs = -1;
    int attenteMs = SharedFileLock::kWaitMs;
    // What becomes of a kept file once its sessions are on the server, and of
    // a class link once the server has its own: removed by default.
    std::function<bool(const QString &)> retireFichier;
    std::function<bool(const QString &)> retireLien;
};

struct Bilan
{
    int fichiers = 0;       // kept files whose sessions all reached the server
    bool complet = true;    // nothing kept is left (false: time ran out or a file failed)
    QStringList erreurs;    // why a file or a link stayed, in French
};

// Hands every file kept in the workstation's school folder (ecoleLocale) and
// its "Hors classe" folder over to the same places of the server's
// (ecoleServeur), then the class links of every school year of the
// workstation's folder whose file has gone: the server's class gets a link
// to the file the pupil's sessions went into, and the workstation's link
// goes. Stops when delaiMs runs out; what is left goes at a later hand-over.
Bilan transmetTout(const QString &ecoleLocale, const QString &ecoleServeur, const Options &options = {});

} // namespace KeptSessions
