#include "core/PupilSession.h"

#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/HistoryLines.h"
#include "core/HistoryMerge.h"
#include "core/KeptSessions.h"
#include "core/IniFile.h"
#include "core/ItemSelection.h"
#include "core/Paths.h"
#include "core/PersonalConfig.h"
#include "core/PupilFolders.h"
#include "core/PupilHistory.h"
#include "core/PupilKey.h"
#include "core/PupilSuccession.h"
#include "core/SharedFileLock.h"
#include "core/ShellLink.h"
#include "core/SystemServices.h"
#include "core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace PupilSession {
namespace {

QDateTime maintenant(const Environment &env)
{
    return env.clock ? env.clock->now() : QDateTime::currentDateTime();
}

// How long a save may take, from the pupil's click to "saved" or "kept on
// this workstation": every wait of it comes out of this one.
constexpr int kDelaiEnregistrementMs = 9500;
// Kept back from the server's share of it for the save on this workstation.
constexpr int kReserveLocaleMs = 1500;
// What a save on this workstation may still wait once the workstation was
// stopped past the save's deadline.
constexpr int kAttenteApresArretMs = 1500;

int resteMs(const QElapsedTimer &depuis, qint64 delaiMs)
{
    return int(std::max<qint64>(0, delaiMs - depuis.elapsed()));
}

// Where a session that started at `debut` goes (PupilSuccession); a null
// `debut` keeps it where it is (this workstation's own folder).
QString destination(const QString &origine, const QString &debut)
{
    return debut.isNull() ? origine : QDir::cleanPath(PupilSuccession::fichierActuel(origine, debut));
}

// One read-modify-write under the file's lock. *perdu: the lock was taken
// over meanwhile (this process stalled past the stale time) and nothing was
// replaced since. *ailleurs: the teacher renamed or joined the pupil's file
// (origine) while the lock was awaited; the session goes there instead.
bool enregistre_sous_verrou(const QString &origine, const QString &debut, const QString &fichier,
                            const QStringList &seance, QStringList *historique, QString *raison, bool *occupe,
                            int attenteMs, bool *perdu, QString *ailleurs)
{
    *perdu = false;
    ailleurs->clear();
    QElapsedTimer depuis;
    depuis.start();
    SharedFileLock verrou(fichier);
    if (!verrou.lock(raison, attenteMs)) {
        if (occupe)
            *occupe = verrou.wasBusy();
        return false;
    }
    // The teacher's note is written under this lock: read now, it is the last word.
    const QString actuel = destination(origine, debut);
    if (actuel != QDir::cleanPath(fichier)) {
        *ailleurs = actuel;
        return false;
    }
    const auto proprietaire = [&] { return verrou.stillOwned(); };
    // What a save killed or refused before left beside the file: put back
    // when the file is missing, removed when it is there.
    if (!HistoryMerge::restoreCopies(fichier, proprietaire, verrou.serverNow(), raison)) {
        *perdu = !verrou.stillOwned();
        return false;
    }

    // What is on disk now, not what was read at the start of the session:
    // another workstation or the teacher may have added to it since.
    *raison = PupilHistory::refus_taille(fichier);
    if (!raison->isEmpty())
        return false;
    // Whether the file is there is the server's answer to opening it: a
    // client's cached "it exists" outlives a rename made on another machine.
    QStringList surDisque;
    bool manquant = false;
    const bool existe = TextFile::loadLines(fichier, &surDisque, raison, &manquant);
    if (!existe && !manquant)
        return false;
    raison->clear();
    const QStringList ajout = PupilHistory::lignes_a_ajouter(surDisque, seance);
    TextFile::ReplaceOptions options;
    options.stillOwner = proprietaire;
    options.ownerLost = perdu;
    // A replace the server refuses is tried again only within the wait.
    options.retryMs = std::min(options.retryMs, resteMs(depuis, attenteMs));
    // A pupil without activity still gets his file, so that he is known.
    if ((!ajout.isEmpty() || !existe) && !TextFile::saveLines(fichier, surDisque + ajout, raison, options))
        return false;
    *historique = surDisque + ajout;
    return true;
}

// Adds the session to the file as it is on disk now, under its lock; the
// lines of the file as saved go to *historique. With dossierRequis, a folder
// that is gone (a share that was unmounted) is not made again. A lock lost
// on the way starts the save again from a fresh read, within attenteMs. With
// a `debut` (the session's start), the session goes into the file the pupil
// has now, should the teacher have renamed him or joined his file into
// another since it started; that file goes to *final.
bool enregistre_dans(const QString &origine, const QStringList &seance, bool dossierRequis, QStringList *historique,
                     QString *raison, int attenteMs, bool *occupe = nullptr, const QString &debut = QString(),
                     QString *final = nullptr)
{
    QString fichier = destination(QDir::cleanPath(origine), debut);
    const QString dossier = QFileInfo(fichier).absolutePath();
    if (dossierRequis && !QFileInfo(dossier).isDir()) {
        *raison = QStringLiteral("Le dossier %1 n'est pas accessible.").arg(QDir::toNativeSeparators(dossier));
        return false;
    }
    QElapsedTimer depuis;
    depuis.start();
    for (;;) {
        bool perdu = false;
        QString ailleurs;
        if (enregistre_sous_verrou(QDir::cleanPath(origine), debut, fichier, seance, historique, raison, occupe,
                                   std::max(1, resteMs(depuis, attenteMs)), &perdu, &ailleurs)) {
            if (final)
                *final = fichier;
            return true;
        }
        if (!ailleurs.isEmpty() && resteMs(depuis, attenteMs) > 0) {
            fichier = ailleurs;
            continue;
        }
        if (!perdu || resteMs(depuis, attenteMs) <= 0)
            return false;
    }
}

// The same place under this workstation's own pupils folder, for a file of
// the server's pupils folder; empty when the file is not on a server. The
// next start hands what is there to the server.
QString place_locale(const SessionState &state, const Environment &env, const QString &chemin)
{
    if (!state.mode_ecole || state.dossier_eleves.isEmpty() || state.dossier_eleves_monoposte.isEmpty())
        return {};
    const QString programme = env.programFolder.isEmpty() ? state.dossier_programme : env.programFolder;
    const QString racineLocale = Paths::absoluteFrom(programme, state.dossier_eleves_monoposte);
    const QString racineServeur = Paths::fromStored(state.dossier_eleves);
    if (QFileInfo(racineLocale).absoluteFilePath() == QFileInfo(racineServeur).absoluteFilePath())
        return {};
    const QString relatif = QDir(racineServeur).relativeFilePath(Paths::fromStored(chemin));
    if (relatif.isEmpty() || relatif.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(relatif))
        return {};
    return Paths::join(racineLocale, relatif);
}

// What a save on the server came to.
struct EssaiServeur
{
    bool enregistre = false;
    bool occupe = false;
    // The pupil's file it went into (another than his own when the teacher
    // renamed him meanwhile).
    QString fichier;
    QStringList historique;
    QString raison;
};

// The school folders, the workstation's and the server's, whose kept files
// go to the server with a save that reaches it; empty when there are none.
struct Ecoles
{
    QString locale;
    QString serveur;
};

// The save on the server, then, when it reached the server, the hand-over
// of every session an earlier save had to keep on this workstation, whoever
// its pupil (KeptSessions), within what is left of limiteMs: rather than
// waiting for that pupil's next save here or the next start. The merge drops
// what the server already holds, so a session handed over twice (a crash
// between the merge and the removal) is still there once. Works on its own
// copies only, so that it can run on a thread of its own.
EssaiServeur essai_serveur(const QString &fichier, const QStringList &seance, const QString &debut,
                           const Ecoles &ecoles, int attenteMs, const QElapsedTimer &depuis, int limiteMs,
                           const std::function<void(const EssaiServeur &)> &surLeServeur = {})
{
    EssaiServeur r;
    r.enregistre = enregistre_dans(fichier, seance, !ecoles.locale.isEmpty(), &r.historique, &r.raison, attenteMs,
                                   &r.occupe, debut, &r.fichier);
    if (r.enregistre && surLeServeur)
        surLeServeur(r);
    const int reste = resteMs(depuis, limiteMs);
    if (!r.enregistre || ecoles.locale.isEmpty() || reste <= 0)
        return r;
    // What is left, or fails, goes at a later save, or by the next start's clean-up.
    KeptSessions::Options options;
    options.delaiMs = reste;
    const KeptSessions::Bilan bilan = KeptSessions::transmetTout(ecoles.locale, ecoles.serveur, options);
    if (bilan.fichiers > 0)
        r.historique = TextFile::loadLines(r.fichier);
    return r;
}

// The same on a thread of its own, waited for at most attenteMs (and a
// little for the hand-over): a server that stops answering blocks a file
// operation far longer than a save may take. Past that, the save goes on
// without it (the session is kept on this workstation); the thread finishes
// alone, on its own copies, and should it still write the session to the
// server, the hand-over later finds it there and adds it only once.
EssaiServeur essai_serveur_dans_le_delai(const QString &fichier, const QStringList &seance, const QString &debut,
                                         const Ecoles &ecoles, int attenteMs)
{
    auto promesse = std::make_shared<std::promise<EssaiServeur>>();
    std::future<EssaiServeur> resultat = promesse->get_future();
    // The session's own save, told as soon as it is on the server: should
    // the hand-over that follows outlast the wait (the server slows down, or
    // this workstation was stopped in the middle of it), the session is
    // saved all the same, and the hand-over goes on alone or at a later save.
    auto surLeServeur = std::make_shared<std::promise<EssaiServeur>>();
    std::future<EssaiServeur> sauvegarde = surLeServeur->get_future();
    const int delai = std::max(attenteMs + 300, kDelaiEnregistrementMs - kReserveLocaleMs / 2);
    std::thread([promesse, surLeServeur, fichier, seance, debut, ecoles, attenteMs, delai] {
        QElapsedTimer depuis;
        depuis.start();
        // The hand-over stops in time for its result to be waited for.
        promesse->set_value(essai_serveur(fichier, seance, debut, ecoles, attenteMs, depuis, delai - 200,
                                          [&surLeServeur](const EssaiServeur &r) { surLeServeur->set_value(r); }));
    }).detach();
    if (resultat.wait_for(std::chrono::milliseconds(delai)) == std::future_status::ready)
        return resultat.get();
    if (sauvegarde.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
        return sauvegarde.get();
    EssaiServeur r;
    r.raison = QStringLiteral("Le dossier %1 ne répond pas.")
                   .arg(QDir::toNativeSeparators(QFileInfo(fichier).absolutePath()));
    return r;
}

// The school folder on the server that holds the pupil's file, and the same
// place on this workstation; empty when the file is not on a server.
Ecoles ecoles_de(const SessionState &state, const Environment &env, const QString &fichier)
{
    QString serveur = QFileInfo(fichier).absolutePath();
    if (QFileInfo(serveur).fileName().compare(PupilFolders::kHorsClasse, Qt::CaseInsensitive) == 0)
        serveur = QFileInfo(serveur).absolutePath();
    const QString locale = place_locale(state, env, serveur);
    if (locale.isEmpty())
        return {};
    return {locale, serveur};
}

// The start of the session, as its header gives it (a session recorded
// before has its header in front already).
QString debut_de(const SessionState &state, const QStringList &seance)
{
    if (!seance.isEmpty()) {
        const QString debut = PupilSuccession::debutDe(seance.first());
        if (!debut.isEmpty())
            return debut;
    }
    const QString entete = HistoryLines::entete_seance(state.jour_semaine, state.date_du_jour,
                                                       state.heure_debut_seance, state.heure_debut_seance, QString());
    // A state without a date (it never came from an identification) goes
    // where any earlier session of that name goes.
    const QString debut = PupilSuccession::debutDe(entete);
    return debut.isNull() ? QStringLiteral("") : debut;
}

enum class Resultat { Serveur, GardeeLocalement, Echec };

Resultat enregistre_historique(SessionState &state, const Environment &env, QString *error)
{
    EleveState &e = state.eleve;
    const auto echec = [&](const QString &raison) {
        if (error)
            *error = QStringLiteral("La séance de %1 %2 n'a pas pu être enregistrée. %3").arg(e.prenom, e.nom, raison);
        return Resultat::Echec;
    };
    const QString fichier = Paths::fromStored(e.fichier_eleve);
    if (fichier.isEmpty())
        return echec(QStringLiteral("Son fichier n'est pas connu."));

    QStringList seance = e.lignes_seance;
    if (!seance.isEmpty() && !seance.first().startsWith(u'S')) {
        const QString poste = env.system ? env.system->computerName() : QString();
        seance.prepend(HistoryLines::entete_seance(state.jour_semaine, state.date_du_jour, state.heure_debut_seance,
                                                   Dates::heure_texte(maintenant(env).time()), poste));
    }

    QElapsedTimer depuis;
    depuis.start();
    const QString local = place_locale(state, env, fichier);
    const Ecoles ecoles = local.isEmpty() ? Ecoles{} : ecoles_de(state, env, fichier);
    const QString debut = debut_de(state, seance);
    // The server gets what the wait allows, less what a save on this
    // workstation needs when it does not answer in time.
    const int attenteServeur =
        std::min(SharedFileLock::kWaitMs, local.isEmpty() ? kDelaiEnregistrementMs : kDelaiEnregistrementMs - kReserveLocaleMs);
    const EssaiServeur essai = local.isEmpty()
                                   ? essai_serveur(fichier, seance, debut, ecoles, attenteServeur, depuis, kDelaiEnregistrementMs)
                                   : essai_serveur_dans_le_delai(fichier, seance, debut, ecoles, attenteServeur);
    const QString &raison = essai.raison;
    const bool occupe = essai.occupe;
    if (essai.enregistre) {
        e.historique = essai.historique;
        // With its header in front, a second call recognises the session.
        e.lignes_seance = seance;
        // Renamed by the teacher while he worked: from now on he is the
        // pupil of the new file, and his class link and settings follow it.
        if (!essai.fichier.isEmpty() && essai.fichier != QDir::cleanPath(fichier)) {
            const QFileInfo nouveau(essai.fichier);
            e.fichier_eleve = essai.fichier;
            e.dossier_eleve = nouveau.absolutePath();
            e.cle_eleve = PupilKey::keyOfFile(nouveau.fileName());
        }
        return Resultat::Serveur;
    }
    if (local.isEmpty())
        return echec(raison);

    // The server went away, refuses the file, or another workstation held it
    // for longer than a save may wait: the session waits on this workstation,
    // as when the server could not be reached at the start.
    QString raisonLocale;
    QStringList historiqueLocal;
    // Past the deadline already, this workstation was itself stopped during
    // the save (a lid closed, a paused machine): the wait is over anyway, and
    // a short one lets its own hand-over, resumed with it, let go of the
    // file here.
    const int resteLocal = resteMs(depuis, kDelaiEnregistrementMs);
    if (!enregistre_dans(local, seance, false, &historiqueLocal, &raisonLocale,
                         resteLocal > 0 ? resteLocal : kAttenteApresArretMs))
        return echec(raison + u' ' + raisonLocale);
    e.lignes_seance = seance;
    if (error) {
        const QString suite = QStringLiteral("La séance de %1 %2 est gardée sur ce poste ; elle sera transmise au "
                                             "serveur, dans le fichier de l'élève, par le prochain enregistrement "
                                             "fait sur ce poste qui atteindra le serveur, quel que soit l'élève, "
                                             "ou au prochain démarrage de Tabulon qui trouvera le serveur.")
                                  .arg(e.prenom, e.nom);
        *error = occupe ? QStringLiteral("Son fichier est occupé sur un autre poste. ") + suite
                        : QStringLiteral("Le serveur ne répond pas (%1). ").arg(raison) + suite;
    }
    const QString classeLocale = place_locale(state, env, e.dossier_classe);
    if (!classeLocale.isEmpty() && !e.cle_eleve.isEmpty()) {
        const QString lien = Paths::join(classeLocale, e.cle_eleve + QStringLiteral(".lnk"));
        // Without it the class is made known again at the next save on the server.
        if (!QFileInfo::exists(lien))
            ShellLink::write(lien, local);
    }
    return Resultat::GardeeLocalement;
}

bool lie_a_la_classe(const SessionState &state, QString *error)
{
    const EleveState &e = state.eleve;
    if (!state.mode_ecole || e.classe.isEmpty() || e.dossier_classe.isEmpty() || e.cle_eleve.isEmpty())
        return true;
    const QString lien = Paths::join(e.dossier_classe, e.cle_eleve + QStringLiteral(".lnk"));
    // "DUPONT_Jean.lnk" made on another workstation is his link too.
    if (ShellLink::isMember(e.dossier_classe, e.cle_eleve))
        return true;
    QString raison;
    if (ShellLink::write(lien, Paths::fromStored(e.fichier_eleve), &raison))
        return true;
    if (error)
        *error = QStringLiteral("%1 %2 n'a pas pu être inscrit dans la classe %3. %4")
                     .arg(e.prenom, e.nom, e.classe, raison);
    return false;
}

} // namespace

QString cheminIni(const SessionState &state, const Environment &env)
{
    const QString dossier = env.programFolder.isEmpty() ? state.dossier_programme : env.programFolder;
    return Paths::join(dossier, QStringLiteral("Tabulon.ini"));
}

QString objectifs_du_niveau(const QString &parNiveaux, const QString &niveau)
{
    if (niveau.isEmpty())
        return {};
    // Levels follow one another as name "<" keys ">"; the name must be a
    // whole level name, not a part of another level's name or of a key.
    qsizetype debut = 0;
    while (debut < parNiveaux.size()) {
        const qsizetype ouvrant = parNiveaux.indexOf(u'<', debut);
        if (ouvrant < 0)
            break;
        qsizetype fermant = parNiveaux.indexOf(u'>', ouvrant);
        if (fermant < 0)
            fermant = parNiveaux.size();
        if (QStringView(parNiveaux).mid(debut, ouvrant - debut) == niveau)
            return PersonalConfig::normalise_objectifs(parNiveaux.mid(ouvrant + 1, fermant - ouvrant - 1));
        debut = fermant + 1;
    }
    return {};
}

void applique_objectifs(SessionState &state, const QString &objectifs)
{
    state.objectifs = objectifs;
    state.liste_produits = Catalogue::liste_produits_tables(objectifs);
    state.liste_tables = Catalogue::liste_tables_de_produits(state.liste_produits);
    state.produits_etudies = state.liste_produits;
}

void initialise_session_eleve(SessionState &state, const Environment &env)
{
    const QDateTime now = maintenant(env);
    state.annee_scolaire = Dates::annee_scolaire(now.date());
    if (!state.dossier_etablissement.isEmpty())
        state.dossier_annee = Paths::join(state.dossier_etablissement, state.annee_scolaire);
    state.date_du_jour = Dates::date_texte(now.date());
    state.jour_semaine = Dates::nom_jour(now.date());
    state.heure_debut_seance = Dates::heure_texte(now.time());

    const IniFile ini(cheminIni(state, env));
    const QString duNiveau = objectifs_du_niveau(
        ini.readString(QStringLiteral("Etablissement"), QStringLiteral("Objectifs tables classiques par niveaux")),
        state.eleve.niveau);
    // A level without any table would leave the test without a question:
    // the default objectives stay in force then.
    applique_objectifs(state, duNiveau.isEmpty() ? state.objectifs : duNiveau);

    EleveState &e = state.eleve;
    // Until his own file says otherwise, the pupil follows the general setting.
    e.trous_seuil = state.ne_travailler_que_les_trous == u"oui" ? 0 : 100;
    e.graphique.clear();
    e.dernier_test.clear();
    e.seance_du_jour = false;
    if (!e.fichier_eleve.isEmpty() && QFileInfo::exists(Paths::fromStored(e.fichier_eleve))) {
        e.eleve_nouveau = false;
        // Too big a file is left alone; the save says why.
        if (PupilHistory::refus_taille(Paths::fromStored(e.fichier_eleve)).isEmpty())
            e.historique = TextFile::loadLines(Paths::fromStored(e.fichier_eleve));
        else
            e.historique.clear();
        recupere_donnees(state);
    } else {
        e.eleve_nouveau = true;
        e.historique.clear();
    }

    state.objectif_apprentissage.nb_tables = 1;
    state.objectif_apprentissage.nb_produits = 8;
    ItemSelection::selection_apres_test(state);
}

void recupere_donnees(SessionState &state)
{
    EleveState &e = state.eleve;
    if (state.autorise_config_perso) {
        const PersonalConfig::Valeurs perso = PersonalConfig::lit(state);
        if (!perso.objectifs.isEmpty())
            applique_objectifs(state, perso.objectifs);
        if (perso.trous_seuil >= 0) {
            e.trous_seuil = perso.trous_seuil;
            state.objectif_apprentissage.mode_tables = perso.trous_seuil != 0;
        }
    }

    PupilHistory::Criteres criteres;
    criteres.objectifs = state.objectifs;
    criteres.masquerIncomplets = state.masquer_tests_incomplets;
    criteres.tempsAcceptable = state.temps_acceptable;
    criteres.aujourdhui = state.jour_semaine + u' ' + state.date_du_jour;
    const PupilHistory::Resume resume = PupilHistory::resume(e.historique, criteres);
    e.graphique = resume.graphique;
    e.seance_du_jour = resume.seance_du_jour;
    e.dernier_test = resume.dernier_test;
}

bool EnregistrementSeance(SessionState &state, const Environment &env, QString *error, QString *avis)
{
    const EleveState &e = state.eleve;
    if (e.nom.isEmpty() || e.prenom.isEmpty())
        return true;

    QStringList erreurs;
    QString erreur;
    const Resultat historique = enregistre_historique(state, env, &erreur);
    if (historique == Resultat::Echec)
        erreurs << erreur;
    else if (historique == Resultat::GardeeLocalement && avis)
        *avis = erreur;
    // A link to a file that could not be written would point to nothing.
    if (historique == Resultat::Serveur && !lie_a_la_classe(state, &erreur))
        erreurs << erreur;
    // Its folder on the server is out of reach: writing there would make it
    // again on this workstation's disk, where the share was mounted.
    if (state.autorise_config_perso && historique == Resultat::GardeeLocalement) {
        if (avis)
            *avis += QStringLiteral(" Ses réglages personnels n'ont pas pu être enregistrés.");
    } else if (state.autorise_config_perso) {
        const IniFile ini(cheminIni(state, env));
        const QString parDefaut =
            ini.readString(QStringLiteral("Paramètres"), QStringLiteral("Objectifs tables classiques par defaut"));
        if (!PersonalConfig::enregistre(state, parDefaut, &erreur))
            erreurs << erreur;
    }
    if (!erreurs.isEmpty() && error)
        *error = erreurs.join(u'\r');
    return erreurs.isEmpty();
}

bool changement_eleve(SessionState &state, const Environment &env, QString *error)
{
    const bool ok = EnregistrementSeance(state, env, error);
    state.eleve = EleveState{};
    state.produits_a_memoriser.clear();
    state.classement_tables.clear();
    state.classement_produits.clear();
    return ok;
}

} // namespace PupilSession
