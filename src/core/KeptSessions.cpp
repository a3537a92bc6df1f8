#include "core/KeptSessions.h"

#include "core/HistoryMerge.h"
#include "core/Paths.h"
#include "core/PupilFileMaintenance.h"
#include "core/PupilFolders.h"
#include "core/PupilHistory.h"
#include "core/PupilKey.h"
#include "core/PupilSuccession.h"
#include "core/ShellLink.h"
#include "core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace KeptSessions {
namespace {

struct Seance
{
    QString debut;
    QStringList lignes;
};

// Whole sessions: each header with the lines under it; lines before the
// first header go with a session of no known start.
QList<Seance> seancesDe(const QStringList &lignes)
{
    QList<Seance> seances;
    for (const QString &l : lignes) {
        const QString debut = PupilSuccession::debutDe(l);
        if (seances.isEmpty() || !debut.isEmpty())
            seances.append({debut, {}});
        seances.last().lignes.append(l);
    }
    return seances;
}

int resteMs(const QElapsedTimer &depuis, int delaiMs)
{
    return int(std::max<qint64>(0, delaiMs - depuis.elapsed()));
}

enum class Issue { Fait, Echec, Ailleurs };

// One read-modify-write of `cible` under its lock: the sessions whose pupil's
// file is still `cible` (read again under the lock) join it.
Issue ajouteSousVerrou(const QString &origine, const QList<Seance> &seances, const QString &cible, int attenteMs,
                       QString *erreur, bool *perdu)
{
    *perdu = false;
    SharedFileLock verrou(cible);
    if (!verrou.lock(erreur, attenteMs))
        return Issue::Echec;
    for (const Seance &s : seances) {
        if (QDir::cleanPath(PupilSuccession::fichierActuel(origine, s.debut)) != QDir::cleanPath(cible))
            return Issue::Ailleurs;
    }
    const auto proprietaire = [&] { return verrou.stillOwned(); };
    if (!HistoryMerge::restoreCopies(cible, proprietaire, verrou.serverNow(), erreur)) {
        *perdu = !verrou.stillOwned();
        return Issue::Echec;
    }
    const QString tropGros = PupilHistory::refus_taille(cible);
    if (!tropGros.isEmpty()) {
        if (erreur)
            *erreur = tropGros;
        return Issue::Echec;
    }
    QStringList surDisque;
    bool manquant = false;
    if (!TextFile::loadLines(cible, &surDisque, erreur, &manquant) && !manquant)
        return Issue::Echec;
    QStringList ajout;
    for (const Seance &s : seances)
        ajout += s.lignes;
    const QStringList lignes = HistoryMerge::mergeLines(ajout, surDisque);
    TextFile::ReplaceOptions options;
    options.stillOwner = proprietaire;
    options.ownerLost = perdu;
    if ((manquant || lignes != surDisque) && !TextFile::saveLines(cible, lignes, erreur, options))
        return Issue::Echec;
    return Issue::Fait;
}

} // namespace

bool ajoute(const QStringList &lignes, const QString &fichier, int attenteMs, QStringList *destinations,
            QString *erreur)
{
    const QString origine = QDir::cleanPath(Paths::fromStored(fichier));
    const QList<Seance> seances = seancesDe(lignes);
    QElapsedTimer depuis;
    depuis.start();
    QStringList cibles;
    for (;;) {
        // Each session to its pupil's file of now, one read-modify-write per file.
        cibles.clear();
        QHash<QString, QList<Seance>> parCible;
        QStringList ordre;
        for (const Seance &s : seances) {
            const QString cible = QDir::cleanPath(PupilSuccession::fichierActuel(origine, s.debut));
            cibles.append(cible);
            if (!parCible.contains(cible))
                ordre.append(cible);
            parCible[cible].append(s);
        }
        bool ailleurs = false;
        for (const QString &cible : std::as_const(ordre)) {
            Issue issue = Issue::Echec;
            for (;;) {
                bool perdu = false;
                issue = ajouteSousVerrou(origine, parCible.value(cible), cible,
                                         std::max(1, resteMs(depuis, attenteMs)), erreur, &perdu);
                // A lock taken over while this process stalled: again from a fresh read.
                if (issue != Issue::Echec || !perdu || resteMs(depuis, attenteMs) <= 0)
                    break;
            }
            if (issue == Issue::Echec)
                return false;
            if (issue == Issue::Ailleurs) {
                ailleurs = true;
                break;
            }
        }
        if (!ailleurs)
            break;
        // The teacher renamed or joined the file meanwhile: the sessions
        // already added are found there and not added twice.
        if (resteMs(depuis, attenteMs) <= 0) {
            if (erreur)
                *erreur = QStringLiteral("Le fichier %1 vient d'être renommé.").arg(QDir::toNativeSeparators(origine));
            return false;
        }
    }
    if (destinations)
        *destinations = cibles;
    return true;
}

