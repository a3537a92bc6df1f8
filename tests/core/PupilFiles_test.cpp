/*
 * Covers the pieces behind pupil files: listing and pruning of school and class folders, the
 * program's own recycle folder, merging session histories line by line and file by file, writing
 * and reading the shell links that record class membership, the clean-up that moves a
 * workstation's local pupil files to the server, and the Identification steps a pupil goes through
 * at the start. The Nettoyage and Ident fixtures build a SessionState and an Environment over a
 * fresh temporary directory. Small helpers write history lines in the header and activity format
 * that HistoryMerge reads, and results are checked against the files left on disk.
 */
#include "core/HistoryMerge.h"
#include "core/Identification.h"
#include "core/MonopostCleanup.h"
#include "core/Paths.h"
#include "core/PupilFileMaintenance.h"
#include "core/PupilFolders.h"
#include "core/PupilKey.h"
#include "core/SessionState.h"
#include "core/ShellLink.h"
#include "core/SystemServices.h"
#include "core/TextFile.h"
#include "support/FakeSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

// Lets gtest print a failing QString as quoted text; it sits in Qt's namespace so
// argument-dependent lookup finds it for QString.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Writes a text file with the given lines, missing folders included, which the tests rely on; a
// failed ASSERT here only leaves this helper, and the calling test carries on.
void touch(const QString &path, const QStringList &lines = {})
{
    ASSERT_TRUE(TextFile::saveLines(path, lines));
}

// Builds a session header; for example entete("14/11/2006", "10:02:11", ...) yields a header whose
// sort key is "2006111410:02:11".
QString entete(const QString &date, const QString &debut, const QString &fin, const QString &poste)
{
    return QStringLiteral("Séance du Mardi %1 de %2 à %3 sur le poste \"%4\"").arg(date, debut, fin, poste);
}

// Builds a tab-indented activity line; with no data the line ends in a space after the end time.
QString activite(const QString &mot, const QString &debut, const QString &fin, const QString &donnees = {})
{
    return QStringLiteral("\t%1 de %2 à %3 %4").arg(mot, debut, fin, donnees);
}

} // namespace

// ---------------------------------------------------------------- folders

TEST(PupilFolders, ListsAndPrune)
{
    QTemporaryDir tmp;
    const QString ecole = tmp.filePath(QStringLiteral("Ecole"));
    for (const char *d : {"2006-2007", "2007-2008", "Hors classe", "autre"})
        ASSERT_TRUE(QDir().mkpath(Paths::join(ecole, QString::fromUtf8(d))));
    touch(Paths::join(ecole, u"Dupont_Jean.txt"_qs));
    // Upper-case ".TXT" is still listed by the "*.txt" pattern below.
    touch(Paths::join(ecole, u"Martin_Léa.TXT"_qs));
    // A settings file the pattern must skip.
    touch(Paths::join(ecole, u"notes.ini"_qs));

    // Only folders matching "2*", sorted by name.
    EXPECT_EQ(PupilFolders::listSubfolders(ecole, u"2*"_qs), (QStringList{u"2006-2007"_qs, u"2007-2008"_qs}));
    // Without a pattern every subfolder counts, four here.
    EXPECT_EQ(PupilFolders::listSubfolders(ecole).size(), 4);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(PupilFolders::listSubfolders(tmp.filePath(u"absent"_qs)).isEmpty());

    // listFiles appends to what the list already holds, so "déjà là" stays first.
    QStringList liste{u"déjà là"_qs};
    PupilFolders::listFiles(ecole, u"*.txt"_qs, &liste);
    EXPECT_EQ(liste, (QStringList{u"déjà là"_qs, u"Dupont_Jean.txt"_qs, u"Martin_Léa.TXT"_qs}));
    // A missing folder appends nothing, so the size stays 3.
    PupilFolders::listFiles(tmp.filePath(u"absent"_qs), u"*.txt"_qs, &liste);
    EXPECT_EQ(liste.size(), 3);

    // A class folder as the teacher's lists read it: the same names, in the
    // same order, as the directory's own filtered listing.
    const QString classe = Paths::join(ecole, u"2006-2007/6A"_qs);
    // A folder named like a link, which must not be listed as a file.
    ASSERT_TRUE(QDir().mkpath(classe + u"/dossier.lnk"_qs));
    // Names mixing letter case, accents, hidden names and near misses: "lnk" and "x.lnk.txt" do
    // not match, while ".cache.lnk", ".lnk", "_sous.lnk" and "Z.Lnk" do, giving eight files.
    for (const char *n : {"b_Zoé.lnk", "B_alain.LNK", "a_b.lnk", "Émile_X.lnk", ".cache.lnk", ".lnk", "lnk", "x.lnk.txt",
                          "_sous.lnk", "Z.Lnk"})
        touch(Paths::join(classe, QString::fromUtf8(n)));
    QStringList lus;
    PupilFolders::listFiles(classe, u"*.lnk"_qs, &lus);
    // The expected list comes from QDir with hidden and system files included and names sorted
    // ignoring case.
    EXPECT_EQ(lus, QDir(classe).entryList({u"*.lnk"_qs}, QDir::Files | QDir::System | QDir::Hidden,
                                          QDir::Name | QDir::IgnoreCase));
    EXPECT_EQ(lus.size(), 8);

    // Dupont_Jean has a history in ecole, Parti_Paul has none and "x" is no link name; the
    // repeated Dupont_Jean entry is kept both times.
    QStringList liens{u"Dupont_Jean.lnk"_qs, u"Parti_Paul.lnk"_qs, u"x"_qs, u"Dupont_Jean.lnk"_qs};
    PupilFolders::pruneDeadLinks(&liens, ecole);
    EXPECT_EQ(liens, (QStringList{u"Dupont_Jean.lnk"_qs, u"Dupont_Jean.lnk"_qs}));

    // One step back turns "2007-2008" into "2006-2007"; four steps give "2003-2004".
    EXPECT_EQ(PupilFolders::schoolYearBack(u"2007-2008"_qs, 1), u"2006-2007"_qs);
    EXPECT_EQ(PupilFolders::schoolYearBack(u"2007-2008"_qs, 4), u"2003-2004"_qs);
    // Text that is no school year gives an empty string.
    EXPECT_EQ(PupilFolders::schoolYearBack(u"Fichier Tabulon.ini endommagé"_qs, 1), QString());
}

