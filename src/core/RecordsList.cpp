/*
 * Keeps the records list, one line per record. The line holds a 3-digit score, then a 3-digit
 * speed, then "nom_prenom". The server copy is used whenever it exists, otherwise the local one.
 * lit sorts lines case-insensitively, and classement walks them backwards to rank them. met_a_jour
 * does its read, update and write under a SharedFileLock and saves only while it still owns that
 * lock. The decode functions turn the ranked lines into display text or names.
 */
#include "core/RecordsList.h"

#include "core/Evaluation.h"
#include "core/Paths.h"
#include "core/SessionState.h"
#include "core/SharedFileLock.h"
#include "core/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace RecordsList {
namespace {

bool estChiffres(QStringView texte)
{
    return !texte.isEmpty() && std::all_of(texte.begin(), texte.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
}

// The well-formed lines, best first.
QList<Record> classement(const QStringList &liste)
{
    QList<Record> records;
    // Walking from the end ranks the lines, because lit sorts the zero-padded prefix in ascending
    // order. "100008MARTIN_Leo" therefore comes before "095012DUPONT_Ana", and at equal score the
    // larger speed comes first. Malformed lines are dropped.
    for (qsizetype i = liste.size() - 1; i >= 0; --i) {
        Record r;
        if (decode_ligne(liste.at(i), &r))
            records.append(r);
    }
    return records;
}

int nombreChiffres(qsizetype n)
{
    // Digits of n, used as the width of the rank column: 9 gives 1, 12 gives 2, and 0 gives 1.
    int w = 1;
    while (n >= 10) {
        n /= 10;
        ++w;
    }
    return w;
}

} // namespace

QString cheminServeur(const SessionState &state)
{
    // Without a share path the server folder would be built from the root of
    // the local disk: there is no server copy then.
    if (state.chemin_serveur.trimmed().isEmpty() || state.dossier_stats_serveur.isEmpty())
        return {};
    return Paths::join(state.dossier_stats_serveur, QString::fromLatin1(kNomFichier));
}

QString cheminLocal(const SessionState &state)
{
    return Paths::join(state.dossier_stats_local, QString::fromLatin1(kNomFichier));
}

QString cheminActif(const SessionState &state)
{
    const QString serveur = cheminServeur(state);
    // A server path whose file does not exist yet falls back to the local copy.
    if (!serveur.isEmpty() && QFileInfo::exists(serveur))
        return serveur;
    return cheminLocal(state);
}

void trie(QStringList &liste)
{
    // A stable sort keeps lines that differ only in case in their stored order.
    std::stable_sort(liste.begin(), liste.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

bool lit(const QString &chemin, QStringList *liste, QString *error)
{
    liste->clear();
    if (!TextFile::loadLines(chemin, liste, error)) {
        // On failure the caller gets an empty list, never a partial one.
        liste->clear();
        return false;
    }
    liste->removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    trie(*liste);
    return true;
}

QStringList charge(const SessionState &state)
{
    QStringList liste;
    // A read failure is ignored here and yields an empty list.
    lit(cheminActif(state), &liste);
    return liste;
}

bool enregistre(const SessionState &state, const QStringList &liste, QString *error)
{
    return TextFile::saveLines(cheminActif(state), liste, error);
}

bool met_a_jour(const SessionState &state, int score, int vitesse, const QString &nom,
                const QString &prenom, QStringList *liste, int *rang, QString *error)
{
    const QString chemin = cheminActif(state);
    SharedFileLock verrou(chemin);
    if (!verrou.lock(error))
        return false;
    QStringList lignes;
    QString erreurLecture;
    // A missing file is the first record; an unreadable one must not be replaced.
    if (!lit(chemin, &lignes, &erreurLecture) && QFileInfo::exists(chemin)) {
        if (error)
            *error = erreurLecture;
        return false;
    }
    Evaluation::maj_records(lignes, score, vitesse, nom, prenom);
    // Only while the lock is still ours (this process may have stalled past
    // the take-over time): another workstation's record would be lost.
    TextFile::ReplaceOptions options;
    options.stillOwner = [&] { return verrou.stillOwned(); };
    if (!TextFile::saveLines(chemin, lignes, error, options))
        return false;
    if (liste)
        *liste = lignes;
    if (rang) {
        // The rank as the display counts it: lines that cannot be ranked are
        // not shown, so they do not count either.
        const QList<Record> records = classement(lignes);
        *rang = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record &r = records.at(i);
            if (r.score == score && r.vitesse == vitesse && r.nom == nom && r.prenom == prenom) {
                *rang = int(i) + 1;
                break;
            }
        }
    }
    return true;
}

bool decode_ligne(const QString &ligne, Record *record)
{
    // Six digits plus at least one character of name.
    if (ligne.size() < 7)
        return false;
    const QStringView vue(ligne);
    if (!estChiffres(vue.mid(0, 3)) || !estChiffres(vue.mid(3, 3)))
        return false;
    // For "100008MARTIN_Leo": score 100, speed 8, nom MARTIN and prenom Leo. The split is at the
    // first underscore, and with no underscore prenom is empty.
    record->score = vue.mid(0, 3).toInt();
    record->vitesse = vue.mid(3, 3).toInt();
    const QString cle = ligne.mid(6);
    const qsizetype souligne = cle.indexOf(u'_');
    if (souligne < 0) {
        record->nom = cle;
        record->prenom.clear();
    } else {
        record->nom = cle.left(souligne);
        record->prenom = cle.mid(souligne + 1);
    }
    return true;
}

QStringList decode_liste_records(const QStringList &liste)
{
    const QList<Record> records = classement(liste);
    if (records.isEmpty())
        return {QStringLiteral("Aucun record.")};

    const int w = nombreChiffres(records.size());
    QStringList lignes;
    lignes << QString(28, u' ') + QStringLiteral("score (vitesse)") << QStringLiteral("  ");
    int rang = 0;
    for (const Record &r : records) {
        const QString rangTexte = QString::number(++rang);
        const QString score = QStringLiteral("%1").arg(r.score, 3);
        const QString vitesse = QStringLiteral("%1").arg(r.vitesse, 2);
        const qsizetype n = r.nom.size() + r.prenom.size();
        QString ligne = rangTexte + QStringLiteral(". ") + r.nom + u' ' + r.prenom;
        // Dots pad each row to w + 26 characters before the score, so the scores line up. With 12
        // records w is 2, so rank "1" with a 10-character name gets 14 dots and rank "10" gets 13.
        // Names of 25 characters or more get one space instead, and qMax stops a negative count.
        if (n >= 25)
            ligne += u' ';
        else
            ligne += QString(qMax<qsizetype>(0, w + 23 - rangTexte.size() - n), u'.');
        ligne += score + QStringLiteral("% ") + QStringLiteral(" (") + vitesse + u')';
        lignes.append(ligne);
    }
    return lignes;
}

QStringList trois_premiers(const QStringList &liste)
{
    QStringList noms;
    const QList<Record> records = classement(liste);
    // Fewer than three names when fewer lines decode. A pupil with no prenom ends with a space.
    for (qsizetype i = 0; i < records.size() && i < 3; ++i)
        noms.append(records.at(i).nom + u' ' + records.at(i).prenom);
    return noms;
}

} // namespace RecordsList
