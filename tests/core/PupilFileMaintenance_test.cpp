/*
 * Exercises the renaming, merging and deletion of pupil history files together with the class
 * links that point at them. The fixture builds, in a fresh temporary directory, a school folder
 * holding one "<key>.txt" history per pupil and, under "<year>/<class>", one "<key>.lnk" per class
 * membership aimed at that history. A FakeSystem stands in for the operating system's recycle bin
 * and lists what it was asked to recycle. Each test checks the successful call and also that a
 * refused or blocked call leaves files, links and that list as they were.
 */
#include "core/HistoryLines.h"
#include "core/PupilFileMaintenance.h"
#include "core/SharedFileLock.h"
#include "core/ShellLink.h"
#include "core/TextFile.h"
#include "support/FakeSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture shared by the tests below: dir is recreated for each test, so no file survives from one
// test to the next, and ecole is the school folder inside it, named with an accent so non-ASCII
// paths are covered.
class Maintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An invalid temporary directory would leave every path below pointing nowhere; the fatal
        // assertion stops the test before anything is written.
        ASSERT_TRUE(dir.isValid());
        ecole = dir.filePath("Eleves/Collège");
        // With recycleRemoves set, a path handed to the fake recycle bin is also gone afterwards,
        // so the tests can check both that links vanished and how many went through the bin.
        systeme.recycleRemoves = true;
    }

    // Path of a pupil's history, which lies directly in the school folder whatever classes the
    // pupil is in.
    QString fichier(const QString &cle) const { return ecole + "/" + cle + ".txt"; }
    // Path of a class link; classe is a "year/class" pair such as "2006-2007/61", so the link
    // lands in ecole/2006-2007/61.
    QString lien(const QString &classe, const QString &cle) const { return ecole + "/" + classe + "/" + cle + ".lnk"; }

    // Writes a pupil's history and one link per listed class, each aimed at that history; an empty
    // class list gives a pupil in no class, as the deletion tests use.
    void eleve(const QString &cle, const QStringList &lignes, const QStringList &classes)
    {
        ASSERT_TRUE(TextFile::saveLines(fichier(cle), lignes));
        for (const QString &c : classes) {
            QDir().mkpath(ecole + "/" + c);
            ASSERT_TRUE(ShellLink::write(lien(c, cle), fichier(cle)));
        }
    }

    // One session: a header made by HistoryLines::entete_seance for the given date and start, then
    // a single APPRENTISSAGE line starting at the same time. Sessions told apart by date let the
    // merge checks see where each line came from and in what order it ends up.
    static QStringList seance(const QString &date, const QString &debut)
    {
        return {HistoryLines::entete_seance("Lundi", date, debut, "10:00:00", "P"),
                "\tAPPRENTISSAGE de " + debut + " à 10:00:00: 12 répétitions"};
    }

    QTemporaryDir dir;
    QString ecole;
    // Records, in recycled, each path it is asked to send to the recycle bin.
    FakeSystem systeme;
};

} // namespace

TEST_F(Maintenance, RenameCarriesTheLinksOfEveryYearAndRefusesWithoutTouchingAnything)
{
    eleve("Dupon_Jean", seance("13/11/2006", "09:00:00"), {"2005-2006/51", "2006-2007/61"});
    eleve("Martin_Léa", seance("14/11/2006", "09:00:00"), {"2006-2007/61"});
    ASSERT_TRUE(TextFile::saveLines(ecole + "/Dupon_Jean.ini", {"[config perso]"}));

    // Each refusal gives the new name tried, the key of the file to rename, and a fragment the
    // French error message must contain.
    struct Refus { const char *nom; const char *fichier; const char *attendu; };
    // In order: a name already taken, the same name in other letter case (so the clash check
    // ignores case), an empty name, a name with no "_" between surname and first name, a name
    // holding a path separator, and a source file that does not exist.
    for (const Refus &r : {Refus{"Martin_Léa", "Dupon_Jean", "existe déjà"}, Refus{"martin_léa", "Dupon_Jean", "existe déjà"},
                           Refus{"", "Dupon_Jean", "nouveau nom"}, Refus{"Dupont", "Dupon_Jean", "Nom_Prénom"},
                           Refus{"Du/pont_Jean", "Dupon_Jean", "nom de fichier"},
                           Refus{"Dupont_Jean", "Absent_Paul", "n'existe pas"}}) {
        QString erreur;
        EXPECT_FALSE(PupilFileMaintenance::renomme(systeme, fichier(r.fichier), r.nom, &erreur)) << r.nom;
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(r.attendu))) << erreur.toStdString();
    }
    // After every refusal the original history and its links must still be there and nothing may
    // have reached the recycle bin.
    EXPECT_TRUE(QFileInfo::exists(fichier("Dupon_Jean")));
    EXPECT_TRUE(QFileInfo::exists(lien("2006-2007/61", "Dupon_Jean")));
    EXPECT_TRUE(systeme.recycled.isEmpty());

    QString erreur;
    int liens = 0;
    // The new name has spaces around it and is still accepted as "Dupont_Jean", so renomme trims
    // it first; the last argument receives the number of links rewritten.
    ASSERT_TRUE(PupilFileMaintenance::renomme(systeme, fichier("Dupon_Jean"), " Dupont_Jean ", &erreur, &liens))
        << erreur.toStdString();
    // Two links, one per school year, not only the current year's.
    EXPECT_EQ(liens, 2);
    EXPECT_FALSE(QFileInfo::exists(fichier("Dupon_Jean")));
    EXPECT_EQ(TextFile::loadLines(fichier("Dupont_Jean")), seance("13/11/2006", "09:00:00"));
    // The settings file beside the history follows the new name.
    EXPECT_TRUE(QFileInfo::exists(ecole + "/Dupont_Jean.ini"));
    for (const QString c : {"2005-2006/51", "2006-2007/61"}) {
        EXPECT_FALSE(QFileInfo::exists(lien(c, "Dupon_Jean"))) << c.toStdString();
        // The link under the new name must aim at the renamed history, not merely exist.
        EXPECT_EQ(ShellLink::readTarget(lien(c, "Dupont_Jean")), fichier("Dupont_Jean")) << c.toStdString();
    }
    // Two paths reached the recycle bin, the same count as the old links replaced.
    EXPECT_EQ(systeme.recycled.size(), 2);
    // The other pupil's link is left alone.
    EXPECT_TRUE(QFileInfo::exists(lien("2006-2007/61", "Martin_Léa")));
}

