#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// Reading a saved report back needs poppler's pdftotext and pdfinfo. On Linux
// they belong to the test set-up and a missing one fails the case; a Windows
// system has none on its path (Wine's neither: the Linux programs are not
// Windows programs), so there the cases check what the program wrote and
// skip the reading, saying so.
namespace PdfReading {

inline bool possible()
{
#ifdef Q_OS_WIN
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
#else
    return true;
#endif
}

inline constexpr const char *kSansLecteur =
    "no pdftotext or pdfinfo on this Windows system's path: the PDF was written and begins as a PDF, "
    "its text is not read back (the Linux build reads it)";

// A file the program saved as a PDF: there, and a PDF from its first bytes.
inline bool estUnPdf(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 100;
}

// What a poppler reader prints of a saved PDF; nothing when it did not run to
// its end within 30 s.
inline std::optional<QString> sortie(const QString &lecteur, const QStringList &arguments)
{
    QProcess p;
    p.start(lecteur, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a saved PDF, pages separated by form feeds.
inline std::optional<QString> texte(const QString &pdf)
{
    return sortie(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// The document's information (pages, title, creator...).
inline std::optional<QString> infos(const QString &pdf)
{
    return sortie(QStringLiteral("pdfinfo"), {pdf});
}

} // namespace PdfReading
