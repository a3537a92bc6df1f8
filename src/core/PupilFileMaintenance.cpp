#include "core/PupilFileMaintenance.h"

#include "core/HistoryMerge.h"
#include "core/Paths.h"
#include "core/PupilFolders.h"
#include "core/PupilSuccession.h"
#include "core/SharedFileLock.h"
#include "core/ShellLink.h"
#include "core/SystemServices.h"
#include "core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace PupilFileMaintenance {
namespace {

bool echec(QString *erreur, const QString &texte)
{
    if (erreur)
        *erreur = texte;
    return false;
}

QString natif(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

// "<D>/<clé>.txt" split; false when the path is not a history file.
bool decoupe(const QString &fichier, QString *dossier, QString *cle)
{
    const QFileInfo fi(Paths::fromStored(fichier.trimmed()));
    if (fi.fileName().size() <= 4 || !fi.fileName().endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return false;
    *dossier = fi.absolutePath();
    *cle = fi.fileName().chopped(4);
    return true;
}

// Another history file of that name, as Windows would see it (letter case
// ignored); the file being renamed itself does not count.
bool nomPris(const QString &dossier, const QString &cle, const QString &sauf)
{
    QStringList noms;
    PupilFolders::listFiles(dossier, QStringLiteral("*.txt"), &noms);
    const QString cherche = cle + QStringLiteral(".txt");
    for (const QString &n : std::as_const(noms)) {
        if (n.compare(cherche, Qt::CaseInsensitive) == 0 && n != sauf)
            return true;
    }
    return false;
}

// Renames a file. A change of capitals only goes straight to the file
// system: Qt refuses it where the disk ignores case, since the new name
// "exists" there already (as the old file itself).
#ifdef Q_OS_WIN
std::wstring natifLarge(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin).toStdWString();
}

// The name of the file as the folder holds it, its capitals included.
QString nomSurDisque(const QString &chemin)
{
    WIN32_FIND_DATAW trouve;
    const HANDLE recherche = ::FindFirstFileW(natifLarge(chemin).c_str(), &trouve);
    if (recherche == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(recherche);
    return QString::fromWCharArray(trouve.cFileName);
}

// A change of capitals only, by the system's own move (the names are wide:
// the ANSI code page lacks characters a name may hold). Some file systems
// take such a change for none and say yes without doing it: the name is then
// changed through a name of passage.
bool renommeCapitales(const QString &source, const QString &cible)
{
    if (!::MoveFileExW(natifLarge(source).c_str(), natifLarge(cible).c_str(), 0))
        return false;
    if (nomSurDisque(cible) == QFileInfo(cible).fileName())
        return true;
    const QString passage = cible + QStringLiteral(".renommage");
    return ::MoveFileExW(natifLarge(source).c_str(), natifLarge(passage).c_str(), 0)
           && ::MoveFileExW(natifLarge(passage).c_str(), natifLarge(cible).c_str(), 0);
}
#endif

bool renommeFichier(const QString &source, const QString &cible)
{
    if (source.compare(cible, Qt::CaseInsensitive) != 0)
        return QFile::rename(source, cible);
#ifdef Q_OS_WIN
    return renommeCapitales(source, cible);
#else
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) == 0;
#endif
}

// A history file, or the copy a save left beside it when the server deleted
// the file and then refused to put the copy in its place: the lock's holder
// puts it back (HistoryMerge::restoreCopies) before anything is done.
bool present(const QString &fichier)
{
    return QFileInfo(fichier).isFile() || !TextFile::copiesOf(fichier).isEmpty();
}

// True when `dossier` is the out-of-class folder of the school folder `ecole`.
bool dansHorsClasse(const QString &dossier, const QString &ecole)
{
    const QFileInfo fi(dossier);
    return fi.fileName().compare(PupilFolders::kHorsClasse, Qt::CaseInsensitive) == 0
        && PupilFolders::sameFile(fi.absolutePath(), ecole);
}

enum class Acte { Fait, Echec, Refuse };

// Does one act on a history file (rename it, move it away) under its lock,
// as the session recording reads and writes it: what failed saves left
// beside it is put right first, and the act is done only while the lock is
// still ours at that moment (read back from the server); a lock taken over
// meanwhile (this process stalled) means starting again, within attenteMs.
// Refuse: the lock could not be had (*erreur says why).
template<typename F>
Acte sousVerrou(const QString &fichier, int attenteMs, QString *erreur, F acte)
{
    QElapsedTimer depuis;
    depuis.start();
    for (;;) {
        SharedFileLock verrou(fichier);
        QString raison;
        if (!verrou.lock(&raison, int(std::max<qint64>(1, attenteMs - depuis.elapsed())))) {
            echec(erreur, raison);
            return Acte::Refuse;
        }
        const auto proprietaire = [&] { return verrou.stillOwned(); };
        if (HistoryMerge::restoreCopies(fichier, proprietaire, verrou.serverNow(), &raison) && verrou.stillOwned())
            return acte() ? Acte::Fait : Acte::Echec;
        if (verrou.stillOwned()) {
            echec(erreur, raison);
            return Acte::Refuse;
        }
        if (depuis.elapsed() >= attenteMs) {
            echec(erreur, QStringLiteral("Le fichier %1 est en cours d'enregistrement sur un autre poste. "
                                         "Réessayez dans un moment.").arg(natif(fichier)));
            return Acte::Refuse;
        }
    }
}

} // namespace

QStringList dossiersClasses(const QString &dossierEtablissement)
{
    QStringList dossiers;
    for (const QString &annee : PupilFolders::listSubfolders(dossierEtablissement, QStringLiteral("2*"))) {
        const QString a = Paths::join(dossierEtablissement, annee);
        for (const QString &classe : PupilFolders::listSubfolders(a))
            dossiers.append(Paths::join(a, classe));
    }
    return dossiers;
}

bool renomme(SystemServices &system, const QString &fichier1, const QString &nouveauNom, QString *erreur,
             int *liensRefaits, int attenteVerrouMs, const QDateTime &quand)
{
    if (liensRefaits)
        *liensRefaits = 0;
    QString dossier;
    QString ancien;
    if (!decoupe(fichier1, &dossier, &ancien))
        return echec(erreur, QStringLiteral("Choisissez d'abord le fichier à renommer (un fichier .txt d'élève)."));
    const QString source = Paths::join(dossier, ancien + QStringLiteral(".txt"));
    if (!present(source))
        return echec(erreur, QStringLiteral("Le fichier %1 n'existe pas.").arg(natif(source)));

    const QString nouveau = nouveauNom.trimmed();
    const qsizetype souligne = nouveau.indexOf(u'_');
    if (nouveau.isEmpty())
        return echec(erreur, QStringLiteral("Entrez le nouveau nom (sans l'extension)."));
    if (!Paths::isSafeComponent(nouveau) || !TextFile::fits1252(nouveau) || nouveau.contains(u','))
        return echec(erreur, QStringLiteral("Le nom \"%1\" ne peut pas servir de nom de fichier.").arg(nouveau));
    if (souligne <= 0 || souligne == nouveau.size() - 1)
        return echec(erreur, QStringLiteral("Le nouveau nom doit avoir la forme Nom_Prénom, par exemple Dupont_Jean."));
    if (nouveau == ancien)
        return echec(erreur, QStringLiteral("Le nouveau nom est celui du fichier."));
    if (nomPris(dossier, nouveau, ancien + QStringLiteral(".txt")))
        return echec(erreur, QStringLiteral("Un élève nommé %1 existe déjà dans ce dossier: rien n'a été changé. "
                                            "Pour réunir les deux fichiers, utilisez la fusion.")
                                 .arg(nouveau));

    const QString cible = Paths::join(dossier, nouveau + QStringLiteral(".txt"));
    // The session recording takes this lock for its read and write: once we
    // hold it, no session is half written into the old file.
    // The note first, under the lock every save takes: a session kept on a
    // workstation, or one being recorded, finds the pupil's new file.
    const QString depuis = PupilSuccession::moment(quand.isValid() ? quand : QDateTime::currentDateTime());
    const Acte acte = sousVerrou(source, attenteVerrouMs, erreur, [&] {
        if (!QFileInfo(source).isFile() || !PupilSuccession::note(source, cible, depuis))
            return false;
        if (renommeFichier(source, cible)) {
            // A copy cut by a save killed a moment ago stays until it is old
            // enough (it might be a stalled writer's): it follows the file,
            // whose next lock holder clears it.
            for (const QString &copie : TextFile::copiesOf(source))
                renommeFichier(copie, cible + copie.mid(source.size()));
            return true;
        }
        PupilSuccession::retire(source);
        return false;
    });
    if (acte == Acte::Refuse)
        return false;
    if (acte == Acte::Echec)
        return echec(erreur,
                     QStringLiteral("Le fichier %1 n'a pas pu être renommé: rien n'a été changé.").arg(natif(source)));
    // A change of capitals only: on the school's server (and on Windows) the
    // old and the new name are one file, so "the new one exists already"
    // says nothing there; each file is renamed in place instead.
    const bool capitalesSeules = nouveau.compare(ancien, Qt::CaseInsensitive) == 0;
    const QString ini = Paths::join(dossier, ancien + QStringLiteral(".ini"));
    const QString iniCible = Paths::join(dossier, nouveau + QStringLiteral(".ini"));
    if (QFileInfo::exists(ini) && (capitalesSeules || !QFileInfo::exists(iniCible)))
        renommeFichier(ini, iniCible);

    QStringList rates;
    for (const QString &classe : dossiersClasses(dossier)) {
        if (!ShellLink::isMember(classe, ancien))
            continue;
        const QString lien = PupilFolders::linkFile(classe, nouveau);
        if (capitalesSeules) {
            const QString actuel = Paths::join(classe, PupilFolders::existingName(classe, ancien + QStringLiteral(".lnk")));
            // The new target first, the name last: the server keeps a file's
            // old capitals when a save replaces it under new ones.
            if (!ShellLink::write(actuel, cible) || (actuel != lien && !renommeFichier(actuel, lien)))
                rates.append(natif(classe));
            else if (liensRefaits)
                ++*liensRefaits;
            continue;
        }
        // The new link first: a failure leaves the pupil in his class.
        if (!ShellLink::isMember(classe, nouveau) && !ShellLink::write(lien, cible)) {
            rates.append(natif(classe));
            continue;
        }
        PupilFolders::deleteToRecycleBin(system, PupilFolders::linkFile(classe, ancien));
        if (liensRefaits)
            ++*liensRefaits;
    }
    if (!rates.isEmpty())
        return echec(erreur, QStringLiteral("Le fichier a été renommé, mais le lien n'a pas pu être refait dans: %1")
                                 .arg(rates.join(QStringLiteral(", "))));
    return true;
}

bool fusionne(const QString &fichier1, const QString &fichier2, QString *erreur, const QDateTime &quand)
{
    QString d1, k1, d2, k2;
    if (!decoupe(fichier1, &d1, &k1) || !decoupe(fichier2, &d2, &k2))
        return echec(erreur, QStringLiteral("Choisissez les deux fichiers d'élèves (.txt) à réunir."));
    const QString f1 = Paths::join(d1, k1 + QStringLiteral(".txt"));
    const QString f2 = Paths::join(d2, k2 + QStringLiteral(".txt"));
    for (const QString &f : {f1, f2}) {
        if (!present(f))
            return echec(erreur, QStringLiteral("Le fichier %1 n'existe pas.").arg(natif(f)));
    }
    if (PupilFolders::sameFile(f1, f2))
        return echec(erreur, QStringLiteral("Les deux fichiers sont le même fichier."));
    // A pupil first registered without a class has "Hors classe/<clé>.txt";
    // registered later in a class he has "<clé>.txt" beside it: the school's
    // own out-of-class folder goes with its school folder.
    const bool horsClasse1 = dansHorsClasse(d1, d2);
    const bool horsClasse2 = dansHorsClasse(d2, d1);
    if (!horsClasse1 && !horsClasse2 && !PupilFolders::sameFile(d1, d2))
        return echec(erreur, QStringLiteral("Les deux fichiers doivent être dans le même dossier d'établissement."));

    // File 1 is joined into file 2, which is kept: sessions of file 1's pupil
    // kept on a workstation, or being recorded, go into file 2 from now on.
    // The note comes first, so that none lands in file 1 after the merge.
    if (!PupilSuccession::note(f1, f2, PupilSuccession::moment(quand.isValid() ? quand : QDateTime::currentDateTime()),
                               erreur))
        return false;
    if (!HistoryMerge::mergeFiles(f1, f2, erreur)) {
        PupilSuccession::retire(f1);
        return false;
    }
    // A class link names a history file of the school folder itself: a file
    // out of class is in no class (a link of its name is another pupil's)
    // and gets no link; the other file keeps its own.
    QStringList rates;
    for (const QString &classe : dossiersClasses(horsClasse1 ? d2 : d1)) {
        const bool a = !horsClasse1 && ShellLink::isMember(classe, k1);
        const bool b = !horsClasse2 && ShellLink::isMember(classe, k2);
        if (a && !b && !horsClasse2 && !ShellLink::write(PupilFolders::linkFile(classe, k2), f2))
            rates.append(natif(classe));
        if (b && !a && !horsClasse1 && !ShellLink::write(PupilFolders::linkFile(classe, k1), f1))
            rates.append(natif(classe));
    }
    if (!rates.isEmpty())
        return echec(erreur, QStringLiteral("Les fichiers ont été réunis, mais un lien n'a pas pu être créé dans: %1")
                                 .arg(rates.join(QStringLiteral(", "))));
    return true;
}

bool supprime(SystemServices &system, const QString &dossierProgramme, const QString &fichier, QString *erreur,
              QString *nomDansCorbeille)
{
    QString dossier, cle;
    if (!decoupe(fichier, &dossier, &cle))
        return echec(erreur, QStringLiteral("Choisissez d'abord le fichier à supprimer (un fichier .txt d'élève)."));
    const QString chemin = Paths::join(dossier, cle + QStringLiteral(".txt"));
    // One free name for the history and its settings, so that they stay together.
    const QString base = PupilFolders::freeRecycleBase(dossierProgramme, cle);
    QString raison;
    const Acte acte = sousVerrou(chemin, SharedFileLock::kWaitMs, erreur, [&] {
        if (!PupilFolders::moveToRecycleFolder(dossierProgramme, chemin, &raison, base + QStringLiteral(".txt")))
            return false;
        // A copy cut by a save killed a moment ago would stay beside a name
        // nobody locks again: it goes with the file.
        for (const QString &copie : TextFile::copiesOf(chemin))
            PupilFolders::moveToRecycleFolder(dossierProgramme, copie, nullptr,
                                              base + QStringLiteral(".txt") + copie.mid(chemin.size()));
        return true;
    });
    if (acte == Acte::Refuse)
        return false;
    if (acte == Acte::Echec)
        return echec(erreur, raison);
    if (nomDansCorbeille)
        *nomDansCorbeille = base + QStringLiteral(".txt");
    const QString ini = Paths::join(dossier, cle + QStringLiteral(".ini"));
    if (QFileInfo::exists(ini))
        PupilFolders::moveToRecycleFolder(dossierProgramme, ini, nullptr, base + QStringLiteral(".ini"));
    for (const QString &classe : dossiersClasses(dossier)) {
        if (ShellLink::isMember(classe, cle))
            PupilFolders::deleteToRecycleBin(system, PupilFolders::linkFile(classe, cle));
    }
    return true;
}

} // namespace PupilFileMaintenance