TEST(PupilFolders, RecycleFolderReplacesAndSystemBinIsAsked)
{
    QTemporaryDir tmp;
    // The program folder is given with a trailing slash, the same form the Nettoyage fixture keeps
    // in Environment.
    const QString programme = Paths::withTrailingSlash(tmp.filePath(u"prog"_qs));
    const QString fichier = tmp.filePath(u"Dupont_Jean.txt"_qs);
    touch(fichier, {u"nouveau"_qs});
    // An older file of the same name already waits in the recycle folder.
    touch(Paths::join(PupilFolders::recycleFolder(programme), u"Dupont_Jean.txt"_qs), {u"ancien"_qs});

    QString erreur;
    // The move replaces it: the recycle folder now holds "nouveau".
    EXPECT_TRUE(PupilFolders::moveToRecycleFolder(programme, fichier, &erreur)) << erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fichier));
    EXPECT_EQ(TextFile::loadLines(Paths::join(programme, u"CorbeilleTabulon/Dupont_Jean.txt"_qs)),
              QStringList{u"nouveau"_qs});
    // Nothing is left to move, so the call fails with a message.
    EXPECT_FALSE(PupilFolders::moveToRecycleFolder(programme, fichier, &erreur));
    EXPECT_FALSE(erreur.isEmpty());

    FakeSystem system{QStringLiteral("PC1")};
    system.recycleRemoves = true;
    touch(fichier);
    // The fake records the path; with the file then gone, a second call fails.
    EXPECT_TRUE(PupilFolders::deleteToRecycleBin(system, fichier));
    EXPECT_EQ(system.recycled, QStringList{fichier});
    EXPECT_FALSE(PupilFolders::deleteToRecycleBin(system, fichier));
}

// ---------------------------------------------------------------- merge

TEST(HistoryMerge, SortKeys)
{
    // Two sessions on 14/11/2006, one running past midnight, plus an activity before any header.
    const QStringList lignes{
        activite(u"TEST"_qs, u"09:00:00"_qs, u"09:05:00"_qs),             // before any header
        entete(u"14/11/2006"_qs, u"10:02:11"_qs, u"10:25:40"_qs, u"PC1"_qs),
        activite(u"TEST"_qs, u"10:05:00"_qs, u"10:09:00"_qs, u"P0609012054"_qs),
        activite(u"APPRENTISSAGE"_qs, u"10:10:00"_qs, u"10:20:00"_qs),
        activite(u"PERFECTIONNEMENT"_qs, u"10:21:00"_qs, u"10:24:00"_qs),
        u""_qs,
        entete(u"14/11/2006"_qs, u"23:55:00"_qs, u"00:10:00"_qs, u"PC1"_qs),
        activite(u"APPRENTISSAGE"_qs, u"00:01:00"_qs, u"00:09:00"_qs),  // went on past midnight
    };
    // Each key is the header's date as yyyymmdd followed by a time: the line before any header
    // gets the zero date, an activity its own start, the empty line its header's key, and the
    // 00:01 activity, earlier than its header's 23:55, takes "2006111423:55:00" so it still sorts
    // after its header.
    EXPECT_EQ(HistoryMerge::sortKeys(lignes),
              (QStringList{u"0000000009:00:00"_qs, u"2006111410:02:11"_qs, u"2006111410:05:00"_qs,
                           u"2006111410:10:00"_qs, u"2006111410:21:00"_qs, u"2006111410:02:11"_qs,
                           u"2006111423:55:00"_qs, u"2006111423:55:00"_qs}));
    // Sixteen characters, like "2006111410:02:11".
    EXPECT_EQ(HistoryMerge::headerKey(u"a/b"_qs).size(), 16);   // a damaged header still gives a whole key
}

TEST(HistoryMerge, TwoSessionsOfOneDayKeepTheirTrainingLines)
{
    const QString h1 = entete(u"14/11/2006"_qs, u"10:02:11"_qs, u"10:25:40"_qs, u"PC1"_qs);
    const QString a1 = activite(u"APPRENTISSAGE"_qs, u"10:03:00"_qs, u"10:10:00"_qs, u"0609,0708"_qs);
    const QString t1 = activite(u"TEST"_qs, u"10:11:00"_qs, u"10:15:00"_qs, u"P0609012054"_qs);
    const QString h2 = entete(u"14/11/2006"_qs, u"14:00:05"_qs, u"14:20:00"_qs, u"PC2"_qs);
    const QString a2 = activite(u"APPRENTISSAGE"_qs, u"14:01:00"_qs, u"14:10:00"_qs, u"0302"_qs);
    const QString p2 = activite(u"PERFECTIONNEMENT"_qs, u"14:11:00"_qs, u"14:15:00"_qs);
    const QString h0 = entete(u"13/11/2006"_qs, u"16:00:00"_qs, u"16:10:00"_qs, u"PC1"_qs);
    const QString a0 = activite(u"APPRENTISSAGE"_qs, u"16:01:00"_qs, u"16:09:00"_qs);

    // A holds the afternoon session and the day before; B the morning session,
    // which A also holds with its header in other letter case.
    const QString h1autre = entete(u"14/11/2006"_qs, u"10:02:11"_qs, u"10:25:40"_qs, u"pc1"_qs);
    // a holds the day before, the morning session with its workstation in lower case, and the
    // afternoon session.
    const QStringList a{h0, a0, h1autre, a1, t1, h2, a2, p2};
    const QStringList b{h1, a1, t1};
    // The day before comes first and the morning lines shared by both lists appear once; of two
    // headers equal but for case the result keeps the second list's, h1 here and h1autre in the
    // swapped call.
    EXPECT_EQ(HistoryMerge::mergeLines(a, b), (QStringList{h0, a0, h1, a1, t1, h2, a2, p2}));
    EXPECT_EQ(HistoryMerge::mergeLines(b, a), (QStringList{h0, a0, h1autre, a1, t1, h2, a2, p2}));

    // A header and an activity that start in the same second keep file order.
    const QString h3 = entete(u"15/11/2006"_qs, u"09:00:00"_qs, u"09:30:00"_qs, u"PC1"_qs);
    const QString t3 = activite(u"TEST"_qs, u"09:00:00"_qs, u"09:04:00"_qs);
    // Header and activity both start at 09:00:00, and file order decides.
    EXPECT_EQ(HistoryMerge::mergeLines({h3, t3}, {}), (QStringList{h3, t3}));
}

