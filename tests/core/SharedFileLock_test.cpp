// The lock that guards a pupil file's read-modify-write, on a local disk and
// on the school's file server seen from two workstations.
#include "core/LockSweep.h"
#include "core/SharedFileLock.h"
#include "core/TextFile.h"
#include "support/ShareRoots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using ShareRoots::OnEachDisk;

class SharedFileLockTest : public OnEachDisk
{
protected:
    QString fichierA() const { return folder->a(QStringLiteral("Eleves/Dupont_Jean.txt")); }
    QString fichierB() const { return folder->b(QStringLiteral("Eleves/Dupont_Jean.txt")); }

    // Everything left in the pupils' folder: after a lock is let go, nothing.
    QStringList restes() const
    {
        return QDir(folder->a(QStringLiteral("Eleves")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // A lock as another owner leaves it: a folder with its owner inside, or
    // (older copies of the program) a plain file; nullptr content: a folder
    // whose owner was never written.
    void ecritVerrou(const QByteArray &contenu, bool enDossier = true) const
    {
        const QString verrou = SharedFileLock::lockPathFor(fichierA());
        QDir().mkpath(enDossier ? verrou : folder->a(QStringLiteral("Eleves")));
        if (!enDossier)
            ASSERT_TRUE(TextFile::saveBytes(verrou, contenu));
        else if (!contenu.isNull())
            ASSERT_TRUE(TextFile::saveBytes(verrou + QStringLiteral("/owner"), contenu));
    }
};

// A process of this machine that has ended, as a lock names its owner.
QByteArray proprietaireMort()
{
    qint64 pid = 999999;
#ifdef Q_OS_UNIX
    const pid_t enfant = fork();
    if (enfant == 0)
        _exit(0);
    waitpid(enfant, nullptr, 0);
    pid = enfant;
#endif
    return QByteArray::number(pid) + "\ntabulon\n" + QSysInfo::machineHostName().toUtf8() + '\n'
           + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + "\ntabulon 1234abcd 0\n";
}

TEST_P(SharedFileLockTest, ALiveLockIsWaitedForByTheOtherWorkstationThenTakenAndLeavesNothing)
{
    SharedFileLock posteA(fichierA());
    QString erreur;
    ASSERT_TRUE(posteA.lock(&erreur)) << erreur.toStdString();

    SharedFileLock posteB(fichierB());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(posteB.lock(&erreur, 400));
    EXPECT_GE(t.elapsed(), 350);
    EXPECT_TRUE(posteB.wasBusy());
    EXPECT_TRUE(erreur.contains(QStringLiteral("autre poste"))) << erreur.toStdString();

    posteA.unlock();
    t.restart();
    ASSERT_TRUE(posteB.lock(&erreur, 2000)) << erreur.toStdString();
    EXPECT_LT(t.elapsed(), 1000);
    posteB.unlock();
    EXPECT_EQ(restes(), QStringList());
}

// Each abandoned lock is taken over within its bound; the bound for another
// machine's lock is the stated one (kStaleMs), and never past 10 s.
TEST_P(SharedFileLockTest, AnAbandonedLockIsTakenOverWithinItsBound)
{
    const struct
    {
        const char *quoi;
        QByteArray contenu;
        bool enDossier;
        int auMoinsMs;
        int auPlusMs;
        bool fichierEnTrop = false;  // a file Explorer writes in any folder it shows
    } cas[] = {
        {"a process of this machine that ended", proprietaireMort(), true, 0, 1500},
        {"released but not deleted", "libre\n", true, 0, 1500},
        // An older copy of the program between creating the folder and
        // writing its owner may be paused there as anywhere else.
        {"created and never written", QByteArray(), true, SharedFileLock::kStaleMs - 100, 10000},
        {"another machine that stopped", "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n", true,
         SharedFileLock::kStaleMs - 100, 10000},
        {"an older copy of the program, another machine", "4242\ntabulon\npc-du-fond\n", false,
         SharedFileLock::kStaleMs - 100, 10000},
        {"a process of this machine that ended, a stray file beside its owner", proprietaireMort(), true, 0, 1500,
         true},
        {"another machine that stopped, a stray file beside its owner", "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n",
         true, SharedFileLock::kStaleMs - 100, 10000, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        ecritVerrou(c.contenu, c.enDossier);
        if (c.fichierEnTrop)
            ASSERT_TRUE(TextFile::saveBytes(SharedFileLock::lockPathFor(fichierA()) + QStringLiteral("/desktop.ini"),
                                            "[.ShellClassInfo]\r\n"));
        SharedFileLock posteB(fichierB());
        QElapsedTimer t;
        t.start();
        QString erreur;
        ASSERT_TRUE(posteB.lock(&erreur, 12000)) << erreur.toStdString();
        EXPECT_GE(t.elapsed(), c.auMoinsMs);
        EXPECT_LE(t.elapsed(), c.auPlusMs);
        posteB.unlock();
        EXPECT_EQ(restes().join(u' ').toStdString(), "");
    }
}

// The owner rewrites its lock while it holds it: a waiter that would take a
// silent lock over after 2.5 s leaves a live one alone however long it lasts.
TEST_P(SharedFileLockTest, ALiveOwnerIsNeverTakenOverHoweverLongItHolds)
{
    SharedFileLock posteA(fichierA());
    QString erreur;
    ASSERT_TRUE(posteA.lock(&erreur));
    SharedFileLock posteB(fichierB(), 2500);
    EXPECT_FALSE(posteB.lock(&erreur, 5000));
    EXPECT_TRUE(posteB.wasBusy());
    EXPECT_TRUE(posteA.isLocked());
    posteA.unlock();
    EXPECT_EQ(restes().join(u' ').toStdString(), "");
}

// A take-over guard left by a machine that died in the middle of one is
// removed as it stands, never guarded in turn.
TEST_P(SharedFileLockTest, AnAbandonedTakeOverGuardIsRemovedWithoutAGuardOfItsOwn)
{
    ecritVerrou("4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n");
    ASSERT_TRUE(TextFile::saveBytes(SharedFileLock::guardPathFor(fichierA()) + QStringLiteral("/owner"),
                                    "77\ntabulon\npc-du-fond\n"));
    SharedFileLock posteB(fichierB(), 1000);
    QElapsedTimer t;
    t.start();
    QString erreur;
    ASSERT_TRUE(posteB.lock(&erreur, 8000)) << erreur.toStdString();
    EXPECT_LT(t.elapsed(), 1000 + SharedFileLock::kGuardStaleMs + 2000);
    posteB.unlock();
    EXPECT_EQ(restes(), QStringList());
}

// An owner that stalled past the stale time and was taken over must not
// remove the lock that is someone else's now.
TEST_P(SharedFileLockTest, LettingGoNeverRemovesAnotherOwnersLock)
{
    SharedFileLock posteA(fichierA());
    QString erreur;
    ASSERT_TRUE(posteA.lock(&erreur));
    const QByteArray autre = "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n";
    ecritVerrou(autre);
    posteA.unlock();
    QFile f(SharedFileLock::lockPathFor(fichierB()) + QStringLiteral("/owner"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), autre);
}

// The server refuses to delete a file another workstation holds open, if only
// to read it: the owner's release waits for the reader instead of leaving its
// lock behind; a save replacing a file that is being read does the same.
TEST_P(SharedFileLockTest, AFileBeingReadElsewhereIsStillReleasedAndReplaced)
{
    SharedFileLock posteA(fichierA());
    QString erreur;
    ASSERT_TRUE(posteA.lock(&erreur));
    {
        QFile lecteur(SharedFileLock::lockPathFor(fichierB()) + QStringLiteral("/owner"));
        ASSERT_TRUE(lecteur.open(QIODevice::ReadOnly));
        std::thread ferme([&] {
            QThread::msleep(300);
            lecteur.close();
        });
        posteA.unlock();
        ferme.join();
    }
    // The other workstation's client may show the name for a moment longer.
    EXPECT_EQ(restes(), QStringList());

    ASSERT_TRUE(TextFile::saveLines(fichierA(), {QStringLiteral("avant")}));
    QFile lecteur(fichierB());
    ASSERT_TRUE(lecteur.open(QIODevice::ReadOnly));
    std::thread ferme([&] {
        QThread::msleep(300);
        lecteur.close();
    });
    const bool enregistre = TextFile::saveLines(fichierA(), {QStringLiteral("après")}, &erreur);
    ferme.join();
    EXPECT_TRUE(enregistre) << erreur.toStdString();
    EXPECT_EQ(TextFile::loadLines(fichierB()), QStringList{QStringLiteral("après")});
}

// Two workstations counting in one file under the lock, as fast as they can:
// no increment may be lost, which it is the moment both hold the lock at once.
TEST_P(SharedFileLockTest, TwoWorkstationsNeverHoldTheLockAtOnce)
{
    constexpr int kParPoste = 40;
    ASSERT_TRUE(TextFile::saveLines(fichierA(), {QStringLiteral("0")}));
    std::atomic<int> echecs{0};
    const auto compte = [&](const QString &fichier) {
        for (int i = 0; i < kParPoste; ++i) {
            SharedFileLock verrou(fichier);
            QString erreur;
            if (!verrou.lock(&erreur)) {
                ++echecs;
                ADD_FAILURE() << erreur.toStdString();
                continue;
            }
            const int n = TextFile::loadLines(fichier).value(0).toInt();
            TextFile::ReplaceOptions options;
            options.stillOwner = [&] { return verrou.stillOwned(); };
            if (!TextFile::saveLines(fichier, {QString::number(n + 1)}, &erreur, options)) {
                ++echecs;
                ADD_FAILURE() << erreur.toStdString();
            }
        }
    };
    std::thread posteA(compte, fichierA());
    std::thread posteB(compte, fichierB());
    posteA.join();
    posteB.join();
    EXPECT_EQ(echecs, 0);
    EXPECT_EQ(TextFile::loadLines(fichierA()), QStringList{QString::number(2 * kParPoste)});
    EXPECT_EQ(restes(), QStringList{QStringLiteral("Dupont_Jean.txt")});
}

// A guard left by a waiter that died beside another machine's dead lock
// costs no more than the lock's own stale time.
TEST_P(SharedFileLockTest, AGuardLeftBesideADeadLockDoesNotLengthenTheTakeOver)
{
    ecritVerrou("4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n");
    ASSERT_TRUE(TextFile::saveBytes(SharedFileLock::guardPathFor(fichierA()) + QStringLiteral("/owner"),
                                    "77\ntabulon\npc-du-fond\n"));
    SharedFileLock posteB(fichierB());
    QElapsedTimer t;
    t.start();
    QString erreur;
    ASSERT_TRUE(posteB.lock(&erreur)) << erreur.toStdString();
    EXPECT_LT(t.elapsed(), SharedFileLock::kStaleMs + 1000);
    posteB.unlock();
    EXPECT_EQ(restes().join(u' ').toStdString(), "");
}

// A stray file put in the lock while it is held, and a take-over guard left
// by a waiter that died: neither keeps the next save waiting.
TEST_P(SharedFileLockTest, DebrisInOrBesideTheLockNeverHoldsUpTheNextOwner)
{
    ASSERT_TRUE(TextFile::saveBytes(SharedFileLock::guardPathFor(fichierA()) + QStringLiteral("/owner"),
                                    "77\ntabulon\npc-du-fond\n"));
    SharedFileLock posteA(fichierA());
    QString erreur;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(posteA.lock(&erreur, 2000)) << erreur.toStdString();
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_FALSE(QFileInfo::exists(SharedFileLock::guardPathFor(fichierB())));
    ASSERT_TRUE(TextFile::saveBytes(SharedFileLock::lockPathFor(fichierA()) + QStringLiteral("/desktop.ini"), "x"));
    posteA.unlock();
    SharedFileLock posteB(fichierB());
    t.restart();
    ASSERT_TRUE(posteB.lock(&erreur, 2000)) << erreur.toStdString();
    EXPECT_LT(t.elapsed(), 1000);
    posteB.unlock();
    EXPECT_EQ(restes().join(u' ').toStdString(), "");
}

// Another workstation watching the lock never sees it without its owner: a
// waiter that met an empty lock folder could not tell a live owner from a dead one.
TEST_P(SharedFileLockTest, ALockIsNeverSeenWithoutItsOwner)
{
    // Through the share's client a folder's presence comes from its cache:
    // a lock let go of still "is there" for a moment, owner gone, so this
    // watcher cannot tell; the lock's own reads open the folder instead.
    if (GetParam() == ShareRoots::Where::SambaShare)
        GTEST_SKIP() << "the client's cached folder presence cannot be watched from outside";
    const QString verrouVuDeB = SharedFileLock::lockPathFor(fichierB());
    std::atomic<bool> fini{false};
    std::atomic<int> vus{0};
    std::atomic<int> sansProprietaire{0};
    // The lock folder's identity, so that one let go of and taken again
    // between two looks is not taken for one folder without its owner.
    const auto identite = [&]() -> qint64 {
        struct stat st;
        return ::stat(QFile::encodeName(verrouVuDeB).constData(), &st) == 0 && S_ISDIR(st.st_mode) ? qint64(st.st_ino)
                                                                                                  : -1;
    };
    std::thread observateur([&] {
        while (!fini) {
            const qint64 avant = identite();
            if (avant < 0)
                continue;
            QByteArray contenu;
            bool manquant = false;
            // Gone meanwhile (let go of) is fine; there and empty is not.
            if (TextFile::readBytes(verrouVuDeB + QStringLiteral("/owner"), &contenu, 4096, &manquant))
                ++vus;
            else if (manquant && identite() == avant)
                ++sansProprietaire;
        }
    });
    for (int i = 0; i < 60; ++i) {
        SharedFileLock posteA(fichierA());
        QString erreur;
        ASSERT_TRUE(posteA.lock(&erreur)) << erreur.toStdString();
        QThread::msleep(2);
    }
    fini = true;
    observateur.join();
    EXPECT_GT(vus, 0);
    EXPECT_EQ(sansProprietaire, 0);
}

// An owner that stalled was taken over: its save must not replace the file,
// which the new owner may have written since; its copy goes. A read of the
// lock that fails for a moment is not a loss: the owner keeps beating.
TEST_P(SharedFileLockTest, AnOwnerTakenOverWritesNothingAndAFailedReadDoesNotStopTheBeat)
{
    ASSERT_TRUE(TextFile::saveLines(fichierA(), {QStringLiteral("avant")}));
    const QString proprietaire = SharedFileLock::lockPathFor(fichierA()) + QStringLiteral("/owner");
    SharedFileLock posteA(fichierA());
    QString erreur;
    ASSERT_TRUE(posteA.lock(&erreur));
    TextFile::ReplaceOptions options;
    options.stillOwner = [&] { return posteA.stillOwned(); };
    bool perdu = true;
    options.ownerLost = &perdu;

    // The owner cannot be read for more than two beats, then can again: a
    // folder takes its place, swapped in and out in one step each (the
    // share's client cannot swap, so there only the take-over is tried).
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    if (GetParam() == ShareRoots::Where::LocalDisk) {
        const QByteArray f = QFile::encodeName(proprietaire);
        const QByteArray d = QFile::encodeName(proprietaire + QStringLiteral("-dossier"));
        ASSERT_TRUE(QDir().mkdir(proprietaire + QStringLiteral("-dossier")));
        const auto echange = [&] {
            return ::syscall(SYS_renameat2, AT_FDCWD, f.constData(), AT_FDCWD, d.constData(), 2 /*RENAME_EXCHANGE*/) == 0;
        };
        QByteArray sien;
        ASSERT_TRUE(TextFile::readBytes(proprietaire, &sien, 4096));
        ASSERT_TRUE(echange());
        QThread::msleep(SharedFileLock::kBeatMs * 2 + 500);
        ASSERT_TRUE(echange());
        ASSERT_TRUE(QDir().rmdir(proprietaire + QStringLiteral("-dossier")));
        QThread::msleep(SharedFileLock::kBeatMs + 500);
        QByteArray apres;
        ASSERT_TRUE(TextFile::readBytes(proprietaire, &apres, 4096));
        EXPECT_NE(apres, sien) << "the beat stopped";
    }
#endif
    EXPECT_TRUE(posteA.stillOwned());
    EXPECT_TRUE(TextFile::saveLines(fichierA(), {QStringLiteral("par A")}, &erreur, options)) << erreur.toStdString();
    EXPECT_FALSE(perdu);

    // Taken over, as another workstation does after the stale time.
    ASSERT_TRUE(TextFile::saveBytes(proprietaire, "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n"));
    ASSERT_TRUE(TextFile::saveLines(fichierB(), {QStringLiteral("par A"), QStringLiteral("par B")}));
    EXPECT_FALSE(posteA.stillOwned());
    EXPECT_FALSE(TextFile::saveLines(fichierA(), {QStringLiteral("par A"), QStringLiteral("encore A")}, &erreur, options));
    EXPECT_TRUE(perdu);
    EXPECT_EQ(TextFile::loadLines(fichierB()), (QStringList{QStringLiteral("par A"), QStringLiteral("par B")}));
    EXPECT_EQ(TextFile::copiesOf(fichierA()), QStringList());
}

// A workstation died holding the lock of a name the teacher has since taken
// away, and no save of that name comes again: the start's sweep clears the
// lock and what was set aside beside it once its owner has been silent long
// enough by the server's clock. A live owner's lock of a file not yet
// written (a new pupil's first save) stays, and so does the lock of a file
// that is there, which its next save takes over.
TEST_P(SharedFileLockTest, TheSweepClearsOnlySilentLocksBesideFilesThatAreGone)
{
    const QString eleves = folder->a(QStringLiteral("Eleves"));
    const auto verrou = [&](const char *cle) {
        return SharedFileLock::lockPathFor(eleves + u'/' + QLatin1StringView(cle) + QStringLiteral(".txt"));
    };
    const QByteArray mort = "4242\ntabulon\npc-du-fond\n\n\ntabulon 99ff 3\n";
    ASSERT_TRUE(TextFile::saveBytes(verrou("Parti_Jean") + QStringLiteral("/owner"), mort));
    ASSERT_TRUE(TextFile::saveBytes(verrou("Parti_Jean") + QStringLiteral("/desktop.ini"), "x"));
    ASSERT_TRUE(TextFile::saveBytes(verrou("Parti_Jean") + QStringLiteral(".old-1234/owner"), mort));
    ASSERT_TRUE(TextFile::saveLines(eleves + QStringLiteral("/Reste_Jean.txt"), {QStringLiteral("S")}));
    ASSERT_TRUE(TextFile::saveBytes(verrou("Reste_Jean") + QStringLiteral("/owner"), mort));
    SharedFileLock vivant(folder->b(QStringLiteral("Eleves/Nouveau_Jean.txt")));
    QString erreur;
    ASSERT_TRUE(vivant.lock(&erreur)) << erreur.toStdString();

    constexpr int silence = 2500;
    EXPECT_EQ(LockSweep::clearBesideMissingFiles(eleves, silence), 0) << "a lock written just now is not silent";
    EXPECT_TRUE(QFileInfo::exists(verrou("Parti_Jean")));
    QThread::msleep(silence + 1000);
    EXPECT_EQ(LockSweep::clearBesideMissingFiles(eleves, silence), 1);
    EXPECT_TRUE(vivant.stillOwned());
    EXPECT_EQ(restes().join(u' ').toStdString(), "Nouveau_Jean.txt.lock Reste_Jean.txt Reste_Jean.txt.lock");
}

TABULON_ON_EACH_DISK(SharedFileLockTest);

} // namespace