namespace {

struct Contexte
{
    const Options &options;
    QElapsedTimer depuis;
    Bilan bilan;
    // Where each handed-over pupil's latest session went, by the file's key.
    QHash<QString, QString> destinations;

    int reste() const
    {
        if (options.delaiMs < 0)
            return options.attenteMs;
        return std::min(options.attenteMs, resteMs(depuis, options.delaiMs));
    }
    bool retireFichier(const QString &f) const
    {
        return options.retireFichier ? options.retireFichier(f) : QFile::remove(f);
    }
    bool retireLien(const QString &f) const
    {
        return options.retireLien ? options.retireLien(f) : QFile::remove(f);
    }
};

// One kept file. Its lock on the workstation is held only to read it and,
// once its sessions are on the server, to remove it if nothing was added
// meanwhile: this workstation's own save, keeping a session while the
// server is slow, must not wait on the hand-over's server waits. A file that
// gained a session meanwhile stays for the next hand-over (what is on the
// server already is not added twice).
void transmetFichier(Contexte &ctx, const QString &local, const QString &serveur)
{
    const auto echec = [&](const QString &erreur) {
        ctx.bilan.complet = false;
        if (!erreur.isEmpty())
            ctx.bilan.erreurs << erreur;
    };
    QString erreur;
    QStringList lignes;
    {
        const int attente = ctx.reste();
        if (attente <= 0)
            return echec(QString());
        SharedFileLock verrou(local);
        if (!verrou.lock(&erreur, attente))
            return echec(erreur);
        if (!HistoryMerge::restoreCopies(local, [&] { return verrou.stillOwned(); }, verrou.serverNow(), &erreur))
            return echec(erreur);
        bool manquant = false;
        if (!TextFile::loadLines(local, &lignes, &erreur, &manquant))
            return manquant ? void() : echec(erreur);
    }
    QStringList destinations;
    if (!ajoute(lignes, serveur, std::max(1, ctx.reste()), &destinations, &erreur))
        return echec(erreur);
    SharedFileLock verrou(local);
    QStringList maintenant;
    if (!verrou.lock(&erreur, std::max(1, ctx.reste())) || !TextFile::loadLines(local, &maintenant, &erreur))
        return echec(erreur);
    if (maintenant != lignes || !TextFile::copiesOf(local).isEmpty() || !verrou.stillOwned())
        return echec(QString());
    if (!ctx.retireFichier(local))
        return echec(QStringLiteral("Le fichier %1 n'a pas pu être retiré.").arg(QDir::toNativeSeparators(local)));
    ++ctx.bilan.fichiers;
    ctx.destinations.insert(PupilKey::keyOfFile(QFileInfo(local).fileName()),
                            destinations.isEmpty() ? serveur : destinations.last());
}

void transmetDossier(Contexte &ctx, const QString &dossierLocal, const QString &dossierServeur)
{
    QStringList noms;
    PupilFolders::listFiles(dossierLocal, QStringLiteral("*.txt"), &noms);
    // What a save killed on this workstation left beside a kept file that
    // has gone since (a copy, its lock): taking that file's lock clears the
    // lock, and puts a whole copy back as the file, which then goes too.
    QStringList restes;
    PupilFolders::listFiles(dossierLocal, QStringLiteral("*.txt.*"), &restes);
    for (const QString &reste : std::as_const(restes)) {
        const qsizetype fin = reste.indexOf(QStringLiteral(".txt."), 0, Qt::CaseInsensitive);
        const QString nom = reste.left(fin + 4);
        if (fin > 0 && !noms.contains(nom))
            noms.append(nom);
    }
    for (const QString &nom : std::as_const(noms)) {
        if (ctx.options.delaiMs >= 0 && ctx.reste() <= 0) {
            ctx.bilan.complet = false;
            return;
        }
        // The server's copy whatever its capitals, as the server itself would find it.
        const QString existant = PupilFolders::existingName(dossierServeur, nom);
        transmetFichier(ctx, Paths::join(dossierLocal, nom), Paths::join(dossierServeur, existant.isEmpty() ? nom : existant));
    }
}

// The workstation's class links whose kept file has gone: the server's class
// gets its link to the pupil's file of now, then the workstation's goes.
void transmetLiens(Contexte &ctx, const QString &ecoleLocale, const QString &ecoleServeur)
{
    const QDir racine(ecoleLocale);
    for (const QString &classeLocale : PupilFileMaintenance::dossiersClasses(ecoleLocale)) {
        QStringList liens;
        PupilFolders::listFiles(classeLocale, QStringLiteral("*.lnk"), &liens);
        const QString classeServeur = Paths::join(ecoleServeur, racine.relativeFilePath(classeLocale));
        for (const QString &nom : std::as_const(liens)) {
            if (ctx.options.delaiMs >= 0 && ctx.reste() <= 0) {
                ctx.bilan.complet = false;
                return;
            }
            const QString cle = PupilKey::keyOfFile(nom);
            if (QFileInfo::exists(PupilFolders::historyFile(ecoleLocale, cle)))
                continue;
            const QString lienLocal = Paths::join(classeLocale, nom);
            QString cible = ctx.destinations.value(cle);
            // Its file went at an earlier hand-over: the link was made when
            // the session was kept, which is when the session ran.
            if (cible.isEmpty())
                cible = PupilSuccession::fichierActuel(
                    PupilFolders::historyFile(ecoleServeur, cle),
                    PupilSuccession::moment(QFileInfo(lienLocal).lastModified()));
            // A class names files of the school folder itself; a file out
            // of class is in none.
            const QFileInfo info(cible);
            if (PupilFolders::sameFile(info.absolutePath(), ecoleServeur)) {
                const QString cleCible = PupilKey::keyOfFile(info.fileName());
                QString erreur;
                if (!ShellLink::isMember(classeServeur, cleCible)
                    && !ShellLink::write(PupilFolders::linkFile(classeServeur, cleCible), cible, &erreur)) {
                    ctx.bilan.complet = false;
                    ctx.bilan.erreurs << erreur;
                    continue;
                }
            }
            if (!ctx.retireLien(lienLocal)) {
                ctx.bilan.complet = false;
                ctx.bilan.erreurs
                    << QStringLiteral("Le lien %1 n'a pas pu être retiré.").arg(QDir::toNativeSeparators(lienLocal));
            }
        }
    }
}

} // namespace

Bilan transmetTout(const QString &ecoleLocale, const QString &ecoleServeur, const Options &options)
{
    Contexte ctx{options, {}, {}, {}};
    ctx.depuis.start();
    // A server folder that is gone (a share unmounted) is not made again on
    // this workstation's disk.
    if (!QFileInfo(ecoleLocale).isDir())
        return ctx.bilan;
    if (!QFileInfo(ecoleServeur).isDir()) {
        ctx.bilan.complet = false;
        ctx.bilan.erreurs << QStringLiteral("Le dossier %1 n'est pas accessible.").arg(QDir::toNativeSeparators(ecoleServeur));
        return ctx.bilan;
    }
    transmetDossier(ctx, ecoleLocale, ecoleServeur);
    transmetDossier(ctx, PupilFolders::outOfClassFolder(ecoleLocale), PupilFolders::outOfClassFolder(ecoleServeur));
    transmetLiens(ctx, ecoleLocale, ecoleServeur);
    return ctx.bilan;
}

} // namespace KeptSessions