TEST(HistoryMerge, FilesAreBothRewrittenOrLeftAlone)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath(u"local/Dupont_Jean.txt"_qs);
    const QString b = tmp.filePath(u"serveur/Dupont_Jean.txt"_qs);
    const QString h1 = entete(u"14/11/2006"_qs, u"10:02:11"_qs, u"10:25:40"_qs, u"PC1"_qs);
    const QString t1 = activite(u"TEST"_qs, u"10:11:00"_qs, u"10:15:00"_qs, u"P0609012054"_qs);
    const QString h2 = entete(u"15/11/2006"_qs, u"10:00:00"_qs, u"10:20:00"_qs, u"PC2"_qs);
    touch(a, {h2});
    touch(b, {h1, t1});

    QString erreur;
    // Both files receive the merged text: h1 and t1 from the 14th, then h2 from the 15th.
    ASSERT_TRUE(HistoryMerge::mergeFiles(a, b, &erreur)) << erreur.toStdString();
    EXPECT_EQ(TextFile::loadLines(a), (QStringList{h1, t1, h2}));
    EXPECT_EQ(TextFile::loadLines(b), (QStringList{h1, t1, h2}));
    // A second merge adds nothing.
    ASSERT_TRUE(HistoryMerge::mergeFiles(a, b));
    EXPECT_EQ(TextFile::loadLines(b), (QStringList{h1, t1, h2})) << "merging again adds nothing";

    // A missing file counts as empty and receives the other one.
    const QString neuf = tmp.filePath(u"neuf/Dupont_Jean.txt"_qs);
    // Neither the file nor its folder exists; the file is created holding b's text.
    ASSERT_TRUE(HistoryMerge::mergeFiles(neuf, b));
    EXPECT_EQ(TextFile::loadLines(neuf), (QStringList{h1, t1, h2}));

    // A file that cannot be read must not be replaced by the other's text.
    const QString illisible = tmp.filePath(u"illisible/Dupont_Jean.txt"_qs);
    // A directory at b's path cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(illisible));
    erreur.clear();
    // The merge fails with a message and the directory is left as it was.
    EXPECT_FALSE(HistoryMerge::mergeFiles(a, illisible, &erreur));
    EXPECT_TRUE(erreur.contains(u"ne peut pas être lu"_qs)) << erreur.toStdString();
    EXPECT_TRUE(QFileInfo(illisible).isDir());

    // Another workstation holds the server file.
    touch(a, {h1});
    // Another workstation's lock on b, taken at the path HistoryMerge uses for it.
    QLockFile autrePoste(HistoryMerge::lockPath(b));
    ASSERT_TRUE(autrePoste.tryLock(0));
    // A wait of 50 keeps the failure quick; the message names the other workstation and a keeps
    // its single line.
    EXPECT_FALSE(HistoryMerge::mergeFiles(a, b, &erreur, 50));
    EXPECT_TRUE(erreur.contains(u"autre poste"_qs)) << erreur.toStdString();
    EXPECT_EQ(TextFile::loadLines(a), QStringList{h1});
    autrePoste.unlock();
    // No lock file for a is left behind by the failed merge.
    EXPECT_FALSE(QFileInfo::exists(HistoryMerge::lockPath(a)));
}

// ---------------------------------------------------------------- links

TEST(ShellLink, WritesLinksThatReadBack)
{
    QTemporaryDir tmp;
    const QString cible = tmp.filePath(u"Ecole/Martin_Léa.txt"_qs);
    touch(cible, {u"x"_qs});
    const QString reseau = u"//serveur/partage/Eleves/Ecole/Dupont_Jean.txt"_qs;
    struct Cas
    {
        QString cible;
        // Label, a tab, then the path the independent reader must print on the line with that
        // label.
        QString lnkinfo;    // what an independent reader must print
    };
    // The local case is expected with backslashes.
    QString natif = cible;
    natif.replace(u'/', u'\\');
    // Cases: an existing local file, a "//server/share" path expected as a network path with
    // backslashes, and an accented drive-letter path that need not exist.
    const Cas cas[] = {
        {cible, u"Local path"_qs + u'\t' + natif},
        {reseau, u"Network path"_qs + u'\t' + u"\\\\serveur\\partage\\Eleves\\Ecole\\Dupont_Jean.txt"_qs},
        {u"C:/Tabulon/Eleves/Zoé_Lefèvre.txt"_qs, u"Local path"_qs + u'\t' + u"C:\\Tabulon\\Eleves\\Zoé_Lefèvre.txt"_qs},
    };
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.cible.toStdString());
        // Each case writes into a class folder not made beforehand, under lien1, lien2 or lien3.
        const QString lien = tmp.filePath(QStringLiteral("2006-2007/61/lien%1.lnk").arg(++n));
        QString erreur;
        ASSERT_TRUE(ShellLink::write(lien, c.cible, &erreur)) << erreur.toStdString();
        // The target read back equals the one written.
        EXPECT_EQ(ShellLink::readTarget(lien), c.cible);

        QFile f(lien);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        // The size guard comes first so the indexed reads below stay inside the data.
        ASSERT_GT(octets.size(), 76);
        // The first twenty bytes and one flag bit are compared with fixed values, and the last
        // four bytes must be zero.
        EXPECT_EQ(octets.left(4), QByteArray("\x4C\0\0\0", 4));
        EXPECT_EQ(octets.mid(4, 16).toHex(), QByteArray("0114020000000000c000000000000046"));
        EXPECT_TRUE(octets[20] & 0x02) << "HasLinkInfo";
        EXPECT_EQ(octets.right(4), QByteArray(4, '\0')) << "terminal block";

        // The independent reader is a Linux program.
