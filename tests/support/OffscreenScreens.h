#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Screens of the given sizes side by side for the offscreen platform, set up
// before the application is made. Without frames, a maximised window is
// exactly its screen's size. False when the screens' file cannot be written.
namespace OffscreenScreens {

// Where the screens' file goes. Qt splits the platform's arguments at every
// ':', so on Windows the file is named relative to the current folder (a
// drive letter would end its path at "C"): the folder is made there.
inline QString modeleDeDossier()
{
#ifdef Q_OS_WIN
    return QDir::currentPath() + QStringLiteral("/ecrans-XXXXXX");
#else
    return QDir::tempPath() + QStringLiteral("/ecrans-XXXXXX");
#endif
}

inline bool prepare(const QList<QSize> &tailles, const QTemporaryDir &dossier)
{
    QByteArray ecrans;
    int x = 0;
    int numero = 0;
    for (const QSize &t : tailles) {
        if (!ecrans.isEmpty())
            ecrans += ", ";
        ecrans += QStringLiteral(R"({"name": "ecran%1", "x": %2, "y": 0, "width": %3, "height": %4, )"
                                 R"("logicalDpi": 96, "dpr": 1})")
                      .arg(numero++)
                      .arg(x)
                      .arg(t.width())
                      .arg(t.height())
                      .toUtf8();
        x += t.width();
    }
    QString config = dossier.filePath(QStringLiteral("ecrans.json"));
    QFile fichier(config);
    if (!fichier.open(QIODevice::WriteOnly)
        || fichier.write(R"({"windowFrameMargins": false, "screens": [)" + ecrans + "]}") < 0)
        return false;
    fichier.close();
#ifdef Q_OS_WIN
    config = QDir::current().relativeFilePath(config);
    if (config.contains(QLatin1Char(':')))
        return false;
#endif
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

} // namespace OffscreenScreens