TEST_F(Maintenance, ARenameWaitsForASessionBeingRecordedElsewhere)
{
    eleve("Dupon_Jean", seance("13/11/2006", "09:00:00"), {"2006-2007/61"});
    // Another workstation is writing this pupil's session.
    SharedFileLock autrePoste(fichier("Dupon_Jean"), 60000);
    QString erreur;
    // The lock is taken before the rename starts, so the rename meets it already held.
    ASSERT_TRUE(autrePoste.lock(&erreur));
    // With the last argument at 200 the call gives up quickly instead of waiting on the other
    // workstation; it fails with a message and moves nothing.
    EXPECT_FALSE(PupilFileMaintenance::renomme(systeme, fichier("Dupon_Jean"), "Dupont_Jean", &erreur, nullptr, 200));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fichier("Dupon_Jean")));
    EXPECT_FALSE(QFileInfo::exists(fichier("Dupont_Jean")));
    EXPECT_TRUE(QFileInfo::exists(lien("2006-2007/61", "Dupon_Jean")));
    autrePoste.unlock();
    // Once the other lock is released the same call succeeds, so the refusal came from the lock
    // alone.
    EXPECT_TRUE(PupilFileMaintenance::renomme(systeme, fichier("Dupon_Jean"), "Dupont_Jean", &erreur, nullptr, 200));
}

TEST_F(Maintenance, MergeJoinsTheHistoriesAndTheClassesBothWays)
{
    // Durant_Eva also holds the 13/11 session, written after her 14/11 one, so the merge must both
    // order by date and drop the repeated session.
    eleve("Durand_Eva", seance("13/11/2006", "09:00:00"), {"2006-2007/61"});
    eleve("Durant_Eva", seance("14/11/2006", "09:00:00") + seance("13/11/2006", "09:00:00"), {"2006-2007/62"});
    QString erreur;
    // Merging a file with itself is refused.
    EXPECT_FALSE(PupilFileMaintenance::fusionne(fichier("Durand_Eva"), fichier("Durand_Eva"), &erreur));
    // A missing second file is refused as well.
    EXPECT_FALSE(PupilFileMaintenance::fusionne(fichier("Durand_Eva"), fichier("Absent_Eva"), &erreur));

    ASSERT_TRUE(PupilFileMaintenance::fusionne(fichier("Durand_Eva"), fichier("Durant_Eva"), &erreur))
        << erreur.toStdString();
    // Expected text in both files: 13/11 then 14/11, the repeated session kept once.
    const QStringList attendu = seance("13/11/2006", "09:00:00") + seance("14/11/2006", "09:00:00");
    EXPECT_EQ(TextFile::loadLines(fichier("Durand_Eva")), attendu);
    EXPECT_EQ(TextFile::loadLines(fichier("Durant_Eva")), attendu);
    // Classes go both ways: each key gains a link in the other's class, aimed at its own history.
    EXPECT_EQ(ShellLink::readTarget(lien("2006-2007/62", "Durand_Eva")), fichier("Durand_Eva"));
    EXPECT_EQ(ShellLink::readTarget(lien("2006-2007/61", "Durant_Eva")), fichier("Durant_Eva"));
    // The links each pupil had before are kept.
    EXPECT_TRUE(QFileInfo::exists(lien("2006-2007/61", "Durand_Eva")));
    EXPECT_TRUE(QFileInfo::exists(lien("2006-2007/62", "Durant_Eva")));
}