#ifdef Q_OS_WIN
        continue;
#endif
        // Without the reader installed this check is skipped, not failed.
        if (!QFileInfo::exists(u"/usr/bin/lnkinfo"_qs))
            continue;
        QProcess lnkinfo;
        lnkinfo.start(u"/usr/bin/lnkinfo"_qs, {lien});
        // The reader is given ten seconds at most.
        ASSERT_TRUE(lnkinfo.waitForFinished(10000));
        // lnkinfo reads the path bytes as Windows-1252 and prints UTF-8.
        const QString sortie = QString::fromUtf8(lnkinfo.readAllStandardOutput());
        EXPECT_EQ(lnkinfo.exitCode(), 0) << sortie.toStdString();
        QString ligne;
        // The last output line whose trimmed text starts with the label is kept.
        for (const QString &l : sortie.split(u'\n')) {
            if (l.trimmed().startsWith(c.lnkinfo.section(u'\t', 0, 0)))
                ligne = l;
        }
        // That line must hold the expected path.
        EXPECT_TRUE(ligne.contains(c.lnkinfo.section(u'\t', 1))) << sortie.toStdString();
    }
}

TEST(ShellLink, RelativeTargetsAreMadeAbsolute)
{
    QTemporaryDir tmp;
    const QString lien = tmp.filePath(u"61/Dupont_Jean.lnk"_qs);
    // A relative target with backslashes is resolved against the current directory and read back
    // with forward slashes.
    ASSERT_TRUE(ShellLink::write(lien, u"Eleves\\Ecole\\Dupont_Jean.txt"_qs));
    EXPECT_EQ(ShellLink::readTarget(lien), QDir::current().absoluteFilePath(u"Eleves/Ecole/Dupont_Jean.txt"_qs));
    QString erreur;
    // An empty target is refused with a message.
    EXPECT_FALSE(ShellLink::write(lien, QString(), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}

// Saving a link replaces the link file itself. Windows takes every ".lnk"
// name for a shortcut, and a save that resolved it would write the link's
// bytes over the pupil's history; a symbolic link is the same trap here.
TEST(ShellLink, SavingALinkNeverWritesThroughIt)
{
    struct Cas
    {
        const char *nom;
        // Puts the starting state at the link path before the save under test.
        bool (*prepare)(const QString &lien, const QString &historique);
    };
    // Three starting points: nothing there, a link written by this code aimed at the history, and
    // a symbolic link to the history.
    const Cas cas[] = {
        {"new link", [](const QString &, const QString &) { return true; }},
        {"link saved before", [](const QString &lien, const QString &h) { return ShellLink::write(lien, h); }},
        {"link made by the system", [](const QString &lien, const QString &h) { return QFile::link(h, lien); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir tmp;
        const QString historique = tmp.filePath(u"Ecole/Dupont_Jean.txt"_qs);
        const QString autre = tmp.filePath(u"Ecole/Martin_Léa.txt"_qs);
        touch(historique, {u"Séance du Mardi 12/09/2006"_qs, u"\tTEST de 10:00 à 10:05"_qs});
        touch(autre, {u"x"_qs});
        QByteArray avant;
        // The history's bytes, read with a 1 MiB cap, are compared after the save.
        ASSERT_TRUE(TextFile::readBytes(historique, &avant, 1 << 20));
        const QString classe = tmp.filePath(u"2006-2007/61"_qs);
        ASSERT_TRUE(QDir().mkpath(classe));
        const QString lien = Paths::join(classe, u"Dupont_Jean.lnk"_qs);
        ASSERT_TRUE(c.prepare(lien, historique));

        QString erreur;
        // The link is saved again, now aimed at the other pupil's file.
        ASSERT_TRUE(ShellLink::write(lien, autre, &erreur)) << erreur.toStdString();
        EXPECT_EQ(ShellLink::readTarget(lien), autre);
        QByteArray apres;
        ASSERT_TRUE(TextFile::readBytes(historique, &apres, 1 << 20));
        EXPECT_EQ(apres, avant) << "the history was written through the link";
        // No copy is left beside the link.
        EXPECT_EQ(QDir(classe).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{u"Dupont_Jean.lnk"_qs});
    }
}

TEST(ShellLink, MembershipIsTheFileNameAndDamagedLinksAreHarmless)
{
    QTemporaryDir tmp;
    const QString classe = tmp.filePath(u"61"_qs);
    ASSERT_TRUE(QDir().mkpath(classe));
    // Text that is no link, under a link name.
    touch(Paths::join(classe, u"Dupont_Jean.lnk"_qs), {u"pas un lien"_qs});
    // Upper-case extension and empty content.
    touch(Paths::join(classe, u"Martin_Léa.LNK"_qs));
    // Membership depends on the file name alone, so both pupils count.
    EXPECT_TRUE(ShellLink::isMember(classe, u"Dupont_Jean"_qs));
    EXPECT_TRUE(ShellLink::isMember(classe, u"Martin_Léa"_qs));
    // A prefix of a key does not match.
    EXPECT_FALSE(ShellLink::isMember(classe, u"Dupont_Jea"_qs));
    // A missing folder has no members.
    EXPECT_FALSE(ShellLink::isMember(tmp.filePath(u"absent"_qs), u"Dupont_Jean"_qs));

    // Garbage content or a missing file gives an empty target.
    EXPECT_EQ(ShellLink::readTarget(Paths::join(classe, u"Dupont_Jean.lnk"_qs)), QString());
    EXPECT_EQ(ShellLink::readTarget(tmp.filePath(u"absent.lnk"_qs)), QString());
    // A genuine link cut short anywhere gives no target, never a crash.
    const QString lien = Paths::join(classe, u"Vrai.lnk"_qs);
    // A real link with a network target.
    ASSERT_TRUE(ShellLink::write(lien, u"//srv/part/Ecole/Vrai.txt"_qs));
    QFile f(lien);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.close();
    // Every third length up to four bytes before the end is written back; a cut link may yield an
    // empty target or a leading part of the real path, and nothing else.
    for (qsizetype n = 0; n < octets.size() - 4; n += 3) {
        ASSERT_TRUE(TextFile::saveBytes(lien, octets.left(n)));
        const QString t = ShellLink::readTarget(lien);
        EXPECT_TRUE(t.isEmpty() || u"//srv/part/Ecole/Vrai.txt"_qs.startsWith(t)) << n << " " << t.toStdString();
    }
}

// ---------------------------------------------------------------- clean-up

class Nettoyage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.programFolder = Paths::withTrailingSlash(tmp.filePath(u"prog"_qs));
        env.system = &system;
        state.dossier_programme = env.programFolder;
        // The monopost folder is relative; joined to the program folder and the school name it
        // gives local.
        state.dossier_eleves_monoposte = u"Eleves"_qs;
        // The server's pupil folder, kept apart from the program folder.
        state.dossier_eleves = tmp.filePath(u"srv/Eleves"_qs);
        state.nom_etablissement = u"Ecole"_qs;
        state.annee_scolaire = u"2006-2007"_qs;
        local = env.programFolder + u"Eleves/Ecole"_qs;
        serveur = state.dossier_eleves + u"/Ecole"_qs;
        // Recycled links vanish from disk, so the membership checks below see them gone.
        system.recycleRemoves = true;
    }

    QTemporaryDir tmp;
    FakeSystem system{QStringLiteral("PC1")};
    Environment env;
    SessionState state;
    QString local;
    QString serveur;
};

TEST_F(Nettoyage, SendsLocalFilesAndLinksToTheServer)
{
    const QString h1 = entete(u"14/11/2006"_qs, u"10:02:11"_qs, u"10:25:40"_qs, u"SRV"_qs);
    const QString h2 = entete(u"14/11/2006"_qs, u"14:00:00"_qs, u"14:20:00"_qs, u"PC1"_qs);
    const QString a2 = activite(u"APPRENTISSAGE"_qs, u"14:01:00"_qs, u"14:10:00"_qs);
    // Dupont_Jean has a local afternoon session the server lacks.
    touch(local + u"/Dupont_Jean.txt"_qs, {h1, h2, a2});
    touch(serveur + u"/Dupont_Jean.txt"_qs, {h1});
    // Martin_Léa and Solo_Paul exist only locally, Solo_Paul out of class.
    touch(local + u"/Martin_Léa.txt"_qs, {h2});
    touch(local + u"/Hors classe/Solo_Paul.txt"_qs, {h2});
    // Local links for Martin_Léa in classes 61 and 62.
    for (const char *c : {"61", "62"})
        ASSERT_TRUE(ShellLink::write(QStringLiteral("%1/2006-2007/%2/Martin_Léa.lnk").arg(local, QString::fromUtf8(c)),
                                     local + u"/Martin_Léa.txt"_qs));
    // The server already has a 62 link, with text that is no real link.
    touch(serveur + u"/2006-2007/62/Martin_Léa.lnk"_qs, {u"déjà là"_qs});

    QStringList erreurs;
    // Three files sent: Dupont_Jean merged, Martin_Léa and Solo_Paul copied.
    EXPECT_EQ(MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env, &erreurs), 3);
    EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join(u'\n').toStdString();

    // The server file gains the local lines after its own.
    EXPECT_EQ(TextFile::loadLines(serveur + u"/Dupont_Jean.txt"_qs), (QStringList{h1, h2, a2}));
    EXPECT_EQ(TextFile::loadLines(serveur + u"/Martin_Léa.txt"_qs), QStringList{h2});
    EXPECT_EQ(TextFile::loadLines(serveur + u"/Hors classe/Solo_Paul.txt"_qs), QStringList{h2});
    // No local history is left, in the school folder or out of class.
    QStringList restants;
    PupilFolders::listFiles(local, u"*.txt"_qs, &restants);
    PupilFolders::listFiles(local + u"/Hors classe"_qs, u"*.txt"_qs, &restants);
    EXPECT_TRUE(restants.isEmpty()) << restants.join(u',').toStdString();
    QStringList corbeille;
    PupilFolders::listFiles(PupilFolders::recycleFolder(env.programFolder), u"*.txt"_qs, &corbeille);
    // All three local files went to the program's recycle folder.
    EXPECT_EQ(corbeille.size(), 3);

    // The 61 link is rebuilt on the server, aimed at the server file.
    EXPECT_EQ(ShellLink::readTarget(serveur + u"/2006-2007/61/Martin_Léa.lnk"_qs), serveur + u"/Martin_Léa.txt"_qs);
    // The server link already in place is left untouched.
    EXPECT_EQ(TextFile::loadLines(serveur + u"/2006-2007/62/Martin_Léa.lnk"_qs), QStringList{u"déjà là"_qs});
    // Two paths reached the system recycle bin, as many as the local links, and neither local link
    // remains.
    EXPECT_EQ(system.recycled.size(), 2);
    EXPECT_FALSE(ShellLink::isMember(local + u"/2006-2007/61"_qs, u"Martin_Léa"_qs));
    EXPECT_FALSE(ShellLink::isMember(local + u"/2006-2007/62"_qs, u"Martin_Léa"_qs));
    EXPECT_EQ(MonopostCleanup::informationText(3), u"3 fichiers transmis au serveur"_qs);

    // A second run finds nothing to send.
    EXPECT_EQ(MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env), 0) << "nothing left to send";
}

