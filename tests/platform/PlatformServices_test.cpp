/*
 * Checks PlatformServices against real folders and files. isShareReachable is true only for an
 * existing folder, whichever separators its path uses, and false for a missing path, an empty
 * string, an unreachable UNC share or a plain file. On Unix, moveToRecycleBin goes to the desktop
 * trash under XDG_DATA_HOME; on Windows, to the shell's bin.
 */
#include "platform/PlatformServices.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlatformServices, ExistingFoldersAreReachableWhateverTheSeparators)
{
    QTemporaryDir dir;
    PlatformServices services;
    QString stored = dir.path();
    // The same folder written with backslashes, as a Windows path would be stored, must still be
    // found.
    stored.replace(u'/', u'\\');
    EXPECT_TRUE(services.isShareReachable(dir.path()));
    EXPECT_TRUE(services.isShareReachable(stored));
    EXPECT_FALSE(services.isShareReachable(dir.filePath("absent")));
    EXPECT_FALSE(services.isShareReachable(QString()));
    EXPECT_FALSE(services.isShareReachable(QStringLiteral("\\\\serveur-inexistant\\partage")));
    ASSERT_TRUE(TextFile::saveLines(dir.filePath("fichier.txt"), {"x"}));
    // A plain file at that path is not a share, even though it exists.
    EXPECT_FALSE(services.isShareReachable(dir.filePath("fichier.txt")));
    EXPECT_FALSE(services.computerName().isEmpty());
}

#ifndef Q_OS_WIN
TEST(PlatformServices, RecycleBinIsTheDesktopTrash)
{
    QTemporaryDir home;
    QTemporaryDir data;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Points the trash into a temporary folder, so the test never touches the user's own trash.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());

    PlatformServices services;
    const QString victim = data.filePath("Dupont_Léa.txt");
    // Two files of the same name go to the trash in turn, to see how the second one is named.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(TextFile::saveLines(victim, {QStringLiteral("séance %1").arg(round)}));
        EXPECT_TRUE(services.moveToRecycleBin(victim));
        EXPECT_FALSE(QFileInfo::exists(victim));
    }
    const QString trash = home.filePath("Trash");
    // The second file of the same name does not replace the first.
    EXPECT_EQ(TextFile::loadLines(trash + "/files/Dupont_Léa.txt"), QStringList{"séance 1"});
    // The second copy gets ".2" before its extension rather than after it.
    EXPECT_EQ(TextFile::loadLines(trash + "/files/Dupont_Léa.2.txt"), QStringList{"séance 2"});
    QFile info(trash + "/info/Dupont_Léa.txt.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    EXPECT_TRUE(text.startsWith("[Trash Info]\nPath="));
    // In the Path line, the name's UTF-8 bytes are percent-encoded, so "é" is written as %C3%A9.
    EXPECT_TRUE(text.contains("Dupont_L%C3%A9a.txt\nDeletionDate=")) << text.constData();
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/Dupont_Léa.2.txt.trashinfo"));

    // Moving a file that does not exist reports failure.
    EXPECT_FALSE(services.moveToRecycleBin(data.filePath("absent.txt")));
    qputenv("XDG_DATA_HOME", saved);
}
#else
// The shell's recycle bin: the file leaves its folder; a missing file is
// refused.
TEST(PlatformServices, RecycleBinIsTheSystems)
{
    QTemporaryDir data;
    PlatformServices services;
    const QString victim = data.filePath("Dupont_Léa.txt");
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(TextFile::saveLines(victim, {QStringLiteral("séance %1").arg(round)}));
        EXPECT_TRUE(services.moveToRecycleBin(victim));
        EXPECT_FALSE(QFileInfo::exists(victim));
    }
    EXPECT_FALSE(services.moveToRecycleBin(data.filePath("absent.txt")));
}
#endif
