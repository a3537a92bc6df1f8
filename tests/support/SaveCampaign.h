#pragma once

// Campaigns against the recording of sessions, run through the program's own
// code (PupilSession::EnregistrementSeance) in child processes:
//  - coupures: a recorder is killed (SIGKILL) at a random moment, again and
//    again; after each kill the history file must be a whole earlier or later
//    state, never cut, and hold every session the recorder reported;
//  - course: two recorders with different computer names save sessions of
//    the same pupil at the same time while the teacher's merge of another
//    copy runs over the file; every session ends up in it exactly once;
//  - renommages: the teacher renames the pupil again and again while a
//    recorder saves his sessions; every session ends up, exactly once, in
//    the file of the name it was saved under;
//  - arrets: one workstation is stopped (SIGSTOP) past the take-over time,
//    at random moments, while another saves; when it goes on, nothing it
//    read before the stop may overwrite what the other saved meanwhile;
//  - gardees: two workstations of two machines keep sessions on their own
//    disk (the server refuses replaces now and then, a dead workstation's
//    lock with a stray desktop.ini in it holds the file) while the teacher
//    renames the pupil or joins his file into another and deletes it; the
//    pupil logs in again under his new name now and then. Last, another
//    pupil's save on each workstation hands over what they kept: every
//    session ends in the pupil's file of the end, once, and in no other;
//    then, once the dead workstations' locks have been silent long enough,
//    the start of a third workstation sweeps them away (a workstation killed
//    while it held the lock of a name the teacher took away leaves one).
// With kVariableRemplacement set, a recorder replaces files as a network
// client does (delete the file, then rename the copy) and the server
// refuses that rename now and then, so that kills fall between the two and
// sessions are kept on the workstation.
// Each workstation reaches the pupils' folder through its own path: on the
// school's file server, each through its own mount of the share (its own SMB
// connection); on a local disk, the same folder. Each has its own local folder
// where a session waits when the server's copy cannot be written in time
// (it goes in at that workstation's next save). A save never waits longer
// than kAttenteMaxMs.
// The executable that includes this file must hand "--enregistreur" command
// lines to enregistreur() (see estEnregistreur()).

#include "core/Clock.h"
#include "core/Dates.h"
#include "core/HistoryLines.h"
#include "core/HistoryMerge.h"
#include "core/LockSweep.h"
#include "core/MonopostCleanup.h"
#include "core/PupilFileMaintenance.h"
#include "core/PupilSession.h"
#include "core/SessionState.h"
#include "core/SharedFileLock.h"
#include "core/TextFile.h"
#include "FakeSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace SaveCampaign {

inline const QString kOption = QStringLiteral("--enregistreur");
// Set in a recorder's environment: the machine it claims to be in its locks,
// so that one machine plays a workstation of another.
inline const char *kVariableMachine = "TABULON_CAMPAGNE_MACHINE";
inline constexpr int kAttenteMaxMs = 10000;
// Set in a recorder's environment: the percentage of replaces on the server
// refused after the file was deleted (see remplaceCommeUnClientReseau).
inline const char *kVariableRemplacement = "TABULON_CAMPAGNE_REFUS";
// Set in a recorder's environment: the percentage of its saves on the server
// that stop the recorder (SIGSTOP to itself) as the save starts, which is
// when a stall can do the most harm: the file is read, the new version
// made, the replace to come.
inline const char *kVariableArret = "TABULON_CAMPAGNE_ARRET";
// Set in a recorder's environment: the key ("Nom_Prénom") of the pupil it
// records; Dupont_Jean otherwise.
inline const char *kVariableEleve = "TABULON_CAMPAGNE_ELEVE";

namespace detail {
inline std::atomic<int> &refusPourcent()
{
    static std::atomic<int> p{0};
    return p;
}
inline QString &dossierServeur()
{
    static QString d;
    return d;
}
inline std::atomic<int> &arretPourcent()
{
    static std::atomic<int> p{0};
    return p;
}
inline void arreteToiParfois(const QString &cible)
{
#ifdef Q_OS_UNIX
    if (cible.startsWith(dossierServeur()) && QRandomGenerator::global()->bounded(100) < arretPourcent())
        ::raise(SIGSTOP);
#else
    Q_UNUSED(cible);
#endif
}
} // namespace detail

// A network client's replace: the file is deleted, then the copy renamed in
// its place; the server refuses the rename for a while, now and then (each
// refusal lasts 4 s, past a save's retries). Only the server's files.
inline int remplaceCommeUnClientReseau(const QString &copie, const QString &cible)
{
    static QElapsedTimer refusDepuis;
    const auto renomme = [&] {
        return std::rename(QFile::encodeName(copie).constData(), QFile::encodeName(cible).constData()) == 0 ? 0 : errno;
    };
    if (!cible.startsWith(detail::dossierServeur()))
        return renomme();
    if (refusDepuis.isValid() && refusDepuis.elapsed() < 4000) {
        std::remove(QFile::encodeName(cible).constData());
        return EBUSY;
    }
    std::remove(QFile::encodeName(cible).constData());
    // The moment between the two, where a kill leaves only the copy.
    QThread::msleep(3);
    if (QRandomGenerator::global()->bounded(100) < detail::refusPourcent()) {
        refusDepuis.start();
        return EBUSY;
    }
    return renomme();
}

// The folders of one workstation: the pupils' folder as it reaches it, and
// its own local folder. With lanceurWindows (e.g. Wine's loader, then the
// Windows build of the campaign's program), that workstation's recorders are
// the Windows build run through it, given their folders as Wine shows this
// machine's (Z:/...); the harness still reads them by these paths.
struct Poste
{
    QString dossier;
    QString local;
    QStringList lanceurWindows = {};
};

// A path of this machine as the Windows build sees it under Wine.
inline QString cheminPour(const Poste &poste, const QString &chemin)
{
    return poste.lanceurWindows.isEmpty() || !chemin.startsWith(u'/') ? chemin : QStringLiteral("Z:") + chemin;
}

// Session n of a workstation starts n minutes after midnight, so that every
// session has its own header; its test line names it too.
inline QDateTime debutSeance(int n)
{
    return QDateTime(QDate(2026, 12, 10), QTime(0, 0)).addSecs(qint64(n) * 60);
}

