#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QString>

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

} // namespace PdfReading