// A pupil whose sessions this workstation kept, joined by the teacher into
// another file since (then deleted): at the start his sessions go into that
// file, and the class link of an earlier school year follows to the file kept;
// the old name is not made again.
TEST_F(Nettoyage, KeptSessionsFollowTheTeachersMerge)
{
    // A session kept on this workstation, on 13/11.
    const QString avant = entete(u"13/11/2006"_qs, u"10:00:00"_qs, u"10:20:00"_qs, u"PC1"_qs);
    // The server's older session, on 01/10.
    const QString ancienne = entete(u"01/10/2006"_qs, u"09:00:00"_qs, u"09:20:00"_qs, u"SRV"_qs);
    touch(local + u"/Dupont_Jean.txt"_qs, {avant});
    // Local link in an earlier school year.
    ASSERT_TRUE(ShellLink::write(local + u"/2005-2006/52/Dupont_Jean.lnk"_qs, local + u"/Dupont_Jean.txt"_qs));
    touch(serveur + u"/Dupont_Jean.txt"_qs, {ancienne});
    touch(serveur + u"/Dupond_Jean.txt"_qs);
    // The earlier year's class folder exists on the server.
    ASSERT_TRUE(QDir().mkpath(serveur + u"/2005-2006/52"_qs));
    QString erreur;
    // The teacher merges Dupont_Jean into Dupond_Jean, passing a fixed date-time, then deletes
    // Dupont_Jean.
    ASSERT_TRUE(PupilFileMaintenance::fusionne(serveur + u"/Dupont_Jean.txt"_qs, serveur + u"/Dupond_Jean.txt"_qs,
                                               &erreur, QDateTime(QDate(2006, 11, 14), QTime(12, 0))))
        << erreur.toStdString();
    ASSERT_TRUE(QFile::remove(serveur + u"/Dupont_Jean.txt"_qs));

    QStringList erreurs;
    // One file handled.
    EXPECT_EQ(MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env, &erreurs), 1);
    EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join(u'\n').toStdString();
    // Dupond_Jean holds the older server session followed by the local one.
    EXPECT_EQ(TextFile::loadLines(serveur + u"/Dupond_Jean.txt"_qs), (QStringList{ancienne, avant}));
    EXPECT_FALSE(QFileInfo::exists(serveur + u"/Dupont_Jean.txt"_qs));
    EXPECT_EQ(ShellLink::readTarget(serveur + u"/2005-2006/52/Dupond_Jean.lnk"_qs), serveur + u"/Dupond_Jean.txt"_qs);
    EXPECT_FALSE(ShellLink::isMember(serveur + u"/2005-2006/52"_qs, u"Dupont_Jean"_qs));
    EXPECT_FALSE(ShellLink::isMember(local + u"/2005-2006/52"_qs, u"Dupont_Jean"_qs));
}

