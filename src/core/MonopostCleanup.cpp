#include "core/MonopostCleanup.h"

#include "core/KeptSessions.h"
#include "core/LockSweep.h"
#include "core/Paths.h"
#include "core/PupilFolders.h"
#include "core/SessionState.h"
#include "core/SystemServices.h"

#include <QDir>
#include <QFileInfo>

namespace MonopostCleanup {
namespace {
// The sweep of old locks is tidying, never worth holding up a start.
constexpr int kBalayageMs = 2000;
} // namespace

QString informationText(int nombre)
{
    return QStringLiteral("%1 fichiers transmis au serveur").arg(nombre);
}

int nettoie_doublons_monoposte_serveur(const SessionState &state, const Environment &env, QStringList *erreurs)
{
    const QString dossierProgramme = env.programFolder.isEmpty() ? state.dossier_programme : env.programFolder;
    const QString racineLocale = Paths::absoluteFrom(dossierProgramme, state.dossier_eleves_monoposte);
    const QString ecoleLocale = PupilFolders::schoolFolder(racineLocale, state.nom_etablissement);
    const QString ecoleServeur = PupilFolders::schoolFolder(state.dossier_eleves, state.nom_etablissement);
    if (state.dossier_eleves.isEmpty())
        return 0;
    // Locks that dead workstations left beside names the teacher has since
    // renamed, merged or deleted: no save of those names comes to clear them.
    LockSweep::clearBesideMissingFiles(ecoleServeur, LockSweep::kSilentMs, kBalayageMs);
    LockSweep::clearBesideMissingFiles(PupilFolders::outOfClassFolder(ecoleServeur), LockSweep::kSilentMs, kBalayageMs);
    // Working on the local folder itself: moving its files away would empty it.
    if (QFileInfo(ecoleLocale).absoluteFilePath() == QFileInfo(ecoleServeur).absoluteFilePath())
        return 0;

    QDir().mkpath(PupilFolders::recycleFolder(dossierProgramme));
    // Each session goes into the file its pupil has now (the teacher may have
    // renamed him meanwhile); every school year's class links follow.
    KeptSessions::Options options;
    options.retireFichier = [&](const QString &f) { return PupilFolders::moveToRecycleFolder(dossierProgramme, f); };
    options.retireLien = [&](const QString &f) { return env.system && PupilFolders::deleteToRecycleBin(*env.system, f); };
    const KeptSessions::Bilan bilan = KeptSessions::transmetTout(ecoleLocale, ecoleServeur, options);
    if (erreurs)
        *erreurs += bilan.erreurs;
    return bilan.fichiers;
}

} // namespace MonopostCleanup