inline QString ligneTest(const QString &poste, int n)
{
    const QDateTime d = debutSeance(n);
    return QStringLiteral("\tTEST de %1 à %2 P0203012006P0709030063 %3-%4")
        .arg(Dates::heure_texte(d.time()), Dates::heure_texte(d.addSecs(20).time()), poste)
        .arg(n);
}

inline QString entete(const QString &poste, int n)
{
    const QDateTime d = debutSeance(n);
    return HistoryLines::entete_seance(Dates::nom_jour(d.date()), Dates::date_texte(d.date()),
                                       Dates::heure_texte(d.time()), Dates::heure_texte(d.addSecs(30).time()), poste);
}

inline QString fichierEleve(const QString &dossier, const QString &cle = QStringLiteral("Dupont_Jean"))
{
    return dossier + QStringLiteral("/Eleves/") + cle + QStringLiteral(".txt");
}

// Child: records sessions premier .. premier + nombre - 1 one after the
// other, printing "PRET" before the first, then "OK n ms" once session n is reported as recorded (ms: how
// long the save took), followed by " L" when it was kept on the workstation.
// With pauseMaxMs, it waits up to that long between sessions, as a pupil does:
// a recorder that never lets go of the lock starves the other side's polling.
inline int enregistreur(const Poste &poste, const QString &nomPoste, int premier, int nombre, int pauseMaxMs = 0)
{
    QRandomGenerator aleas(quint32(premier) + 1);
    const QByteArray machine = qgetenv(kVariableMachine);
    if (!machine.isEmpty())
        SharedFileLock::setMachineNameForTesting(QString::fromLocal8Bit(machine));
    const QByteArray arret = qgetenv(kVariableArret);
    if (!arret.isEmpty()) {
        detail::arretPourcent() = arret.toInt();
        detail::dossierServeur() = poste.dossier;
        TextFile::setSaveStartHookForTesting(&detail::arreteToiParfois);
    }
    const QByteArray refus = qgetenv(kVariableRemplacement);
    if (!refus.isEmpty()) {
        detail::refusPourcent() = refus.toInt();
        detail::dossierServeur() = poste.dossier;
        TextFile::setReplaceFunctionForTesting(&remplaceCommeUnClientReseau);
    }
    const QByteArray eleve = qgetenv(kVariableEleve);
    const QString cle = eleve.isEmpty() ? QStringLiteral("Dupont_Jean") : QString::fromUtf8(eleve);
    FakeSystem systeme(nomPoste);
    ManualClock horloge;
    Environment env;
    env.clock = &horloge;
    env.system = &systeme;
    env.programFolder = poste.local + QStringLiteral("/prog/");
    // Ready to save: a kill timed from here falls among the saves, however
    // long the process took to start (under Wine, most of a second).
    std::printf("PRET\n");
    std::fflush(stdout);
    for (int n = premier; n < premier + nombre; ++n) {
        SessionState state;
        state.dossier_programme = env.programFolder;
        state.mode_ecole = true;
        state.dossier_eleves = poste.dossier + QStringLiteral("/Eleves");
        state.dossier_eleves_monoposte = poste.local + QStringLiteral("/Eleves");
        EleveState &e = state.eleve;
        e.nom = cle.section(u'_', 0, 0);
        e.prenom = cle.section(u'_', 1);
        e.cle_eleve = cle;
        e.dossier_eleve = poste.dossier + QStringLiteral("/Eleves");
        e.fichier_eleve = fichierEleve(poste.dossier, cle);
        const QDateTime d = debutSeance(n);
        state.date_du_jour = Dates::date_texte(d.date());
        state.jour_semaine = Dates::nom_jour(d.date());
        state.heure_debut_seance = Dates::heure_texte(d.time());
        horloge.setNow(d.addSecs(30));
        e.lignes_seance << ligneTest(nomPoste, n);
        QString erreur;
        QString avis;
        QElapsedTimer duree;
        duree.start();
        if (!PupilSession::EnregistrementSeance(state, env, &erreur, &avis)) {
            std::fprintf(stderr, "%s\n", erreur.toLocal8Bit().constData());
            return 1;
        }
        if (!avis.isEmpty())
            std::fprintf(stderr, "%d: %s\n", n, avis.toLocal8Bit().constData());
        std::printf("OK %d %lld%s\n", n, static_cast<long long>(duree.elapsed()), avis.isEmpty() ? "" : " L");
        std::fflush(stdout);
        if (pauseMaxMs > 0)
            QThread::msleep(aleas.bounded(pauseMaxMs + 1));
    }
    return 0;
}

inline bool estEnregistreur(int argc, char **argv)
{
    return argc == 8 && QString::fromLocal8Bit(argv[1]) == kOption;
}

inline int enregistreur(int /*argc: checked by estEnregistreur*/, char **argv)
{
    const Poste poste{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[7])};
    return enregistreur(poste, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]).toInt(),
                        QString::fromLocal8Bit(argv[5]).toInt(), QString::fromLocal8Bit(argv[6]).toInt());
}

struct Bilan
{
    int tours = 0;               // kills, or sessions per workstation
    int seancesSignalees = 0;    // sessions reported as recorded
    int seancesPerdues = 0;      // reported, then missing from the file
    int perduesALaFin = -1;      // of those, still missing at the end (kills only)
    int fichiersCoupes = 0;      // files that were not whole sessions
    int doublons = 0;            // sessions found more than once
    int malPlacees = 0;          // sessions found in another pupil's file
    int copiesVues = 0;          // temporary copies found beside the file after a kill
    int copiesRestantes = 0;     // copies, locks or guards left at the end
    int gardeesLocalement = 0;   // saves that kept the session on the workstation
    int fusions = 0;             // teacher merges that ran during the race
    int renommages = 0;          // teacher renames that ran during the race
    int fichiers = 0;            // pupil files at the end
    qint64 attenteMaxMs = 0;     // the longest save
    QStringList problemes;       // the first faults, in words
};

inline void probleme(Bilan &b, const QString &texte)
{
    if (b.problemes.size() < 10)
        b.problemes << texte;
}