TEST_F(Nettoyage, AFileThatCannotReachTheServerStaysLocal)
{
    touch(local + u"/Dupont_Jean.txt"_qs, {u"ligne"_qs});
    // A directory at the server path makes the server copy unreadable.
    ASSERT_TRUE(QDir().mkpath(serveur + u"/Dupont_Jean.txt"_qs));   // the server copy cannot be read
    QStringList erreurs;
    // Nothing is sent and one error is reported.
    EXPECT_EQ(MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env, &erreurs), 0);
    EXPECT_EQ(erreurs.size(), 1);
    // The local file is kept as it was.
    EXPECT_EQ(TextFile::loadLines(local + u"/Dupont_Jean.txt"_qs), QStringList{u"ligne"_qs});
}

TEST_F(Nettoyage, NeverEmptiesTheFolderItWorksOn)
{
    // The server folder becomes the local monopost folder itself, so source and destination
    // coincide.
    state.dossier_eleves = env.programFolder + u"Eleves"_qs;
    touch(local + u"/Dupont_Jean.txt"_qs, {u"ligne"_qs});
    // Nothing is counted and the file stays.
    EXPECT_EQ(MonopostCleanup::nettoie_doublons_monoposte_serveur(state, env), 0);
    EXPECT_TRUE(QFileInfo::exists(local + u"/Dupont_Jean.txt"_qs));
}

// ---------------------------------------------------------------- identification rules

class Ident : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.programFolder = Paths::withTrailingSlash(tmp.filePath(u"prog"_qs));
        state.mode_ecole = true;
        state.dossier_eleves = tmp.filePath(u"Eleves"_qs);
        state.nom_etablissement = u"Ecole"_qs;
        state.dossier_etablissement = state.dossier_eleves + u"/Ecole"_qs;
        state.annee_scolaire = u"2007-2008"_qs;
        state.dossier_annee = state.dossier_etablissement + u"/2007-2008"_qs;
        // Levels map to their classes: 61 and 62 are "sixième", 51 is "cinquième".
        state.niveaux = {{u"sixième"_qs, {u"61"_qs, u"62"_qs}}, {u"cinquième"_qs, {u"51"_qs}}};
        ecole = state.dossier_etablissement;
    }

    // A pupil of class `classe` whose first session was on `date`.
    void eleve(const QString &cle, const QString &classe, const QString &date = u"14/11/2006"_qs,
               const QString &annee = u"2007-2008"_qs)
    {
        // The history holds one session on date; its link goes into annee/classe, the current year
        // by default.
        touch(PupilFolders::historyFile(ecole, cle), {entete(date, u"10:00:00"_qs, u"10:10:00"_qs, u"PC1"_qs)});
        ASSERT_TRUE(ShellLink::write(PupilFolders::linkFile(Paths::join(ecole, annee, classe), cle),
                                     PupilFolders::historyFile(ecole, cle)));
    }

    QTemporaryDir tmp;
    Environment env;
    SessionState state;
    QString ecole;
};