// A pupil first registered without a class, then in a class: his two files
// are merged, and the classes go to the file of the school folder. Two
// unrelated schools are still refused.
TEST_F(Maintenance, MergeTakesTheSchoolsOwnOutOfClassFolder)
{
    // The class history holds 14/11 and has links in two school years.
    eleve("Leroy_Tom", seance("14/11/2006", "09:00:00"), {"2005-2006/51", "2006-2007/61"});
    const QString horsClasse = ecole + "/Hors classe/Leroy_Tom.txt";
    QDir().mkpath(ecole + "/Hors classe");
    ASSERT_TRUE(TextFile::saveLines(horsClasse, seance("13/11/2006", "09:00:00")));
    // Same key, but in the out-of-class folder of another school.
    const QString autreEcole = dir.filePath("Eleves/Ecole Jaurès/Hors classe/Leroy_Tom.txt");
    QDir().mkpath(QFileInfo(autreEcole).path());
    ASSERT_TRUE(TextFile::saveLines(autreEcole, seance("12/11/2006", "09:00:00")));

    QString erreur;
    // Files of two different school folders are refused with this exact message, and the class
    // file keeps its single session.
    EXPECT_FALSE(PupilFileMaintenance::fusionne(autreEcole, fichier("Leroy_Tom"), &erreur));
    EXPECT_EQ(erreur, "Les deux fichiers doivent être dans le même dossier d'établissement.");
    EXPECT_EQ(TextFile::loadLines(fichier("Leroy_Tom")), seance("14/11/2006", "09:00:00"));

    const QStringList attendu = seance("13/11/2006", "09:00:00") + seance("14/11/2006", "09:00:00");
    // The out-of-class file of the same school is accepted; afterwards both files hold 13/11 then
    // 14/11.
    ASSERT_TRUE(PupilFileMaintenance::fusionne(horsClasse, fichier("Leroy_Tom"), &erreur)) << erreur.toStdString();
    EXPECT_EQ(TextFile::loadLines(horsClasse), attendu);
    EXPECT_EQ(TextFile::loadLines(fichier("Leroy_Tom")), attendu);
    // The links of both years still aim at the class file, not at the out-of-class one.
    EXPECT_EQ(ShellLink::readTarget(lien("2005-2006/51", "Leroy_Tom")), fichier("Leroy_Tom"));
    EXPECT_EQ(ShellLink::readTarget(lien("2006-2007/61", "Leroy_Tom")), fichier("Leroy_Tom"));

    // Either way round, and under another key: the out-of-class file is in
    // no class, so the class file keeps its own classes and no more, and no
    // link is made for the out-of-class key.
    eleve("Leroy_Thomas", seance("15/11/2006", "09:00:00"), {"2006-2007/62"});
    ASSERT_TRUE(PupilFileMaintenance::fusionne(fichier("Leroy_Thomas"), horsClasse, &erreur)) << erreur.toStdString();
    // The out-of-class file, given second this time, gains Leroy_Thomas's 15/11 session.
    EXPECT_TRUE(TextFile::loadLines(horsClasse).contains(seance("15/11/2006", "09:00:00").first()));
    EXPECT_EQ(ShellLink::readTarget(lien("2006-2007/62", "Leroy_Thomas")), fichier("Leroy_Thomas"));
    EXPECT_FALSE(QFileInfo::exists(lien("2006-2007/62", "Leroy_Tom")));
    EXPECT_FALSE(QFileInfo::exists(lien("2006-2007/61", "Leroy_Thomas")));
}

