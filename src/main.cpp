#include "app/TabulonApp.h"
#include "app/TabulonApplication.h"
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "platform/PlatformServices.h"
#include "platform/StartupProbe.h"
#include "widgets/Dialogs.h"
#include "widgets/ReturnKey.h"
#include "widgets/TMonHint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

#ifdef Q_OS_WIN
#include "core/WorkstationSetup.h"
#include "platform/windows/DataFolderAccess.h"

#include <cstdio>
#include <cstring>

namespace {

// The machine's data folder (ProgramData\Tabulon), or the one TABULON_DATA names.
QString dossierDonneesDuPoste()
{
    const QString dossierDonnees = qEnvironmentVariable("TABULON_DATA");
    return !dossierDonnees.isEmpty()
        ? dossierDonnees
        : QDir(qEnvironmentVariable("ProgramData", QStringLiteral("C:/ProgramData"))).filePath(QStringLiteral("Tabulon"));
}

// "tabulon.exe --configurer-poste [dossier partagé]", run by the installer
// with an administrator's rights: the data folder, open to every account of
// the workstation, with its configuration, in school mode on the shared
// folder when one is given. The exit code tells the installer.
int configurePoste(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString partage = arguments.size() > 2 ? arguments.at(2) : QString();
    const QString dossier = dossierDonneesDuPoste();
    QString erreur;
    if (!WorkstationSetup::configure(dossier, partage, &erreur)
        || !DataFolderAccess::ouvre_aux_utilisateurs(dossier, &erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    return 0;
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    if (argc > 1 && std::strcmp(argv[1], "--configurer-poste") == 0)
        return configurePoste(argc, argv);
#endif
    QElapsedTimer depuisMain;
    depuisMain.start();
    TabulonApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tabulon"));
    installeBulles(application);
    installeToucheEntree(application);

    SystemClock horloge;
    SystemRandom hasard;
    PlatformServices systeme;
    Environment env;
    env.clock = &horloge;
    env.random = &hasard;
    env.system = &systeme;
#ifdef Q_OS_WIN
    // On Windows the program lies under Program Files, where a pupil's
    // account cannot write: started from there (Explorer, a shortcut without
    // a start folder), it works in the machine's data folder instead, shared
    // by every account of the workstation as its files are (files a pupil
    // left there while the server was away go to the server at the next
    // start, whoever logs in). TABULON_DATA names another folder.
    if (!qEnvironmentVariableIsEmpty("TABULON_DATA") || QDir::current() == QDir(QCoreApplication::applicationDirPath())) {
        const QString dossier = dossierDonneesDuPoste();
        QDir().mkpath(dossier);
        QDir::setCurrent(dossier);
    }
#endif
    // The program's files lie in the folder it was started from.
    env.programFolder = QDir::currentPath() + QLatin1Char('/');
#ifdef TABULON_FICHIERS_INSTALLES
    // The installation puts its shared files at this path from the program's own folder.
    env.installedFilesFolder = QDir(QCoreApplication::applicationDirPath()).filePath(
        QStringLiteral(TABULON_FICHIERS_INSTALLES));
#endif

    // Start-up measure: the time to the first window and the memory then;
    // no box may wait for a person.
    const bool sonde = qEnvironmentVariable("TABULON_STARTUP_PROBE") == QLatin1String("1");
    TabulonApp::Options options;
    options.arretPremiereFenetre = sonde;
    if (sonde)
        Dialogs::setTestMode(true);

    TabulonApp programme(env, options);
    if (sonde) {
        programme.setPremiereFenetre([&depuisMain](QWidget *) { StartupProbe::ecrit(depuisMain); });
    }
    return programme.run();
}
