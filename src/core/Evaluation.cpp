/*
 * Scores a pupil's multiplication-table answers from a records string of 12-character groups: "P"
 * followed by eleven digits, which are the two two-digit factors, the time in tenths of a second
 * (three digits) and the answer (four digits). There are two readers. analyse_enregistrements
 * builds sorted text entries for the per-product scores, the product ranking and the grid
 * description. reponses decodes the groups straight into integers for the table scores and the
 * speed. Both keep only the latest answer to each product and score each answer from 100 down to 1
 * using the same time tiers. Rankings, level words and record lines are then built as strings that
 * sort on a zero-padded score.
 */
#include "core/Evaluation.h"

#include "core/Catalogue.h"
#include "core/ThreadCache.h"

#include <QSet>
#include <QVarLengthArray>

#include <bitset>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Evaluation {

namespace {

// One group is "P" followed by the eleven digits of an entry.
constexpr int kLongueurEnregistrement = 12;
constexpr int kLongueurEntree = 11;
// "\tTEST de HH:MM:SS à HH:MM:SS " comes before the records of a test line.
constexpr int kLongueurEnteteTest = 29;

// An empty view has no non-digit, so it counts as digits.
bool chiffres(QStringView texte)
{
    for (const QChar c : texte) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool entreeValide(const QString &entree)
{
    // Only the first eleven characters are checked; anything after them is accepted and ignored.
    return entree.size() >= kLongueurEntree && chiffres(QStringView(entree).left(kLongueurEntree));
}

QString score3(int score)
{
    // Scores are padded to three characters so that the rankings can sort them as text.
    return Catalogue::complete_zeros(score, 3);
}

// Score of every parsed entry by code, for the rankings.
QHash<QString, int> scoresParCode(const QString &enregistrements, int tempsAcceptable)
{
    QHash<QString, int> scores;
    // The first four digits of an entry are its product code, and analyse_enregistrements already
    // keeps one entry per code.
    for (const QString &entree : analyse_enregistrements(enregistrements))
        scores.insert(entree.left(4), score_produit(entree, tempsAcceptable));
    return scores;
}

QString nomRecord(const QString &ligne)
{
    // A record line is a three-digit score, then a three-digit speed, then "NOM_Prenom", so the
    // name part starts at position 6.
    return ligne.mid(6);
}

// One answer read from the records, without text copies: the scoring of a
// whole school's tests goes through here.
struct Reponse
{
    int code = 0;        // first factor × 100 + second factor
    int dixiemes = 0;
    int reponse = 0;
    // For example, code 708 is 7 × 8, so an answer of 56 is right.
    bool juste() const { return reponse == (code / 100) * (code % 100); }
};
using Reponses = QVarLengthArray<Reponse, 200>;

// The records as analyse_enregistrements reads them: damaged groups passed
// over, a later answer to a product replacing an earlier one. The scores
// and counts below only add up, so the answers are left in no particular
// order (no sort, which matters over a whole school's tests).
Reponses reponses(QStringView enregistrements)
{
    Reponses r;
    // One bit for each four-digit code from 0000 to 9999.
    std::bitset<10000> vus;
    const qsizetype n = enregistrements.size() / kLongueurEnregistrement;
    const char16_t *const texte = enregistrements.utf16();
    // Walking from the last whole group backwards means the first answer met for a code is its
    // latest one, and earlier answers to it are skipped. The integer division above leaves out a
    // truncated tail.
    for (qsizetype k = n - 1; k >= 0; --k) {
        // "P" and eleven digits, read straight from the characters.
        const char16_t *const groupe = texte + k * kLongueurEnregistrement;
        if (groupe[0] != u'P')
            continue;
        int v[kLongueurEntree];
        bool entiere = true;
        for (int c = 0; c < kLongueurEntree && entiere; ++c) {
            // Subtracting '0' and checking 0..9 rejects any character that is not a digit.
            v[c] = int(groupe[c + 1]) - '0';
            entiere = v[c] >= 0 && v[c] <= 9;
        }
        if (!entiere)
            continue;
        const int code = ((v[0] * 10 + v[1]) * 10 + v[2]) * 10 + v[3];
        if (vus.test(size_t(code)))
            continue;
        vus.set(size_t(code));
        // For example, "P07081230056" gives code 708, 123 tenths and answer 56.
        r.append({code, (v[4] * 10 + v[5]) * 10 + v[6], ((v[7] * 10 + v[8]) * 10 + v[9]) * 10 + v[10]});
    }
    return r;
}

// With tempsAcceptable 3, an answer in 30 tenths or less scores 100, in 45 scores 50, and in 200
// (past 6 × 30) scores 1. A wrong answer scores 0 whatever its time.
int scoreReponse(const Reponse &r, int tempsAcceptable)
{
    if (!r.juste())
        return 0;
    static const int kPaliers[] = {100, 50, 25, 12, 6, 3};
    for (int k = 0; k < 6; ++k) {
        if (r.dixiemes <= 10 * (k + 1) * tempsAcceptable)
            return kPaliers[k];
    }
    return 1;
}

// The product codes of a list of table keys; the last list asked for is
// kept, since a pass over many tests asks for the same one each time.
struct Produits
{
    std::bitset<10000> codes;
    int nombre = 0;
};
struct DerniersProduits
{
    QString cles;
    Produits produits;
    bool fait = false;
};
const Produits &produitsDe(const QString &cles)
{
    DerniersProduits &c = parThread<DerniersProduits>();
    // The products are listed again only when the keys differ from the last call on this thread.
    if (!c.fait || cles != c.cles) {
        c.produits = Produits();
        for (const QString &code : Catalogue::liste_produits_tables(cles)) {
            c.produits.codes.set(size_t(code.toInt()));
            ++c.produits.nombre;
        }
        c.cles = cles;
        c.fait = true;
    }
    return c.produits;
}

} // namespace

// Returns one eleven-digit entry per product code. A later answer takes the slot of the earlier
// one, and the final text sort orders the entries by code, since codes are unique.
QStringList analyse_enregistrements(const QString &enregistrements)
{
    QStringList entrees;
    QHash<QString, qsizetype> position;
    // Records come from files another machine wrote: a damaged group is
    // passed over, a truncated tail ignored.
    for (qsizetype i = 0; i + kLongueurEnregistrement <= enregistrements.size(); i += kLongueurEnregistrement) {
        const QStringView groupe = QStringView(enregistrements).mid(i, kLongueurEnregistrement);
        if (groupe[0] != QLatin1Char('P') || !chiffres(groupe.mid(1)))
            continue;
        const QString entree = groupe.mid(1).toString();
        const QString code = entree.left(4);
        const auto trouve = position.constFind(code);
        if (trouve != position.constEnd()) {
            entrees[*trouve] = entree;
        } else {
            position.insert(code, entrees.size());
            entrees << entree;
        }
    }
    entrees.sort();
    return entrees;
}

// For example, "07081230056" is right because 7 × 8 = 56.
bool reponse_juste(const QString &entree)
{
    if (!entreeValide(entree))
        return false;
    const int a = entree.left(2).toInt();
    const int b = entree.mid(2, 2).toInt();
    return entree.mid(7, 4).toInt() == a * b;
}

int temps_dixiemes(const QString &entree)
{
    if (!entreeValide(entree))
        return 0;
    return entree.mid(4, 3).toInt();
}

int score_produit(const QString &entree, int tempsAcceptable)
{
    if (!reponse_juste(entree))
        return 0;
    const int t = temps_dixiemes(entree);
    static const int kPaliers[] = {100, 50, 25, 12, 6, 3};
    for (int k = 0; k < 6; ++k) {
        // Computed in qint64 so that a large tempsAcceptable cannot overflow the product.
        if (t <= qint64(10) * (k + 1) * tempsAcceptable)
            return kPaliers[k];
    }
    return 1;
}

int vitesse_produit(const QString &entree)
{
    if (!reponse_juste(entree))
        return 0;
    // Gives answers per minute as 600 tenths divided by the time; 25 tenths gives 24. A zero time
    // is counted as one tenth, which gives 600.
    return 600 / std::max(temps_dixiemes(entree), 1);
}

int score_global(const QString &enregistrements, int tempsAcceptable)
{
    const QStringList entrees = analyse_enregistrements(enregistrements);
    // Nothing answered (or nothing readable): nothing known, rather than a
    // division by zero.
    if (entrees.isEmpty())
        return 0;
    int somme = 0;
    for (const QString &entree : entrees)
        somme += score_produit(entree, tempsAcceptable);
    // Integer division truncates the average: scores of 100, 50 and 25 give 175 / 3 = 58.
    return somme / int(entrees.size());
}

namespace {

// The sum is divided by every product of the tables, so an unanswered product counts as 0. For
// example, 10 products with 5 answered at 100 give 50. The result is -1 when the tables have no
// products or none of them was answered.
int scoreDe(const Reponses &lues, const QString &cles, int tempsAcceptable)
{
    const Produits &produits = produitsDe(cles);
    if (produits.nombre == 0)
        return -1;
    int somme = 0;
    bool trouve = false;
    for (const Reponse &r : lues) {
        if (produits.codes.test(size_t(r.code))) {
            trouve = true;
            somme += scoreReponse(r, tempsAcceptable);
        }
    }
    if (!trouve)
        return -1;
    return somme / produits.nombre;
}

// Counts right answers per minute over the time of all answers, wrong ones included. It returns -1
// when the total time is zero, which covers an empty list.
int vitesseDe(const Reponses &lues)
{
    qint64 justes = 0;
    qint64 dixiemes = 0;
    for (const Reponse &r : lues) {
        if (r.juste())
            ++justes;
        dixiemes += r.dixiemes;
    }
    if (dixiemes == 0)
        return -1;
    // 60 × R / (tenths / 10), rounded half to even, in exact integers.
    const qint64 numerateur = 600 * justes;
    qint64 quotient = numerateur / dixiemes;
    const qint64 reste2 = 2 * (numerateur % dixiemes);
    // For example, 5 right answers in 400 tenths: 3000 / 400 is 7 with remainder 200, and since
    // twice the remainder equals the divisor and 7 is odd, the result is 8.
    if (reste2 > dixiemes || (reste2 == dixiemes && quotient % 2 == 1))
        ++quotient;
    return int(quotient);
}

QStringView sansEntete(const QString &enregistrements)
{
    QStringView texte = enregistrements;
    // A second character 'T' marks a test header, which is skipped. Text shorter than the header
    // becomes empty.
    if (texte.size() > 1 && texte[1] == QLatin1Char('T'))
        texte = texte.mid(qMin<qsizetype>(kLongueurEnteteTest, texte.size()));
    return texte;
}

} // namespace

int score_tables(const QString &enregistrements, const QString &cles, int tempsAcceptable)
{
    // The records are read as given, without removing a header, unlike the two functions below.
    return scoreDe(reponses(enregistrements), cles, tempsAcceptable);
}

int vitesse_reponses(const QString &enregistrements)
{
    return vitesseDe(reponses(sansEntete(enregistrements)));
}

ScoreVitesse score_et_vitesse(const QString &enregistrements, const QString &cles, int tempsAcceptable)
{
    // One decoding serves both the score and the speed.
    const Reponses lues = reponses(sansEntete(enregistrements));
    return {scoreDe(lues, cles, tempsAcceptable), vitesseDe(lues)};
}

bool test_couvre_tables(const QString &enregistrements, const QString &cles)
{
    std::bitset<10000> lus;
    for (const Reponse &r : reponses(enregistrements))
        lus.set(size_t(r.code));
    const Produits &produits = produitsDe(cles);
    // True when every product of the tables was answered at least once, right or wrong. Tables
    // with no products give true.
    return (produits.codes & ~lus).none();
}

QStringList classement_tables(const QString &enregistrements, const QStringList &produitsEtudies, int tempsAcceptable)
{
    QStringList cles;
    for (const QString &code : produitsEtudies) {
        const QString cle = Catalogue::cle_table_produit(code);
        // Table keys are kept in the order of first appearance, without repeats.
        if (!cle.isEmpty() && !cles.contains(cle))
            cles << cle;
    }
    QList<std::pair<QString, QString>> scores;
    for (const QString &cle : std::as_const(cles))
        scores.append({score3(score_tables(enregistrements, cle, tempsAcceptable)), cle});
    // Stable: equal scores (and -1 with 0, both "000") keep their first occurrence order.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    QStringList classement;
    for (const auto &[score, cle] : std::as_const(scores))
        classement << cle + QLatin1Char('=') + score;
    return classement;
}

QStringList classement_produits(const QString &enregistrements, const QStringList &produitsEtudies, int tempsAcceptable)
{
    const QHash<QString, int> scores = scoresParCode(enregistrements, tempsAcceptable);
    QStringList cles;
    for (const QString &code : produitsEtudies)
        cles << score3(scores.value(code, -1)) + code;
    cles.sort();
    QStringList classement;
    for (const QString &cle : std::as_const(cles))
        classement << cle.mid(3) + QLatin1Char('=') + cle.left(3);
    return classement;
}

MalBien listes_mal_bien(const QString &enregistrements, int tempsAcceptable)
{
    MalBien listes;
    // Tables with no readable answers (score -1) are skipped. Scores up to 84 go to mal, with
    // one-digit scores padded to two digits so they sort properly. Scores from 85 to 99 go to
    // bien, and 100 is written "aa", which sorts after every digit.
    for (int t = 2; t <= 9; ++t) {
        const int s = score_tables(enregistrements, Catalogue::cle_table(t), tempsAcceptable);
        const QString numero = QString::number(t);
        if (s < 0)
            continue;
        if (s <= 9)
            listes.mal << QLatin1Char('0') + QString::number(s) + QLatin1Char('=') + numero;
        else if (s <= 84)
            listes.mal << QString::number(s) + QLatin1Char('=') + numero;
        else if (s <= 99)
            listes.bien << QString::number(s) + QLatin1Char('=') + numero;
        else
            listes.bien << QStringLiteral("aa=") + numero;
    }
    listes.mal.sort();
    listes.bien.sort();
    return listes;
}

int tranche_niveau(int score)
{
    constexpr int seuils[kNombreNiveaux - 1] = {50, 70, 85, 95, 100};
    // upper_bound gives the band: 49 gives 0, 50 gives 1, 84 gives 2, 85 gives 3, 99 gives 4, and
    // 100 gives 5. Any score above 100 also gives 5 and any negative score gives 0.
    return int(std::upper_bound(std::begin(seuils), std::end(seuils), score) - std::begin(seuils));
}

QString mot_niveau(int score)
{
    static const QString mots[kNombreNiveaux] = {QStringLiteral("très faible"), QStringLiteral("faible"),
                                                 QStringLiteral("passable"),    QStringLiteral("bien"),
                                                 QStringLiteral("très bien"),   QStringLiteral("parfait")};
    return mots[tranche_niveau(score)];
}

QString description_grille(const QString &enregistrements, int tempsAcceptable)
{
    QStringList fausses;
    for (const QString &entree : analyse_enregistrements(enregistrements)) {
        // Product names of wrong entries only, in code order.
        if (!reponse_juste(entree))
            fausses << Catalogue::ecrit_produit(entree.left(4));
    }
    const QString score = QString::number(score_global(enregistrements, tempsAcceptable)) + QStringLiteral(" %");
    if (fausses.isEmpty())
        return score + QStringLiteral(", aucune réponse fausse ou absente");
    return score + QStringLiteral(", réponses fausses ou absentes : ") + fausses.join(QStringLiteral(", "));
}

QString description_barre(const QString &jour, const QString &score)
{
    bool nombre = false;
    const int valeur = score.toInt(&nombre);
    // A non-numeric or out-of-range score is shown as it is, without a level word.
    if (!nombre || valeur < 0 || valeur > 100)
        return jour + QStringLiteral(" : ") + score;
    return jour + QStringLiteral(" : ") + score + QStringLiteral(" %, ") + mot_niveau(valeur);
}

QString entree_record(int score, int vitesse, const QString &nom, const QString &prenom)
{
    // The record line format that nomRecord reads back.
    return Catalogue::complete_zeros(score, 3) + Catalogue::complete_zeros(vitesse, 3) + nom + QLatin1Char('_')
           + prenom;
}

int maj_records(QStringList &liste, int score, int vitesse, const QString &nom, const QString &prenom)
{
    const QString cle = nom + QLatin1Char('_') + prenom;
    const QString entree = entree_record(score, vitesse, nom, prenom);
    // The pupil's line is the one whose name part is exactly his: a mere
    // substring test would let "DUPONT_Jean" overwrite "DUPONT_Jeanne".
    QList<std::pair<QString, bool>> lignes;
    bool remplace = false;
    for (const QString &ligne : std::as_const(liste)) {
        // Only the first matching line is replaced. If none matches, the pupil's line is appended.
        if (!remplace && nomRecord(ligne) == cle) {
            lignes.append({entree, true});
            remplace = true;
        } else {
            lignes.append({ligne, false});
        }
    }
    if (!remplace)
        lignes.append({entree, true});
    // The whole line is compared, so the leading score, then the speed, decide the order, ignoring
    // case. Equal lines keep their order.
    std::stable_sort(lignes.begin(), lignes.end(), [](const auto &x, const auto &y) {
        return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
    });
    liste.clear();
    qsizetype index = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        liste << lignes[i].first;
        if (lignes[i].second)
            index = i;
    }
    // The display ranks from the last line (the best) upwards.
    return int(lignes.size() - index);
}

} // namespace Evaluation