// What a save leaves beside a file only while it runs: its copy, the lock and
// the take-over guard.
inline QStringList restesDe(const QString &fichier)
{
    const QFileInfo info(fichier);
    QStringList restes;
    for (const QString &nom :
         info.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (nom.startsWith(info.fileName() + u'.'))
            restes << nom;
    }
    return restes;
}

// What a campaign left at its end: beside the server's file (a copy, a lock,
// a guard) and on the workstations (a session still kept there).
inline void compteRestes(Bilan &b, const QString &fichier, const QList<Poste> &postes)
{
    b.copiesRestantes = int(restesDe(fichier).size());
    for (const Poste &p : postes)
        b.copiesRestantes += QFileInfo::exists(fichierEleve(p.local)) ? 1 : 0;
    if (b.copiesRestantes > 0)
        probleme(b, QStringLiteral("left at the end: ") + restesDe(fichier).join(u' '));
}

// What a pupils folder holds at the end besides history files and the
// renames' notes (which stay: they send old names' sessions on), with what
// the campaign found left elsewhere (ailleurs).
inline void compteRestesDuDossier(Bilan &b, const QDir &eleves, QStringList ailleurs)
{
    for (const QString &nom : eleves.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!nom.endsWith(QStringLiteral(".txt")) && !nom.endsWith(QStringLiteral(".renvoi")))
            ailleurs << nom;
    }
    b.copiesRestantes = int(ailleurs.size());
    if (!ailleurs.isEmpty())
        probleme(b, QStringLiteral("left at the end: ") + ailleurs.join(u' '));
}

inline QStringList copiesDe(const QString &fichier)
{
    const QFileInfo info(fichier);
    return info.dir().entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
}

inline QProcess *lance(const QString &programme, const Poste &poste, const QString &nomPoste, int premier, int nombre,
                       int pauseMaxMs = 0, const QString &machine = QString(), int refusPourcent = 0,
                       int arretPourcent = 0, const QString &eleve = QString())
{
    auto *p = new QProcess;
    const QStringList arguments{kOption,
                                cheminPour(poste, poste.dossier),
                                nomPoste,
                                QString::number(premier),
                                QString::number(nombre),
                                QString::number(pauseMaxMs),
                                cheminPour(poste, poste.local)};
    if (poste.lanceurWindows.isEmpty()) {
        p->setProgram(programme);
        p->setArguments(arguments);
    } else {
        p->setProgram(poste.lanceurWindows.first());
        p->setArguments(poste.lanceurWindows.mid(1) + arguments);
    }
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    if (!machine.isEmpty())
        environnement.insert(QString::fromLatin1(kVariableMachine), machine);
    if (refusPourcent > 0)
        environnement.insert(QString::fromLatin1(kVariableRemplacement), QString::number(refusPourcent));
    if (arretPourcent > 0)
        environnement.insert(QString::fromLatin1(kVariableArret), QString::number(arretPourcent));
    if (!eleve.isEmpty())
        environnement.insert(QString::fromLatin1(kVariableEleve), eleve);
    p->setProcessEnvironment(environnement);
    p->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_UNIX
    // A session of its own: in the harness's process group, a recorder the
    // campaign stopped is sent SIGHUP (which ended it, silently) and SIGCONT
    // by the system whenever that group is left without a parent outside it,
    // as when the harness runs in the background of a shell that has ended.
    p->setChildProcessModifier([] { ::setsid(); });
#endif
    p->start();
    return p;
}

// Waits until the recorder is ready to save (its "PRET" line, which stays in
// its output for lit()), or has ended.
inline void attendPret(QProcess *p)
{
    QElapsedTimer depuis;
    depuis.start();
    while (p->state() == QProcess::Running && !p->peek(64 * 1024).contains("PRET") && depuis.elapsed() < 30000)
        p->waitForReadyRead(100);
}

// What a recorder reported: the sessions, how long each save took, and which
// were kept on the workstation.
struct Rapport
{
    int dernier = -1;
    int nombre = 0;
    int gardees = 0;
    qint64 attenteMaxMs = 0;
};

inline Rapport lit(const QByteArray &sortie)
{
    Rapport r;
    // Windows' C library writes a text stream's line ends as CR LF.
    for (const QByteArray &ligne : sortie.split('\n')) {
        const QByteArray l = ligne.trimmed();
        if (!l.startsWith("OK "))
            continue;
        const QList<QByteArray> champs = l.split(' ');
        r.dernier = std::max(r.dernier, champs.value(1).toInt());
        ++r.nombre;
        r.attenteMaxMs = std::max(r.attenteMaxMs, champs.value(2).toLongLong());
        if (champs.value(3) == "L")
            ++r.gardees;
    }
    return r;
}

inline void compte(Bilan &b, const Rapport &r)
{
    b.gardeesLocalement += r.gardees;
    b.attenteMaxMs = std::max(b.attenteMaxMs, r.attenteMaxMs);
    if (r.attenteMaxMs > kAttenteMaxMs)
        probleme(b, QStringLiteral("a save waited %1 ms").arg(r.attenteMaxMs));
}

// The sessions of a history file, by number: false when it is not whole
// sessions (a header, then its own test line). A session found twice counts
// in *doublons.
inline bool seancesDe(const QString &fichier, const QString &nomPoste, QHash<int, int> *vues)
{
    // Whether it is there and how long it is, as the server says now: a
    // client's cache may still say "missing" for a file another mount just
    // made, or give the length it had a moment ago.
    QStringList lignes;
    bool manquant = false;
    if (!TextFile::loadLines(fichier, &lignes, nullptr, &manquant) && !manquant)
        return false;
    QByteArray octets;
    if (!manquant && TextFile::readBytes(fichier, &octets, 64 * 1024 * 1024) && !octets.isEmpty()
        && !octets.endsWith("\r\n"))
        return false;
    if (lignes.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < lignes.size(); i += 2) {
        const qsizetype tiret = lignes.at(i + 1).lastIndexOf(u'-');
        const int n = tiret < 0 ? -1 : lignes.at(i + 1).mid(tiret + 1).toInt();
        if (n < 0 || lignes.at(i) != entete(nomPoste, n) || lignes.at(i + 1) != ligneTest(nomPoste, n))
            return false;
        ++(*vues)[n];
    }
    return true;
}

