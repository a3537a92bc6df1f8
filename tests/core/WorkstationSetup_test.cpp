#include "core/DefaultConfiguration.h"
#include "core/IniFile.h"
#include "core/TextFile.h"
#include "core/WorkstationSetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WorkstationSetupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dossier() const { return m_dir.filePath("ProgramData/Tabulon"); }
    QString ini() const { return dossier() + "/Tabulon.ini"; }

    QTemporaryDir m_dir;
};

} // namespace

// A fresh workstation: the folder is made, every default key is there (a key
// left out would read as the damaged-file marker), and the school's folder
// puts it in school mode.
TEST_F(WorkstationSetupTest, FreshWorkstationGetsTheDefaultsInSchoolMode)
{
    QString erreur;
    ASSERT_TRUE(WorkstationSetup::configure(dossier(), QStringLiteral("  \\\\serveur\\partage\\tabulon\\ "), &erreur))
        << erreur.toStdString();
    const IniFile lu = IniFile(ini()).lu();
    EXPECT_EQ(lu.readString("General", "Mode"), "Ecole");
    EXPECT_EQ(lu.readString("Dossiers", "Chemin serveur"), "\\\\serveur\\partage\\tabulon");
    EXPECT_EQ(lu.readString("Dossiers", "Dossier élèves en réseau"), "{Chemin serveur}\\Eleves");
    EXPECT_EQ(lu.readString("Paramètres", "temps de réponse maximum"), "30");
    EXPECT_EQ(TextFile::loadLines(ini()).size(), DefaultConfiguration::lignes().size());

    // Without a shared folder: the defaults as the program's first start writes them.
    QTemporaryDir autre;
    ASSERT_TRUE(WorkstationSetup::configure(autre.filePath("T"), QString()));
    EXPECT_EQ(TextFile::loadLines(autre.filePath("T/Tabulon.ini")), DefaultConfiguration::lignes());
}

// A workstation already in use keeps its teacher's settings; a new shared
// folder replaces the old one; no folder given changes nothing.
TEST_F(WorkstationSetupTest, ExistingConfigurationKeepsItsSettings)
{
    ASSERT_TRUE(QDir().mkpath(dossier()));
    const QByteArray avant = "[General]\r\nMode=Maison\r\n\r\n[Dossiers]\r\nChemin serveur=\\\\ancien\\p\r\n"
                             "Dossier \xE9l\xE8ves monoposte=Eleves\r\n\r\n[Etablissement]\r\nNom=Coll\xE8ge Jean Moulin\r\n";
    ASSERT_TRUE(TextFile::saveBytes(ini(), avant));

    ASSERT_TRUE(WorkstationSetup::configure(dossier(), QString()));
    EXPECT_EQ(readAll(ini()), avant);

    ASSERT_TRUE(WorkstationSetup::configure(dossier(), QStringLiteral("P:\\tabulon")));
    const IniFile lu = IniFile(ini()).lu();
    EXPECT_EQ(lu.readString("General", "Mode"), "Ecole");
    EXPECT_EQ(lu.readString("Dossiers", "Chemin serveur"), "P:\\tabulon");
    EXPECT_EQ(lu.readString("Etablissement", "Nom"), "Collège Jean Moulin");
    EXPECT_EQ(lu.readString("Dossiers", "Dossier élèves monoposte"), "Eleves");
}

// A path that cannot be stored as given is refused before anything is
// written: a line break would add a line (here a teacher's code) to the file.
TEST_F(WorkstationSetupTest, UnusablePathIsRefusedAndNothingWritten)
{
    const QString refuses[] = {
        QStringLiteral("\\\\serveur\\p\r\n[Codes]\r\nCode d'accès professeur=1234"),
        QStringLiteral("\\\\serveur\\p\tx"),
        QStringLiteral("\\\\serveur\\partage\""),
        QStringLiteral("\\\\сервер\\tabulon"),
    };
    for (const QString &chemin : refuses) {
        SCOPED_TRACE(chemin.toStdString());
        QString erreur;
        EXPECT_FALSE(WorkstationSetup::configure(dossier(), chemin, &erreur));
        EXPECT_FALSE(erreur.isEmpty());
        EXPECT_FALSE(QFile::exists(ini()));
    }
    // Something other than a file where the configuration goes.
    ASSERT_TRUE(QDir().mkpath(ini()));
    QString erreur;
    EXPECT_FALSE(WorkstationSetup::configure(dossier(), QStringLiteral("\\\\serveur\\p"), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}
