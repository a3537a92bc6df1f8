/*
 * Vets the administrator's shared-folder text and sets up the data folder. configure checks the
 * text with chemin_stocke before touching any file, then makes the folder and its default
 * configuration, and writes school mode only when a path was given.
 */
#include "core/WorkstationSetup.h"

#include "core/DefaultConfiguration.h"
#include "core/IniFile.h"
#include "core/IniSections.h"
#include "core/Paths.h"
#include "core/TextFile.h"

#include <QDir>

#include <algorithm>

namespace WorkstationSetup {

QString chemin_stocke(const QString &saisi)
{
    QString chemin = saisi.trimmed();
    // The size check keeps a lone "\" or "/" instead of chopping it to nothing; "\\srv\share\\"
    // becomes "\\srv\share".
    while (chemin.size() > 1 && (chemin.endsWith(u'\\') || chemin.endsWith(u'/')))
        chemin.chop(1);
    const bool interdit = std::any_of(chemin.begin(), chemin.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || QStringLiteral("\"<>|*").contains(c);
    });
    if (interdit || !TextFile::fits1252(chemin))
        return QString();
    return chemin;
}

bool configure(const QString &dossierDonnees, const QString &cheminPartage, QString *erreur)
{
    const QString chemin = chemin_stocke(cheminPartage);
    // A blank entry means no shared folder; only a non-blank entry that chemin_stocke rejected is
    // an error.
    if (!cheminPartage.trimmed().isEmpty() && chemin.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("Chemin du dossier partagé inutilisable : %1").arg(cheminPartage);
        return false;
    }
    if (!QDir().mkpath(dossierDonnees)) {
        if (erreur)
            *erreur = QStringLiteral("Impossible de créer le dossier %1").arg(QDir::toNativeSeparators(dossierDonnees));
        return false;
    }
    const QString cheminIni = Paths::join(dossierDonnees, QStringLiteral("Tabulon.ini"));
    if (!DefaultConfiguration::ecrit_si_absent(cheminIni, nullptr, erreur)) {
        // Keeps any text ecrit_si_absent gave and supplies one only when it left none.
        if (erreur && erreur->isEmpty())
            *erreur = QStringLiteral("%1 n'est pas un fichier").arg(QDir::toNativeSeparators(cheminIni));
        return false;
    }
    if (chemin.isEmpty())
        return true;
    IniFile ini(cheminIni);
    // With &&, a failed Mode write skips the path write and keeps its error.
    return ini.writeString(IniSection::General, QStringLiteral("Mode"), QStringLiteral("Ecole"), erreur)
        && ini.writeString(IniSection::Dossiers, QStringLiteral("Chemin serveur"), chemin, erreur);
}

} // namespace WorkstationSetup