// Kills a recorder `tues` times at random moments (0..maxDelaiMs after its
// start), on each workstation in turn; every tenth plays a workstation of
// another machine, whose dead lock only its silence gives away. After each
// kill the server's file must be whole sessions, each once, and every session
// reported must be there or kept on its workstation. Last, one more save on
// each workstation hands over what they kept: every reported session is then
// on the server, once, and nothing is left beside the file.
inline Bilan coupures(const QString &programme, const QList<Poste> &postes, int tues, quint32 graine,
                      int maxDelaiMs = 120, int refusPourcent = 0)
{
    Bilan b;
    QRandomGenerator aleas(graine);
    const QString nomPoste = QStringLiteral("POSTE-1");
    const QString fichier = fichierEleve(postes.first().dossier);
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    int suivante = 0;  // the next session number never used
    QSet<int> signalees;
    const auto verifie = [&](const QString &quand, bool finale) {
        QHash<int, int> serveur;
        if (!seancesDe(fichier, nomPoste, &serveur)) {
            ++b.fichiersCoupes;
            probleme(b, quand + QStringLiteral(": the file is not whole sessions"));
        }
        QHash<int, int> gardees;
        for (const Poste &p : postes)
            seancesDe(fichierEleve(p.local), nomPoste, &gardees);
        // A replace that deleted the file and then failed, or was killed
        // between the two, leaves the copy as the file's whole version.
        for (const QString &copie : TextFile::copiesOf(fichier))
            seancesDe(copie, nomPoste, &gardees);
        for (auto it = serveur.cbegin(); it != serveur.cend(); ++it) {
            suivante = std::max(suivante, it.key() + 1);
            if (it.value() > 1) {
                ++b.doublons;
                probleme(b, quand + QStringLiteral(": session %1 twice").arg(it.key()));
            }
        }
        for (auto it = gardees.cbegin(); it != gardees.cend(); ++it)
            suivante = std::max(suivante, it.key() + 1);
        if (finale)
            b.perduesALaFin = 0;
        for (const int n : std::as_const(signalees)) {
            if (!serveur.contains(n) && (finale || !gardees.contains(n))) {
                ++b.seancesPerdues;
                if (finale)
                    ++b.perduesALaFin;
                probleme(b, quand + QStringLiteral(": session %1 reported, not in the file").arg(n));
            }
        }
    };
    for (int k = 0; k < tues; ++k) {
        const Poste &poste = postes.at(k % postes.size());
        const QString machine = k % 10 == 9 ? QStringLiteral("AUTRE-MACHINE") : QString();
        QProcess *p = lance(programme, poste, nomPoste, suivante, 1000000, 0, machine, refusPourcent);
        p->waitForStarted();
        attendPret(p);
        QThread::msleep(aleas.bounded(maxDelaiMs + 1));
        p->kill();
        p->waitForFinished();
        const Rapport r = lit(p->readAllStandardOutput());
        delete p;
        ++b.tours;
        compte(b, r);
        for (int n = suivante; n <= r.dernier; ++n)
            signalees.insert(n);
        suivante = std::max(suivante, r.dernier + 1);
        b.copiesVues += int(copiesDe(fichier).size());
        verifie(QStringLiteral("kill %1").arg(k), false);
    }

    // Past the stale time, one more save on each workstation hands over what
    // it kept and clears what the kills left beside the file.
    QThread::msleep(SharedFileLock::kStaleMs + 500);
    for (const Poste &poste : postes) {
        QProcess *p = lance(programme, poste, nomPoste, suivante, 1);
        p->waitForFinished(60000);
        if (p->exitCode() != 0)
            probleme(b, QStringLiteral("the last save failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        const Rapport r = lit(p->readAllStandardOutput());
        compte(b, r);
        if (r.dernier == suivante)
            signalees.insert(suivante);
        ++suivante;
        delete p;
    }
    b.seancesSignalees = int(signalees.size());
    verifie(QStringLiteral("at the end"), true);
    compteRestes(b, fichier, postes);
    if (refusPourcent > 0 && b.gardeesLocalement == 0)
        probleme(b, QStringLiteral("no session was kept on a workstation: the hand-over was not exercised"));
    return b;
}

// Two workstations record `tours` sessions each for the same pupil, each
// through its own path, while the teacher merges another copy of his file
// into it, over and over. Then one more save on each hands over whatever it
// had to keep. Every session ends up in the file exactly once.
inline Bilan course(const QString &programme, const QList<Poste> &postes, int tours)
{
    Bilan b;
    b.tours = tours;
    const QStringList nomsPostes{QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")};
    const QString dossier = postes.first().dossier;
    const QString fichier = fichierEleve(dossier);
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    // A session only the teacher's copy holds, recorded long ago.
    const QString copie = dossier + QStringLiteral("/Ancien/Dupont_Jean.txt");
    const QString enteteCopie = entete(QStringLiteral("PROFESSEUR"), 1439);
    const QString ligneCopie = ligneTest(QStringLiteral("PROFESSEUR"), 1439);
    TextFile::saveLines(copie, {enteteCopie, ligneCopie});

    std::atomic<bool> fini{false};
    std::atomic<int> fusions{0};
    std::atomic<int> fusionsRatees{0};
    std::thread professeur([&] {
        while (!fini) {
            if (HistoryMerge::mergeFiles(fichier, copie))
                ++fusions;
            else
                ++fusionsRatees;
            QThread::msleep(2);
        }
    });
    const auto enregistre = [&](int premier, int nombre) {
        QList<QProcess *> enfants;
        for (int i = 0; i < nomsPostes.size(); ++i)
            enfants << lance(programme, postes.at(i % postes.size()), nomsPostes.at(i), premier, nombre);
        for (QProcess *p : enfants) {
            p->waitForFinished(-1);
            if (p->exitCode() != 0)
                probleme(b, QStringLiteral("a recorder failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
            const Rapport r = lit(p->readAllStandardOutput());
            b.seancesSignalees += r.nombre;
            compte(b, r);
            delete p;
        }
    };
    enregistre(0, tours);
    fini = true;
    professeur.join();
    enregistre(tours, 1);
    b.fusions = fusions;
    if (fusionsRatees > 0)
        probleme(b, QStringLiteral("%1 merges failed").arg(int(fusionsRatees)));

    const QStringList lignes = TextFile::loadLines(fichier);
    QHash<QString, int> vues;
    for (const QString &l : lignes)
        ++vues[l];
    const auto trouve = [&](const QString &entete, const QString &ligne) {
        const int n = vues.value(entete);
        const qsizetype i = lignes.indexOf(entete);
        if (n == 0 || vues.value(ligne) == 0) {
            ++b.seancesPerdues;
            probleme(b, QStringLiteral("missing: ") + ligne.trimmed());
        } else if (n > 1 || vues.value(ligne) > 1) {
            ++b.doublons;
            probleme(b, QStringLiteral("twice: ") + ligne.trimmed());
        } else if (i + 1 >= lignes.size() || lignes.at(i + 1) != ligne) {
            ++b.fichiersCoupes;
            probleme(b, QStringLiteral("not under its header: ") + ligne.trimmed());
        }
    };
    for (const QString &poste : nomsPostes) {
        for (int n = 0; n <= tours; ++n)
            trouve(entete(poste, n), ligneTest(poste, n));
    }
    trouve(enteteCopie, ligneCopie);
    if (lignes.size() != 2 * (2 * (tours + 1) + 1))
        probleme(b, QStringLiteral("%1 lines for %2 sessions").arg(lignes.size()).arg(2 * (tours + 1) + 1));
    b.copiesRestantes = int(restesDe(fichier).size() + restesDe(copie).size());
    for (const Poste &p : postes)
        b.copiesRestantes += QFileInfo::exists(fichierEleve(p.local)) ? 1 : 0;
    if (b.copiesRestantes > 0)
        probleme(b, QStringLiteral("left at the end: ") + (restesDe(fichier) + restesDe(copie)).join(u' '));
    return b;
}

// The teacher renames the pupil `tours` times from the first workstation's
// path while the last workstation records his sessions, one every few
// milliseconds. The recorder knows the pupil by the name he logged in with: a
// session saved after a rename starts a new file of that name, which the next
// rename takes away in turn. Every session reported must then be in exactly
// one of the files, under its header; the one being recorded when the
// recorder is stopped may be there or not.
inline Bilan renommages(const QString &programme, const QList<Poste> &postes, int tours, quint32 graine)
{
    Bilan b;
    QRandomGenerator aleas(graine);
    const QString nomPoste = QStringLiteral("POSTE-1");
    const QString fichier = fichierEleve(postes.first().dossier);
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    FakeSystem professeur(QStringLiteral("PROFESSEUR"));
    QProcess *p = lance(programme, postes.last(), nomPoste, 0, 1000000, 10);
    p->waitForStarted();
    QByteArray sortie;
    QElapsedTimer duree;
    duree.start();
    while (b.renommages < tours && duree.elapsed() < 20 * 60 * 1000 && p->state() == QProcess::Running) {
        // Keep the pipe drained, or the recorder blocks on its output.
        p->waitForReadyRead(0);
        sortie += p->readAllStandardOutput();
        if (!QFileInfo::exists(fichier)) {
            // A recorder whose saves never reach the server (kept on its
            // workstation) would keep the campaign waiting to the end.
            if (b.renommages == 0 && duree.elapsed() > 60000) {
                probleme(b, QStringLiteral("the pupil's file did not appear within 60 s"));
                break;
            }
            QThread::msleep(1);
            continue;
        }
        QString erreur;
        const QString nom = QStringLiteral("Renomme%1_Jean").arg(b.renommages, 4, 10, QLatin1Char('0'));
        // Dated before every session the recorder makes: the recorder is a
        // new pupil who took the old name, whose sessions stay under it.
        if (PupilFileMaintenance::renomme(professeur, fichier, nom, &erreur, nullptr, SharedFileLock::kWaitMs,
                                          debutSeance(0).addSecs(-60)))
            ++b.renommages;
        else
            probleme(b, QStringLiteral("rename %1 refused: %2").arg(b.renommages).arg(erreur));
        QThread::msleep(aleas.bounded(6));
    }
    if (p->state() != QProcess::Running)
        probleme(b, QStringLiteral("the recorder stopped: ") + QString::fromLocal8Bit(p->readAllStandardError()));
    p->kill();
    p->waitForFinished();
    sortie += p->readAllStandardOutput();
    delete p;
    b.tours = b.renommages;
    const Rapport r = lit(sortie);
    compte(b, r);
    b.seancesSignalees = r.dernier + 1;

    // The recorder was stopped by a kill, maybe holding the lock or in the
    // middle of a save: past the stale time, the next save clears what it
    // left, as at school. Its number skips the one that may be half there.
    QThread::msleep(SharedFileLock::kStaleMs + 500);
    const int derniere = r.dernier + 2;
    QProcess *fin = lance(programme, postes.last(), nomPoste, derniere, 1);
    fin->waitForFinished(60000);
    if (fin->exitCode() != 0)
        probleme(b, QStringLiteral("the last save failed: ") + QString::fromLocal8Bit(fin->readAllStandardError()));
    compte(b, lit(fin->readAllStandardOutput()));
    delete fin;

    QHash<int, int> vues;
    const QDir eleves(QFileInfo(fichier).absolutePath());
    QStringList fichiers = eleves.entryList({QStringLiteral("*.txt")}, QDir::Files);
    b.fichiers = int(fichiers.size());
    QStringList chemins;
    for (const QString &f : std::as_const(fichiers))
        chemins << eleves.filePath(f);
    // Sessions kept on the workstation count too; none should be.
    const QDir locaux(postes.last().local + QStringLiteral("/Eleves"));
    for (const QString &f : locaux.entryList({QStringLiteral("*.txt")}, QDir::Files))
        chemins << locaux.filePath(f);
    for (const QString &f : std::as_const(chemins)) {
        if (!seancesDe(f, nomPoste, &vues)) {
            ++b.fichiersCoupes;
            probleme(b, f + QStringLiteral(": not whole sessions"));
        }
    }
    for (int n = 0; n <= b.seancesSignalees; ++n) {
        if (vues.value(n) > 1) {
            ++b.doublons;
            probleme(b, QStringLiteral("session %1 found %2 times").arg(n).arg(vues.value(n)));
        } else if (vues.value(n) == 0 && n < b.seancesSignalees) {
            ++b.seancesPerdues;
            probleme(b, QStringLiteral("session %1 lost").arg(n));
        }
    }
    if (vues.value(derniere) != 1)
        probleme(b, QStringLiteral("the last session is there %1 times").arg(vues.value(derniere)));
    compteRestesDuDossier(b, eleves, {});
    return b;
}

// Stopping a process and letting it go on are POSIX signals: the stop
// campaign runs where they are.
#ifdef Q_OS_UNIX
// Two workstations of two machines record sessions of one pupil, each
// through its own path; `arrets` times the first is stopped for longer than
// a lock may stay silent: mostly by itself, in one of its saves once it has
// read the file and made the new version, before it replaces the file (the
// worst moment), otherwise wherever it is after a while (SIGSTOP), so that the
// second takes its lock over and saves meanwhile, then goes on (SIGCONT).
// Last both are killed and, past the stale time, one more save on each
// hands over what they kept. Every session reported must be on the server
// once; the second workstation's saves never wait past kAttenteMaxMs (the
// first's include its stops). *arretsSousVerrou: stops that fell while the
// first held the lock.
// True when the process is stopped (by a signal).
inline bool arrete(QProcess *p)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p->processId()));
    if (p->processId() <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray texte = stat.readAll();
    const qsizetype fin = texte.lastIndexOf(')');
    return fin > 0 && texte.mid(fin + 2, 1) == "T";
}

inline Bilan arrets(const QString &programme, const QList<Poste> &postes, int nombreArrets, quint32 graine,
                    int *arretsSousVerrou = nullptr)
{
    Bilan b;
    b.tours = nombreArrets;
    QRandomGenerator aleas(graine);
    const QStringList noms{QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")};
    const QStringList machines{QStringLiteral("MACHINE-A"), QStringLiteral("MACHINE-B")};
    const QList<int> premiers{0, 500000};
    const QString fichier = fichierEleve(postes.first().dossier);
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    QList<QProcess *> enfants;
    for (int i = 0; i < 2; ++i)
        enfants << lance(programme, postes.at(i), noms.at(i), premiers.at(i), 1000000, 20, machines.at(i), 0,
                         i == 0 ? 5 : 0);
    for (QProcess *p : enfants)
        p->waitForStarted();
    QList<QByteArray> sorties(2);
    const auto draine = [&] {
        for (int i = 0; i < 2; ++i) {
            enfants[i]->waitForReadyRead(0);
            sorties[i] += enfants[i]->readAllStandardOutput();
        }
    };
    int sousVerrou = 0;
    for (int k = 0; k < nombreArrets; ++k) {
        // The first recorder stops itself, in the middle of a save, now and
        // then; a moment later than that, the harness stops it wherever it is.
        const int avant = 2000 + aleas.bounded(400);
        for (QElapsedTimer t; !t.isValid() || (t.elapsed() < avant && !arrete(enfants[0]));) {
            if (!t.isValid())
                t.start();
            draine();
            QThread::msleep(5);
        }
        // A recorder that ended has no process to stop (and a pid of 0 would
        // stop this very process group).
        if (enfants[0]->state() != QProcess::Running || enfants[0]->processId() <= 0) {
            enfants[0]->waitForFinished(1000);
            probleme(b, QStringLiteral("the first recorder ended (%1, code %2, after %3 stops): ")
                            .arg(enfants[0]->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                                  : QStringLiteral("exited"))
                            .arg(enfants[0]->exitCode())
                            .arg(k)
                            + QString::fromLocal8Bit(enfants[0]->readAllStandardError()));
            break;
        }
        ::kill(static_cast<pid_t>(enfants[0]->processId()), SIGSTOP);
        QByteArray proprietaire;
        TextFile::readBytes(SharedFileLock::lockPathFor(fichier) + QStringLiteral("/owner"), &proprietaire, 4096);
        if (proprietaire.contains(machines.at(0).toUtf8()))
            ++sousVerrou;
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < SharedFileLock::kStaleMs + 3000;) {
            if (!t.isValid())
                t.start();
            draine();
            QThread::msleep(20);
        }
        if (enfants[0]->processId() > 0)
            ::kill(static_cast<pid_t>(enfants[0]->processId()), SIGCONT);
    }
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 1000;) {
        if (!t.isValid())
            t.start();
        draine();
        QThread::msleep(20);
    }
    QSet<int> signalees;
    for (int i = 0; i < 2; ++i) {
        enfants[i]->kill();
        enfants[i]->waitForFinished();
        sorties[i] += enfants[i]->readAllStandardOutput();
        const Rapport r = lit(sorties[i]);
        b.gardeesLocalement += r.gardees;
        b.seancesSignalees += r.nombre;
        if (i == 1)
            compte(b, r);
        for (const QByteArray &l : sorties[i].split('\n')) {
            if (l.startsWith("OK "))
                signalees.insert(l.split(' ').value(1).toInt());
        }
        delete enfants[i];
    }
    if (arretsSousVerrou)
        *arretsSousVerrou = sousVerrou;

    QThread::msleep(SharedFileLock::kStaleMs + 500);
    for (int i = 0; i < 2; ++i) {
        const int derniere = premiers.at(i) + 400000;
        QProcess *p = lance(programme, postes.at(i), noms.at(i), derniere, 1, 0, machines.at(i));
        p->waitForFinished(60000);
        if (p->exitCode() != 0)
            probleme(b, QStringLiteral("the last save failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        const Rapport r = lit(p->readAllStandardOutput());
        compte(b, r);
        if (r.nombre == 1)
            signalees.insert(derniere);
        delete p;
    }

    // Each line once, each test line under its own header.
    const QStringList lignes = TextFile::loadLines(fichier);
    QHash<QString, int> vues;
    for (const QString &l : lignes)
        ++vues[l];
    for (const int n : std::as_const(signalees)) {
        const QString poste = noms.at(n >= premiers.at(1) ? 1 : 0);
        const QString e = entete(poste, n);
        const QString t = ligneTest(poste, n);
        const qsizetype at = lignes.indexOf(e);
        if (vues.value(e) == 0 || vues.value(t) == 0) {
            ++b.seancesPerdues;
            probleme(b, QStringLiteral("missing: ") + t.trimmed());
        } else if (vues.value(e) > 1 || vues.value(t) > 1) {
            ++b.doublons;
            probleme(b, QStringLiteral("twice: ") + t.trimmed());
        } else if (at + 1 >= lignes.size() || lignes.at(at + 1) != t) {
            ++b.fichiersCoupes;
            probleme(b, QStringLiteral("not under its header: ") + t.trimmed());
        }
    }
    compteRestes(b, fichier, postes);
    return b;
}
#endif

// Two workstations of two machines, each through its own path, record the
// sessions of a pupil who logs in under his name of the moment; the server
// refuses their replaces now and then, so that sessions are kept on their
// disks. Meanwhile the teacher, `actes` times, renames the pupil or joins his
// file into a new one and deletes it, dated after every session (each
// session belongs to the pupil of now), and now and then leaves a dead
// workstation's lock with a desktop.ini in it on the pupil's file. After every
// three acts both workstations are stopped (killed) and the pupil logs in
// again under his new name. Last, past the stale time, another pupil's save
// on each workstation hands over everything they kept: every session
// reported must then be in the pupil's file of the end exactly once, in no
// other file, and nothing kept may be left on the workstations.
inline Bilan gardees(const QString &programme, const QList<Poste> &postes, int actes, quint32 graine)
{
    Bilan b;
    b.tours = actes;
    QRandomGenerator aleas(graine);
    const QStringList noms{QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")};
    const QStringList machines{QStringLiteral("MACHINE-A"), QStringLiteral("MACHINE-B")};
    const QString autre = QStringLiteral("Autre_Eleve");
    const QString dossier = QFileInfo(fichierEleve(postes.first().dossier)).absolutePath();
    QDir().mkpath(dossier);
    const QString programmeProfesseur = postes.first().local + QStringLiteral("/professeur/");
    QDir().mkpath(programmeProfesseur);
    FakeSystem professeur(QStringLiteral("PROFESSEUR"));
    QString cle = QStringLiteral("Dupont_Jean");
    const auto fichier = [&](const QString &c) { return fichierEleve(postes.first().dossier, c); };
    // Sessions of the teacher's own copies, numbered apart.
    int prochainProf = 900000;
    QSet<int> profs;
    const auto copieProf = [&](const QString &c) {
        profs.insert(prochainProf);
        TextFile::saveLines(fichier(c), {entete(QStringLiteral("PROFESSEUR"), prochainProf),
                                         ligneTest(QStringLiteral("PROFESSEUR"), prochainProf)});
        ++prochainProf;
    };
    copieProf(cle);
    // The teacher's acts come after every session the pupil has had.
    const QDateTime apres = debutSeance(2000000);
    QList<int> suivants{0, 500000};
    QList<QSet<int>> signalees(2);
    int fait = 0;
    int refusProf = 0;
    QString erreur;
    const auto acte = [&](int k) {
        const QDateTime quand = apres.addSecs(k);
        if (k % 2 == 0) {
            const QString nouveau = QStringLiteral("Renomme%1_Jean").arg(k, 4, 10, QLatin1Char('0'));
            if (!PupilFileMaintenance::renomme(professeur, fichier(cle), nouveau, &erreur, nullptr,
                                               SharedFileLock::kWaitMs, quand))
                return false;
            cle = nouveau;
            ++b.renommages;
            return true;
        }
        const QString nouveau = QStringLiteral("Fusion%1_Jean").arg(k, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(fichier(nouveau)))
            copieProf(nouveau);
        if (!PupilFileMaintenance::fusionne(fichier(cle), fichier(nouveau), &erreur, quand))
            return false;
        for (int essai = 0; essai < 20; ++essai) {
            if (PupilFileMaintenance::supprime(professeur, programmeProfesseur, fichier(cle), &erreur))
                break;
            if (essai == 19)
                probleme(b, QStringLiteral("delete after merge %1 refused: %2").arg(k).arg(erreur));
            QThread::msleep(300);
        }
        cle = nouveau;
        ++b.fusions;
        return true;
    };
    QElapsedTimer derniereCoupure;
    while (fait < actes) {
        QList<QProcess *> enfants;
        for (int i = 0; i < 2; ++i)
            enfants << lance(programme, postes.at(i), noms.at(i), suivants.at(i), 1000000, 20, machines.at(i), 4, 0,
                             cle);
        QList<QByteArray> sorties(2);
        const auto draine = [&](int ms) {
            for (QElapsedTimer t; !t.isValid() || t.elapsed() < ms;) {
                if (!t.isValid())
                    t.start();
                for (int i = 0; i < 2; ++i) {
                    enfants[i]->waitForReadyRead(0);
                    sorties[i] += enfants[i]->readAllStandardOutput();
                }
                QThread::msleep(10);
            }
        };
        for (int k = 0; k < 3 && fait < actes; ++k) {
            draine(300 + aleas.bounded(900));
            // A workstation that died holding the file, and Explorer's
            // desktop.ini in its lock.
            const QString verrou = SharedFileLock::lockPathFor(fichier(cle));
            if (fait % 4 == 0 && QDir().mkdir(verrou)) {
                TextFile::saveBytes(verrou + QStringLiteral("/owner"), "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n");
                TextFile::saveBytes(verrou + QStringLiteral("/desktop.ini"), "[.ShellClassInfo]\r\n");
            }
            // A replace the server refused leaves the file missing until the
            // next save puts its copy back: the teacher tries again a moment later.
            bool ok = false;
            for (int essai = 0; essai < 50 && !ok; ++essai) {
                ok = acte(fait);
                if (!ok) {
                    ++refusProf;
                    draine(300);
                }
            }
            if (!ok) {
                probleme(b, QStringLiteral("the teacher's act %1 was refused 50 times: %2").arg(fait).arg(erreur));
                // The copy made for a merge that never ran holds nobody's session.
                if (fait % 2 == 1) {
                    QFile::remove(fichier(QStringLiteral("Fusion%1_Jean").arg(fait, 4, 10, QLatin1Char('0'))));
                    profs.remove(prochainProf - 1);
                }
            }
            ++fait;
        }
        draine(500);
        derniereCoupure.start();
        for (int i = 0; i < 2; ++i) {
            enfants[i]->kill();
            enfants[i]->waitForFinished();
            sorties[i] += enfants[i]->readAllStandardOutput();
            const Rapport r = lit(sorties[i]);
            compte(b, r);
            b.seancesSignalees += r.nombre;
            for (const QByteArray &l : sorties[i].split('\n')) {
                if (l.startsWith("OK "))
                    signalees[i].insert(l.split(' ').value(1).toInt());
            }
            // The one being recorded at the kill may be there or not:
            // skipped, the round's first one too when none was reported (a
            // recorder under Wine takes most of a second to start, and a
            // round could end on its first session, which the final save of
            // another pupil then numbered again).
            suivants[i] = std::max(suivants[i] + 1, r.dernier + 2);
            delete enfants[i];
        }
    }
    if (refusProf > 0)
        std::printf("  teacher's acts refused once and tried again: %d\n", refusProf);

    QThread::msleep(SharedFileLock::kStaleMs + 500);
    for (int i = 0; i < 2; ++i) {
        QProcess *p = lance(programme, postes.at(i), noms.at(i), suivants.at(i), 1, 0, machines.at(i), 0, 0, autre);
        p->waitForFinished(60000);
        if (p->exitCode() != 0)
            probleme(b, QStringLiteral("the last save failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        const Rapport r = lit(p->readAllStandardOutput());
        compte(b, r);
        if (r.nombre != 1)
            probleme(b, QStringLiteral("the last save on %1 was not reported").arg(noms.at(i)));
        delete p;
    }
    if (b.gardeesLocalement == 0)
        probleme(b, QStringLiteral("no session was kept on a workstation: the hand-over was not exercised"));
    // Another pupil's saves handed over everything kept.
    QStringList restes;
    for (const Poste &p : postes) {
        const QDir locaux(p.local + QStringLiteral("/Eleves"));
        for (const QString &f : locaux.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            restes << QStringLiteral("kept: ") + f;
    }
    // The pupil logs in once more: his save puts right what the kills left
    // beside his file.
    {
        QProcess *p = lance(programme, postes.first(), noms.first(), suivants.first() + 1, 1, 0, machines.first(), 0, 0,
                            cle);
        p->waitForFinished(60000);
        const Rapport r = lit(p->readAllStandardOutput());
        compte(b, r);
        if (r.nombre == 1)
            signalees[0].insert(suivants.first() + 1);
        else
            probleme(b, QStringLiteral("the pupil's last save failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        delete p;
    }

    // A workstation killed while it held the lock of a name the teacher has
    // taken away since left that lock: the start of a third workstation,
    // once the dead ones have been silent long enough, sweeps it away.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, LockSweep::kSilentMs + 1000 - derniereCoupure.elapsed())));
    {
        FakeSystem troisieme(QStringLiteral("POSTE-C"));
        Environment env;
        env.system = &troisieme;
        env.programFolder = postes.first().local + QStringLiteral("/poste-c/");
        SessionState state;
        state.dossier_programme = env.programFolder;
        state.mode_ecole = true;
        state.dossier_eleves = dossier;
        state.dossier_eleves_monoposte = env.programFolder + QStringLiteral("Eleves");
        QStringList erreurs;
        MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env, &erreurs);
        for (const QString &e : std::as_const(erreurs))
            probleme(b, QStringLiteral("the start's clean-up: ") + e);
    }

    // Each session, by the text of its header, in each server file.
    const QDir eleves(dossier);
    const QStringList fichiers = eleves.entryList({QStringLiteral("*.txt")}, QDir::Files);
    b.fichiers = int(fichiers.size());
    QHash<QString, QHash<QString, int>> parFichier;
    for (const QString &f : fichiers) {
        QStringList lignes;
        if (!TextFile::loadLines(eleves.filePath(f), &lignes, nullptr)) {
            probleme(b, f + QStringLiteral(": unreadable"));
            continue;
        }
        for (const QString &l : std::as_const(lignes))
            ++parFichier[f][l];
    }
    const QString final = cle + QStringLiteral(".txt");
    const auto verifie = [&](const QString &poste, int n, const QString &attendu) {
        const QString e = entete(poste, n);
        const QString t = ligneTest(poste, n);
        const QHash<QString, int> la = parFichier.value(attendu);
        if (la.value(e) == 0 || la.value(t) == 0) {
            ++b.seancesPerdues;
            probleme(b, QStringLiteral("missing from %1: %2").arg(attendu, t.trimmed()));
        } else if (la.value(e) > 1 || la.value(t) > 1) {
            ++b.doublons;
            probleme(b, QStringLiteral("twice: ") + t.trimmed());
        }
        for (auto it = parFichier.cbegin(); it != parFichier.cend(); ++it) {
            if (it.key() != attendu && it.value().value(e) > 0) {
                ++b.malPlacees;
                probleme(b, QStringLiteral("in the wrong file %1: %2").arg(it.key(), t.trimmed()));
            }
        }
    };
    for (int i = 0; i < 2; ++i) {
        for (const int n : std::as_const(signalees[i]))
            verifie(noms.at(i), n, final);
        verifie(noms.at(i), suivants.at(i), autre + QStringLiteral(".txt"));
    }
    for (const int n : std::as_const(profs))
        verifie(QStringLiteral("PROFESSEUR"), n, final);
    // Nothing beside the files.
    compteRestesDuDossier(b, eleves, restes);
    return b;
}

inline QString texte(const Bilan &b)
{
    return (b.perduesALaFin >= 0 ? QStringLiteral("lost at the end %1, ").arg(b.perduesALaFin) : QString())
           + QStringLiteral("rounds %1, sessions reported %2, sessions lost %3, files cut %4, duplicates %5, "
                          "copies seen after kills %6, debris left %7, kept on a workstation %8, merges %9, "
                          "renames %10, files %11, longest save %12 ms, in a wrong file %13")
        .arg(b.tours)
        .arg(b.seancesSignalees)
        .arg(b.seancesPerdues)
        .arg(b.fichiersCoupes)
        .arg(b.doublons)
        .arg(b.copiesVues)
        .arg(b.copiesRestantes)
        .arg(b.gardeesLocalement)
        .arg(b.fusions)
        .arg(b.renommages)
        .arg(b.fichiers)
        .arg(b.attenteMaxMs)
        .arg(b.malPlacees);
}

} // namespace SaveCampaign
