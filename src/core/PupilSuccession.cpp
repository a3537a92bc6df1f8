/*
 * Keeps the ".renvoi" note beside a pupil's history and follows it from file to file. note appends
 * one "moment, tab, relative path" line and retire drops the last line, so a change that fails
 * right after note is undone by retire. changements reads the lines back as absolute targets, and
 * fichierActuel hops through them one note at a time. Moments are zero-padded 16-character texts,
 * so comparing them as strings orders them in time.
 */
#include "core/PupilSuccession.h"

#include "core/HistoryMerge.h"
#include "core/Paths.h"
#include "core/PupilFolders.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace PupilSuccession {
namespace {

const QString kExtension = QStringLiteral(".renvoi");
// A chain of renames longer than this is a loop someone made by hand.
constexpr int kEtapesMax = 64;

struct Changement
{
    QString depuis;
    QString cible;  // absolute
};

QList<Changement> changements(const QString &fichier)
{
    QList<Changement> liste;
    const QString note = cheminNote(fichier);
    if (note.isEmpty())
        return liste;
    QStringList lignes;
    if (!TextFile::loadLines(note, &lignes, nullptr))
        return liste;
    // Targets are stored relative to the note, so they are resolved against its folder and then
    // cleaned.
    const QDir dossier = QFileInfo(note).absoluteDir();
    for (const QString &ligne : std::as_const(lignes)) {
        const qsizetype tab = ligne.indexOf(u'\t');
        // "yyyyMMddhh:mm:ss" is 16 characters, so the tab must sit at index 16 and a path must
        // follow it; any other line is skipped and the rest of the note still counts.
        if (tab != 16 || ligne.size() <= tab + 1)
            continue;
        liste.append({ligne.left(tab), QDir::cleanPath(dossier.absoluteFilePath(ligne.mid(tab + 1)))});
    }
    return liste;
}

} // namespace

QString cheminNote(const QString &fichier)
{
    const QString chemin = Paths::fromStored(fichier);
    if (!chemin.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return {};
    return chemin.chopped(4) + kExtension;
}

QString moment(const QDateTime &quand)
{
    return quand.toString(QStringLiteral("yyyyMMddhh:mm:ss"));
}

QString debutDe(const QString &entete)
{
    if (!entete.startsWith(u'S'))
        return {};
    return HistoryMerge::headerKey(entete);
}

bool note(const QString &ancien, const QString &nouveau, const QString &depuis, QString *erreur)
{
    const QString chemin = cheminNote(ancien);
    // Asks for the same 16-character moment that changements accepts, so every line written here
    // can be read back.
    if (chemin.isEmpty() || depuis.size() != 16) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 n'est pas un fichier d'élève.").arg(QDir::toNativeSeparators(ancien));
        return false;
    }
    QStringList lignes;
    bool manquant = false;
    // A note that does not exist yet is no error: the first change creates it.
    if (!TextFile::loadLines(chemin, &lignes, erreur, &manquant) && !manquant)
        return false;
    const QString relatif = QFileInfo(chemin).absoluteDir().relativeFilePath(Paths::fromStored(nouveau));
    lignes.append(depuis + u'\t' + relatif);
    return TextFile::saveLines(chemin, lignes, erreur);
}

void retire(const QString &ancien)
{
    const QString chemin = cheminNote(ancien);
    QStringList lignes;
    if (chemin.isEmpty() || !TextFile::loadLines(chemin, &lignes, nullptr) || lignes.isEmpty())
        return;
    lignes.removeLast();
    // Taking back the only line deletes the note rather than leaving it empty.
    if (lignes.isEmpty())
        QFile::remove(chemin);
    else
        TextFile::saveLines(chemin, lignes);
}

QString fichierActuel(const QString &fichier, const QString &debut)
{
    QString actuel = QDir::cleanPath(Paths::fromStored(fichier));
    QString depuis = debut;
    // With a.txt noting 2006111409:00:00 to b.txt and 2006111412:00:00 to c.txt, a session started
    // at 2006111410:00:00 goes to c.txt; only changes in c's note after 12:00 can then move it on.
    for (int etape = 0; etape < kEtapesMax; ++etape) {
        // The first change after the moment the pupil was last known under
        // this name; later ones belong to whoever took the name after him.
        const Changement *suivant = nullptr;
        const QList<Changement> liste = changements(actuel);
        for (const Changement &c : liste) {
            // Keeps the smallest moment strictly after depuis. suivant points into liste, which
            // lives only for this pass, so its fields are copied out below.
            if (c.depuis > depuis && (!suivant || c.depuis < suivant->depuis))
                suivant = &c;
        }
        if (!suivant)
            return actuel;
        actuel = suivant->cible;
        depuis = suivant->depuis;
    }
    return actuel;
}

} // namespace PupilSuccession
