#include <QCoreApplication>
#include <QFont>

// The window tests measure texts in the fonts the program asks for. On Linux
// fontconfig answers "Arial", "Times New Roman" and "Courier New" with their
// metric twins; Qt's offscreen platform on Windows reads its fonts from a
// folder without any such rule (the tests give it the host's fonts) and
// would measure in whatever family comes first. The twins are named here, as
// fontconfig names them, for the Windows build of the window tests only.
static void nommeLesJumelles()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}
Q_COREAPP_STARTUP_FUNCTION(nommeLesJumelles)