TEST_F(Maintenance, DeleteKeepsTheFileInTheRecycleFolderAndDropsTheLinks)
{
    eleve("Parti_Paul", seance("13/11/2006", "09:00:00"), {"2005-2006/51", "2006-2007/61"});
    ASSERT_TRUE(TextFile::saveLines(ecole + "/Parti_Paul.ini", {"[config perso]"}));
    // Program folder, not created here; the recycle folder CorbeilleTabulon ends up inside it.
    const QString programme = dir.filePath("Programme");
    QString erreur;
    ASSERT_TRUE(PupilFileMaintenance::supprime(systeme, programme, fichier("Parti_Paul"), &erreur))
        << erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fichier("Parti_Paul")));
    // The history is moved with its content intact into the recycle folder.
    EXPECT_EQ(TextFile::loadLines(programme + "/CorbeilleTabulon/Parti_Paul.txt"), seance("13/11/2006", "09:00:00"));
    // Its settings file goes along.
    EXPECT_TRUE(QFileInfo::exists(programme + "/CorbeilleTabulon/Parti_Paul.ini"));
    // The links of both years are removed.
    EXPECT_FALSE(QFileInfo::exists(lien("2005-2006/51", "Parti_Paul")));
    EXPECT_FALSE(QFileInfo::exists(lien("2006-2007/61", "Parti_Paul")));

    // A file that is not there: refused, and nothing else happens.
    systeme.recycled.clear();
    EXPECT_FALSE(PupilFileMaintenance::supprime(systeme, programme, fichier("Parti_Paul"), &erreur));
    EXPECT_TRUE(systeme.recycled.isEmpty());
}

// A namesake, or the same pupil deleted again a year later: every copy stays
// in the recycle folder, each under a name of its own, letter case ignored
// as the share ignores it.
TEST_F(Maintenance, DeletingTheSameNameAgainKeepsEveryCopy)
{
    const QString programme = dir.filePath("Programme");
    const QString corbeille = programme + "/CorbeilleTabulon/";
    QDir().mkpath(corbeille);
    // An older copy under the same name in lower case; names being compared without case, it
    // already takes the plain name.
    ASSERT_TRUE(TextFile::saveLines(corbeille + "parti_paul.txt", {"copie de 2004"}));
    struct Cas { QString date; QString nom; bool ini; };
    // Expected names: the first deletion gets "(2)", the next "(3)"; only the first has a settings
    // file to carry.
    const Cas cas[] = {{"13/11/2006", "Parti_Paul (2).txt", true}, {"14/11/2007", "Parti_Paul (3).txt", false}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        // Recreated with no class, so only the history and possibly its settings are deleted.
        eleve("Parti_Paul", seance(c.date, "09:00:00"), {});
        if (c.ini) {
            ASSERT_TRUE(TextFile::saveLines(ecole + "/Parti_Paul.ini", {"[config perso]"}));
        }
        QString erreur;
        QString nom;
        ASSERT_TRUE(PupilFileMaintenance::supprime(systeme, programme, fichier("Parti_Paul"), &erreur, &nom))
            << erreur.toStdString();
        // nom receives the file name chosen in the recycle folder.
        EXPECT_EQ(nom, c.nom);
        EXPECT_EQ(TextFile::loadLines(corbeille + c.nom), seance(c.date, "09:00:00"));
    }
    // The older copy is never overwritten.
    EXPECT_EQ(TextFile::loadLines(corbeille + "parti_paul.txt"), QStringList{"copie de 2004"});
    // The settings took the name of their history.
    EXPECT_TRUE(QFileInfo::exists(corbeille + "Parti_Paul (2).ini"));
    // Four files: the old copy, "(2).txt", "(2).ini" and "(3).txt".
    EXPECT_EQ(QDir(corbeille).entryList(QDir::Files).size(), 4);
}

// The server deleted the pupil's file and then refused to put the new copy in
// its place; a save killed mid-write left a cut copy beside it a moment ago.
// The rename takes the file all the same (its whole copy put back first), and
// the cut copy, too young to be judged, goes along with it instead of staying
// beside a name nobody locks again.
TEST_F(Maintenance, ARenameTakesAFileLeftAsItsCopyAndTakesItsYoungDebrisAlong)
{
    eleve("Dupon_Jean", seance("13/11/2006", "09:00:00"), {"2006-2007/61"});
    const QString ancien = fichier("Dupon_Jean");
    // The history is left only under a suffixed name beside its own path, with nothing at the path
    // itself.
    ASSERT_TRUE(QFile::rename(ancien, ancien + ".a1b2c3"));
    // A truncated copy under another suffix, the cut debris described above.
    ASSERT_TRUE(TextFile::saveBytes(ancien + ".zz9yy8", "Séance du Lundi 13/11/2006 de 09"));
    QString erreur;
    // The rename succeeds though no file has the old name.
    ASSERT_TRUE(PupilFileMaintenance::renomme(systeme, ancien, "Dupont_Jean", &erreur)) << erreur.toStdString();
    // The new history holds the whole session, taken from the suffixed copy.
    EXPECT_EQ(TextFile::loadLines(fichier("Dupont_Jean")), seance("13/11/2006", "09:00:00"));
    // No copy stays beside the old name.
    EXPECT_TRUE(TextFile::copiesOf(ancien).isEmpty());
    // The debris moves to the new name with its suffix unchanged.
    EXPECT_EQ(TextFile::copiesOf(fichier("Dupont_Jean")), QStringList{fichier("Dupont_Jean") + ".zz9yy8"});
}
