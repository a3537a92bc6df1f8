#pragma once

#include <QFile>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Screens of the given sizes side by side for the offscreen platform, set up
// before the application is made. Without frames, a maximised window is
// exactly its screen's size. False when the screens' file cannot be written.
namespace OffscreenScreens {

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
    const QString config = dossier.filePath(QStringLiteral("ecrans.json"));
    QFile fichier(config);
    if (!fichier.open(QIODevice::WriteOnly)
        || fichier.write(R"({"windowFrameMargins": false, "screens": [)" + ecrans + "]}") < 0)
        return false;
    fichier.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

} // namespace OffscreenScreens