TEST_F(Ident, ClassChoiceAndNameClick)
{
    eleve(u"Martin_Léa"_qs, u"61"_qs);
    eleve(u"Dupont Martin_Zoé"_qs, u"61"_qs);
    eleve(u"Élie_Paul"_qs, u"61"_qs);
    // A pupil in no class.
    touch(ecole + u"/Hors classe/Solo_Paul.txt"_qs);
    Identification id(state);
    id.initialisation();
    EXPECT_EQ(id.etape(), Identification::Etape::ChoixClasse);
    // An unknown class is refused.
    EXPECT_FALSE(id.choisit_classe(u"99"_qs));

    ASSERT_TRUE(id.choisit_classe(u"61"_qs));
    EXPECT_EQ(id.etape(), Identification::Etape::ChoixNom);
    // The level comes from niveaux for the chosen class.
    EXPECT_EQ(state.eleve.niveau, u"sixième"_qs);
    EXPECT_EQ(state.eleve.dossier_classe, state.dossier_annee + u"/61"_qs);
    EXPECT_EQ(id.textePanelClasse(), u" Classe: 61 "_qs);
    // Keys are shown with "_" turned into a space, sorted so that "Élie" falls between D and M.
    EXPECT_EQ(id.nomsAffiches(), (QStringList{u"Dupont Martin Zoé"_qs, u"Élie Paul"_qs, u"Martin Léa"_qs}));

    // Index 0 is the first displayed name.
    ASSERT_TRUE(id.choisit_eleve(0));
    EXPECT_EQ(id.etape(), Identification::Etape::Terminee);
    // The key splits at "_": nom before it, spaces kept, prenom after.
    EXPECT_EQ(state.eleve.cle_eleve, u"Dupont Martin_Zoé"_qs);
    EXPECT_EQ(state.eleve.nom, u"Dupont Martin"_qs);
    EXPECT_EQ(state.eleve.prenom, u"Zoé"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Dupont Martin_Zoé.txt"_qs);
    EXPECT_TRUE(QFileInfo::exists(state.eleve.fichier_eleve));

    // A new start clears the chosen pupil.
    id.initialisation();
    EXPECT_TRUE(state.eleve.cle_eleve.isEmpty());
    // No class: the panel says "aucune", the class is empty, and the list comes from "Hors classe"
    // as .txt file names.
    id.choisit_aucune();
    EXPECT_EQ(id.textePanelClasse(), u" Classe: aucune "_qs);
    EXPECT_TRUE(state.eleve.classe.isEmpty());
    ASSERT_EQ(id.listeEleves(), QStringList{u"Solo_Paul.txt"_qs});

    // An empty class goes straight to registration.
    id.initialisation();
    // Class 51 has no link in the current year.
    ASSERT_TRUE(id.choisit_classe(u"51"_qs));
    EXPECT_EQ(id.etape(), Identification::Etape::Inscription);

    // 31 names in columns of 15: 15, 15, then 1.
    QList<QStringList> colonnes = Identification::colonnes(QStringList(31, u"x"_qs));
    ASSERT_EQ(colonnes.size(), 3);
    EXPECT_EQ(colonnes[0].size(), 15);
    EXPECT_EQ(colonnes[2].size(), 1);
}

TEST_F(Ident, FormerPupilQuestion)
{
    // Dupont_Jean was in 61 last year, Martin_Léa in 51 two years back, and Bernard_Paul has a
    // history with no class link.
    eleve(u"Dupont_Jean"_qs, u"61"_qs, u"14/11/2006"_qs, u"2006-2007"_qs);
    eleve(u"Martin_Léa"_qs, u"51"_qs, u"14/11/2005"_qs, u"2005-2006"_qs);
    touch(ecole + u"/Bernard_Paul.txt"_qs);
    Identification id(state);
    struct Cas
    {
        QString nom, prenom;
        bool reponse;
        QString question;
        QString cle;
    };
    // Each case gives the names typed, the answer, the first question expected (empty when none is
    // asked) and the key that results: a near surname answered yes or no, names swapped, a near
    // name with no class, and a name with no match.
    const Cas cas[] = {
        {u"Dupon"_qs, u"Jean"_qs, true, u"Etais-tu en 61 l'année dernière?"_qs, u"Dupont_Jean"_qs},
        {u"Dupon"_qs, u"Jean"_qs, false, u"Etais-tu en 61 l'année dernière?"_qs, u"Dupon_Jean"_qs},
        {u"Léa"_qs, u"Martin"_qs, true, u"Etais-tu en 51 il y a 2 ans?"_qs, u"Martin_Léa"_qs},
        {u"Bernar"_qs, u"Paul"_qs, true, u"Es-tu déjà venu(e) sous le nom Bernard Paul ?"_qs, u"Bernard_Paul"_qs},
        {u"Durand"_qs, u"Paul"_qs, true, QString(), u"Durand_Paul"_qs},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE((c.nom + u' ' + c.prenom).toStdString());
        id.initialisation();
        ASSERT_TRUE(id.choisit_classe(u"62"_qs));
        QStringList questions;
        QString erreur;
        ASSERT_TRUE(id.inscription(c.nom, c.prenom,
                                   [&](const QString &titre, const QString &texte) {
                                       EXPECT_EQ(titre, u"Ancien élève?"_qs);
                                       questions.append(texte);
                                       return c.reponse;
                                   },
                                   &erreur))
            << erreur.toStdString();
        // value(0) gives an empty string when nothing was asked.
        EXPECT_EQ(questions.value(0), c.question);
        EXPECT_EQ(state.eleve.cle_eleve, c.cle);
        EXPECT_EQ(state.eleve.fichier_eleve, PupilFolders::historyFile(ecole, c.cle));
        EXPECT_EQ(state.eleve.classe, u"62"_qs);
        EXPECT_EQ(id.etape(), Identification::Etape::Terminee);
    }
}

TEST_F(Ident, RefusedNamesChangeNothing)
{
    Identification id(state);
    id.initialisation();
    ASSERT_TRUE(id.choisit_classe(u"61"_qs));
    // One character over the field limit.
    const QString trop(PupilKey::kMaxFieldLength + 1, u'a');
    // Empty fields, a single letter, a letter and a space, a trailing hyphen, a digit, the "_"
    // that separates key fields, an apostrophe, path parts, an emoji, a tab, a NUL, backslashes,
    // and names too long.
    const QStringList cas[] = {
        {u""_qs, u"Jean"_qs},  {u"Dupont"_qs, u""_qs},   {u"D"_qs, u"Jean"_qs},
        {u"D "_qs, u"Jean"_qs}, {u"Dupont"_qs, u"J-"_qs}, {u"Dup0nt"_qs, u"Jean"_qs},
        {u"Dupont"_qs, u"Jean_Paul"_qs}, {u"O'Neil"_qs, u"Jean"_qs}, {u"../x"_qs, u"Jean"_qs},
        {u"Dupont"_qs, trop},   {u"Lé😀a"_qs, u"Jean"_qs},
        // Control characters, separators of either system, a name far too long.
        {u"Du\tpont"_qs, u"Jean"_qs}, {u"Dupont"_qs, u"Je\u0000an"_qs}, {u"Dupont"_qs, u"..\\..\\Jean"_qs},
        {QString(300, u'a'), u"Jean"_qs},
    };
    for (const QStringList &c : cas) {
        SCOPED_TRACE(c.join(u'|').toStdString());
        QString erreur;
        EXPECT_FALSE(id.inscription(c[0], c[1], {}, &erreur));
        EXPECT_FALSE(erreur.isEmpty());
        // The pupil's state stays empty and the step stays at registration.
        EXPECT_TRUE(state.eleve.cle_eleve.isEmpty());
        EXPECT_TRUE(state.eleve.fichier_eleve.isEmpty());
        EXPECT_EQ(id.etape(), Identification::Etape::Inscription);
    }
    // The trailing space does not make "A " enough, while "Al" is.
    EXPECT_FALSE(Identification::champSuffisant(u"A "_qs));
    EXPECT_TRUE(Identification::champSuffisant(u"Al"_qs));
}

TEST_F(Ident, CodesAlreadyGivenStayValid)
{
    state.identification_par_code = true;
    // Jean and Jane give the same code; Jean came first and keeps it, though
    // Jane comes first in the list.
    eleve(u"Dupont_Jean"_qs, u"61"_qs, u"14/11/2006"_qs);
    eleve(u"Martin_Léa"_qs, u"61"_qs, u"15/11/2006"_qs);
    Identification id(state);
    id.initialisation();
    ASSERT_TRUE(id.choisit_classe(u"61"_qs));
    // With codes, choosing a class leads to code entry.
    EXPECT_EQ(id.etape(), Identification::Etape::SaisieCode);
    ASSERT_TRUE(id.inscription(u"Dupont"_qs, u"Jane"_qs, {}));
    // Registering moves on to showing the code.
    EXPECT_EQ(id.etape(), Identification::Etape::AffichageCode);
    const QString codeJane = state.eleve.code_eleve;
    // Jane's code is that of her key followed by one space, which differs from Jean's.
    EXPECT_EQ(codeJane, PupilKey::pupilCode(u"Dupont_Jane "_qs));
    EXPECT_NE(codeJane, PupilKey::pupilCode(u"Dupont_Jean"_qs));

    // Jane's first session is recorded; she is in the class list from now on.
    eleve(u"Dupont_Jane"_qs, u"61"_qs, u"20/11/2006"_qs);
    id.initialisation();
    ASSERT_TRUE(id.choisit_classe(u"61"_qs));
    // Jane's link is listed first by name.
    ASSERT_EQ(id.listeEleves().first(), u"Dupont_Jane.lnk"_qs);
    struct Cas
    {
        QString code;
        QString cle;
    };
    // Cases: Jane's code, Jean's code, and Léa's code in upper case, which is still accepted.
    const Cas cas[] = {
        {codeJane, u"Dupont_Jane"_qs},
        {PupilKey::pupilCode(u"Dupont_Jean"_qs), u"Dupont_Jean"_qs},
        {PupilKey::pupilCode(u"Martin_Léa"_qs).toUpper(), u"Martin_Léa"_qs},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code.toStdString());
        // Asking for a code before each entry returns to code entry.
        id.demande_code();
        ASSERT_TRUE(id.verifie_code(c.code));
        EXPECT_EQ(state.eleve.cle_eleve, c.cle);
        EXPECT_EQ(state.eleve.fichier_eleve, PupilFolders::historyFile(ecole, c.cle));
    }
    id.demande_code();
    // An unknown code leads to CodeInconnu, and asking again returns to SaisieCode.
    EXPECT_FALSE(id.verifie_code(u"zz9z"_qs));
    EXPECT_EQ(id.etape(), Identification::Etape::CodeInconnu);
    id.demande_code();
    EXPECT_EQ(id.etape(), Identification::Etape::SaisieCode);

    // Jane registering again is shown the code she already has.
    ASSERT_TRUE(id.inscription(u"Dupont"_qs, u"Jane"_qs, {}));
    EXPECT_EQ(state.eleve.code_eleve, codeJane);
}

