// Short runs of the crash and race campaigns (bench/save_campaign runs the
// long ones). This executable is also the recorder its children run.
#include "support/SaveCampaign.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString programme;

// Two workstations on the local disk: one pupils' folder, a local folder each.
QList<SaveCampaign::Poste> postes(const QTemporaryDir &dossier)
{
    return {{dossier.path() + QStringLiteral("/serveur"), dossier.path() + QStringLiteral("/poste-a")},
            {dossier.path() + QStringLiteral("/serveur"), dossier.path() + QStringLiteral("/poste-b")}};
}

TEST(SaveCampaign, AKilledRecorderNeverCutsTheFileNorLosesAReportedSession)
{
    QTemporaryDir dossier;
    const SaveCampaign::Bilan b = SaveCampaign::coupures(programme, postes(dossier), 40, 20261210);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_EQ(b.fichiersCoupes, 0);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.copiesRestantes, 0);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
    // The kills must have fallen while sessions were being recorded.
    EXPECT_GT(b.seancesSignalees, 0);
}

TEST(SaveCampaign, TwoWorkstationsAndTheTeacherKeepEverySessionOnce)
{
    QTemporaryDir dossier;
    const SaveCampaign::Bilan b = SaveCampaign::course(programme, postes(dossier), 60);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_EQ(b.seancesSignalees, 122);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.doublons, 0);
    EXPECT_EQ(b.fichiersCoupes, 0);
    EXPECT_GT(b.fusions, 0);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
}

TEST(SaveCampaign, ATeacherRenamingThePupilMidSessionLosesAndDoublesNothing)
{
    QTemporaryDir dossier;
    const SaveCampaign::Bilan b = SaveCampaign::renommages(programme, postes(dossier), 40, 20261210);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_EQ(b.renommages, 40);
    // Sessions were recorded between the renames, under the old name.
    EXPECT_GT(b.seancesSignalees, 40);
    EXPECT_GT(b.fichiers, 1);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.doublons, 0);
    EXPECT_EQ(b.fichiersCoupes, 0);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
}

// A workstation stopped past the take-over time while it may hold the lock:
// when it goes on, what it read before never overwrites the other's saves.
#ifdef Q_OS_UNIX
TEST(SaveCampaign, AWorkstationStoppedPastTheTakeOverOverwritesNothing)
{
    QTemporaryDir dossier;
    int sousVerrou = 0;
    const SaveCampaign::Bilan b = SaveCampaign::arrets(programme, postes(dossier), 2, 20261211, &sousVerrou);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_GT(b.seancesSignalees, 20);
    // The stops must have fallen while the stopped workstation held the lock.
    EXPECT_GT(sousVerrou, 0);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.doublons, 0);
    EXPECT_EQ(b.fichiersCoupes, 0);
    EXPECT_LE(b.attenteMaxMs, SaveCampaign::kAttenteMaxMs);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
}
#endif

// The server deletes the file and then refuses the rename, now and then, and
// recorders are killed at random, some between the two: every session
// reported is on the server at the end, once, and some were kept on the
// workstation on the way.
TEST(SaveCampaign, AReplaceThatFailsOrIsCutAfterTheDeleteLosesNoSession)
{
    QTemporaryDir dossier;
    const SaveCampaign::Bilan b = SaveCampaign::coupures(programme, postes(dossier), 12, 20261211, 5000, 10);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_EQ(b.fichiersCoupes, 0);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.copiesRestantes, 0);
    EXPECT_GT(b.gardeesLocalement, 0);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
}

// Sessions kept on two workstations while the teacher renames the pupil and
// joins his file into others: each ends in his file of the end, once.
TEST(SaveCampaign, SessionsKeptWhileTheTeacherRenamesAndMergesEndInThePupilsFile)
{
    QTemporaryDir dossier;
    const SaveCampaign::Bilan b = SaveCampaign::gardees(programme, postes(dossier), 6, 20261212);
    SCOPED_TRACE(SaveCampaign::texte(b).toStdString());
    EXPECT_EQ(b.renommages, 3);
    EXPECT_EQ(b.fusions, 3);
    EXPECT_GT(b.gardeesLocalement, 0);
    EXPECT_EQ(b.seancesPerdues, 0);
    EXPECT_EQ(b.doublons, 0);
    EXPECT_EQ(b.malPlacees, 0);
    EXPECT_LE(b.attenteMaxMs, SaveCampaign::kAttenteMaxMs);
    EXPECT_TRUE(b.problemes.isEmpty()) << b.problemes.join(u'\n').toStdString();
    // The files say more than the figures: a failed run leaves them.
    if (::testing::Test::HasFailure()) {
        dossier.setAutoRemove(false);
        std::printf("the campaign's files are left in %s\n", qPrintable(dossier.path()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (SaveCampaign::estEnregistreur(argc, argv))
        return SaveCampaign::enregistreur(argc, argv);
    programme = QString::fromLocal8Bit(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