TEST_F(Ident, CodeFindsTheFileInTheGroupFolder)
{
    state.identification_par_code = true;
    // Home mode: the files lie in dossier_eleves, there is no school folder.
    state.mode_ecole = false;
    // The history lies directly in dossier_eleves.
    touch(state.dossier_eleves + u"/Martin_Léa.txt"_qs);
    Identification id(state);
    id.initialisation();
    // Home mode goes straight to code entry.
    EXPECT_EQ(id.etape(), Identification::Etape::SaisieCode);
    ASSERT_TRUE(id.verifie_code(PupilKey::pupilCode(u"Martin_Léa"_qs)));
    EXPECT_EQ(state.eleve.fichier_eleve, state.dossier_eleves + u"/Martin_Léa.txt"_qs);

    // School mode, no class: the file is in "Hors classe".
    state.mode_ecole = true;
    touch(ecole + u"/Hors classe/Solo_Paul.txt"_qs);
    id.initialisation();
    // With no class chosen, the code finds the file in "Hors classe".
    id.choisit_aucune();
    ASSERT_TRUE(id.verifie_code(PupilKey::pupilCode(u"Solo_Paul"_qs)));
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Hors classe/Solo_Paul.txt"_qs);
    EXPECT_TRUE(QFileInfo::exists(state.eleve.fichier_eleve));
}
