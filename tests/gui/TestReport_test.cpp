/*
 * Checks the test report in several forms: the PDF writer, the printed variant, the shared
 * printing path through the module, and the plain text window with its own print. Reports are
 * built from fixed answer strings made table by table and written to temporary files. When an
 * external PDF reader is available they are read back as text; without one, the tests check only
 * the file signature and then skip. One test paints into images to measure where the footer lands.
 * Another cuts writes with a per-process file-size limit to check that a failed write keeps the
 * old file.
 */
#include "core/TestReportData.h"
#include "timedtest/TTexte.h"
#include "widgets/Dialogs.h"
#include "widgets/TestReportPainter.h"
#include "support/FileSizeLimit.h"
#include "support/PdfReading.h"
#include "support/Records.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Passed unchanged to every report call below.
constexpr int kT = 3;

// Builds one table's answers from its pattern through the shared fixture, with the same 20 for
// every table.
QString table(int a, const char *motif) { return Fixtures::tableSorte(a, motif, 20); }

// Scores: 2: 100, 3: 50, 4: 90, 5: 100, 6: 93, 7: 75, 8: 0, 9: 87; 8×9 without answer.
QString testMelange()
{
    // Worked level: the mean of the eight scores is 595 / 8 = 74.4, shown as 74%, which lies in
    // the 70–84 band and so reads passable.
    return table(2, "WWWWWWWW") + table(3, "WWWWXXXX") + table(4, "WWWWWWWS") + table(5, "WWWWWWWW")
           + table(6, "WWWWWWWG") + table(7, "WWWWWWXX") + table(8, "XXXXXXXN") + table(9, "WWWWWWWX");
}

QString testDeuxTables()
{
    // Two tables only, both answered fully right.
    return table(2, "WWWWWWWW") + table(3, "WWWWWWWW");
}

// The text of the PDF with runs of white space made single spaces; pages
// are separated by form feeds in the raw output, counted in *pages.
QString texteDuPdf(const QString &fichier, int *pages = nullptr)
{
    const std::optional<QString> brut = PdfReading::texte(fichier);
    EXPECT_TRUE(brut) << "pdftotext did not read " << fichier.toStdString();
    if (!brut)
        return QString();
    // Pages are counted before simplified(), which would turn the form feeds into spaces.
    if (pages)
        *pages = int(brut->count(QLatin1Char('\f')));
    return brut->simplified();
}

QByteArray debut(const QString &fichier, int n)
{
    QFile f(fichier);
    // Returns empty when the file cannot be opened, so the comparison with a signature simply
    // fails.
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

void attendLignes(const QString &texte, const QStringList &lignes)
{
    // Each missing line is reported along with the whole text, and the loop goes on so every miss
    // shows.
    for (const QString &ligne : lignes)
        EXPECT_TRUE(texte.contains(ligne)) << "missing: " << ligne.toStdString() << "\nin: " << texte.toStdString();
}

} // namespace

TEST(TestReport, PdfPageHoldsTheReportAsText)
{
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("rapport.pdf"));
    QString erreur;
    ASSERT_TRUE(ecrit_rapport_pdf(fichier, QStringLiteral("Dupont"), QStringLiteral("Léa"), QStringLiteral("CM1"),
                                  testMelange(), QStringLiteral("Mardi 14/11/2006"), QStringLiteral("École des Tilleuls"),
                                  kT, &erreur))
        << erreur.toStdString();
    // The file's signature is checked even when no reader can open it.
    EXPECT_EQ(debut(fichier, 8), QByteArray("%PDF-1.4"));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    int pages = 0;
    const QString texte = texteDuPdf(fichier, &pages);
    EXPECT_EQ(pages, 1);
    // Worked: 47 + 2 + 15 = 64 answers over eight tables. Poorly known tables go from the lowest
    // score up (8: 0, 3: 50, 7: 75) and well-known ones from the highest down (5 and 2 at 100,
    // then 6, 4, 9). The advice names the lowest, table 8.
    attendLignes(texte, {
        QStringLiteral("Tables de multiplication"),
        QStringLiteral("École des Tilleuls"),
        QStringLiteral("DUPONT Léa"),
        QStringLiteral("Classe de CM1"),
        QStringLiteral("Test du Mardi 14/11/2006:"),
        QStringLiteral("6×9........."),
        QStringLiteral("(ne sait pas)"),
        QStringLiteral("1,6s"),
        QStringLiteral("Résumé:"),
        QStringLiteral("47 réponses justes et suffisamment rapides: cases blanches"),
        QStringLiteral("2 réponses justes mais trop lentes: cases grises"),
        QStringLiteral("15 réponses fausses ou absentes: cases noires"),
        QStringLiteral("Classement des tables par score:"),
        QStringLiteral("tables mal sues: 8, 3, et 7."),
        QStringLiteral("tables bien sues: 5, 2, 6, 4, et 9."),
        QStringLiteral("Rapidité:"),
        QStringLiteral("bonnes réponses par minute)"),
        QStringLiteral("Bilan:"),
        QStringLiteral("Niveau de connaissance des tables: 74%"),
        QStringLiteral("passable."),
        QStringLiteral("moins de 50%: très faible; 50-69%:faible; 70-84%: passable; 85-94%: bien; 95-99%: très bien; 100%: parfait."),
        QStringLiteral("Conseil: Léa devrait commencer par apprendre la table de 8"),
        QStringLiteral("Il est rappelé qu'une très bonne connaissance des tables est indispensable à l'apprentissage des mathématiques"),
        QStringLiteral("au collège (et après!)."),
        QStringLiteral("Généré par le logiciel gratuit «Tabulon»"),
    });
    // The PDF page has no level word under the columns.
    EXPECT_FALSE(texte.contains(QStringLiteral("T.faible")));
    // Exactly nine dots follow 6×9 on the PDF page, while the printed page gives 2×9 at least
    // twelve.
    EXPECT_FALSE(texte.contains(QStringLiteral("6×9..........")));
}

TEST(TestReport, PdfOfTwoTablesGivesTheShareOfAllTables)
{
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("deux.pdf"));
    QString erreur;
    ASSERT_TRUE(ecrit_rapport_pdf(fichier, QStringLiteral("Martin"), QStringLiteral("Paul"), QString(), testDeuxTables(),
                                  QStringLiteral("Lundi 13/11/2006"), QStringLiteral("École des Tilleuls"), kT, &erreur));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    const QString texte = texteDuPdf(fichier);
    // Worked: both tested tables are at 100%, and they are 2 of the 8 tables, so the share is 25%.
    attendLignes(texte, {
        QStringLiteral("MARTIN Paul"),
        QStringLiteral("tables mal sues: (aucune)"),
        QStringLiteral("tables bien sues: 3, et 2."),
        QStringLiteral("Niveau de connaissance des tables testées: 100%"),
        QStringLiteral("c'est à dire 25% de toutes les tables"),
    });
    // No advice is given when no table is poorly known, and an empty class gives no class line.
    EXPECT_FALSE(texte.contains(QStringLiteral("Conseil")));
    EXPECT_FALSE(texte.contains(QStringLiteral("parfait.")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Classe de")));
    EXPECT_FALSE(texte.contains(QStringLiteral("École des Tilleuls")));
}

TEST(TestReport, PrintedPageAddsLevelWordsAndFooter)
{
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("imprime.pdf"));
    // The printer writes its pages to a PDF file so the printed variant can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fichier);
    ASSERT_TRUE(imprime_rapport_test(&printer, QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("CE2"),
                                     testDeuxTables(), QStringLiteral("Lundi 13/11/2006"), QStringLiteral("École"), kT));
    ASSERT_TRUE(QFile::exists(fichier));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    const QString texte = texteDuPdf(fichier);
    attendLignes(texte, {
        QStringLiteral("Classe de CE2"),
        QStringLiteral("2×9............"),
        QStringLiteral("parfait"),
        QStringLiteral("Niveau de connaissance des tables testées: 100%"),
        QStringLiteral("soit 25% de toutes les tables."),
        QStringLiteral("Document créé automatiquement par le logiciel gratuit «Tabulon» disponible sur"),
    });
    // The printed page words the same share differently from the PDF page.
    EXPECT_FALSE(texte.contains(QStringLiteral("c'est à dire")));
}

// The first print loads the printing module beside the program: the printer
// it makes carries the report's title and takes its page; a cancelled dialog
// prints nothing.
TEST(TestReport, PrintingGoesThroughTheModuleLoadedAtTheFirstPrint)
{
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("module.pdf"));
    Impression::Demande demande =
        demande_rapport_test(QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("CE2"), testDeuxTables(),
                             QStringLiteral("Lundi 13/11/2006"), QStringLiteral("École"), kT);
    EXPECT_TRUE(demande.nomDocument.startsWith(TestReportData::titre() + QStringLiteral(" - ")));
    EXPECT_TRUE(demande.nomDocument.contains(QStringLiteral("Paul")));
    // Wraps the request's drawing: it counts the calls, records the printer's document name, and
    // turns the printer into a PDF writer before drawing so the page can be read back.
    const auto dessine = demande.dessine;
    QString titreImprimante;
    int dessins = 0;
    demande.dessine = [&](QPagedPaintDevice *support) {
        ++dessins;
        auto *imprimante = dynamic_cast<QPrinter *>(support);
        // Only a printer is expected here; any other device draws nothing.
        if (!imprimante)
            return false;
        titreImprimante = imprimante->docName();
        imprimante->setOutputFormat(QPrinter::PdfFormat);
        imprimante->setOutputFileName(fichier);
        return dessine(support);
    };

    Dialogs::setTestMode(true);
    Dialogs::clearHistory();
    // A refused dialog ends the request as cancelled before any drawing.
    Dialogs::setNextAnswer(false);
    EXPECT_EQ(Impression::imprime(nullptr, demande), Impression::Resultat::Annulee);
    EXPECT_EQ(dessins, 0);
    Dialogs::setNextAnswer(true);
    EXPECT_EQ(Impression::imprime(nullptr, demande), Impression::Resultat::Imprimee);
    // Two boxes, one per attempt; the last is the print dialog.
    ASSERT_EQ(Dialogs::history().size(), 2);
    EXPECT_EQ(Dialogs::history().last().kind, QStringLiteral("print"));
    Dialogs::setTestMode(false);

    EXPECT_EQ(dessins, 1);
    // The printer the module made carries the request's document name.
    EXPECT_EQ(titreImprimante, demande.nomDocument);
    ASSERT_TRUE(QFile::exists(fichier));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    EXPECT_TRUE(texteDuPdf(fichier).contains(QStringLiteral("Classe de CE2")));
}

// The footer keeps clear of the page's border and edge, on a coarse and on
// a fine printer alike.
TEST(TestReport, ThePrintedFooterStandsClearOfTheBorderAndTheEdge)
{
    const TestReportData d = TestReportData::calcule(QStringLiteral("Martin"), QStringLiteral("Paul"),
                                                     QStringLiteral("CE2"), testDeuxTables(),
                                                     QStringLiteral("Lundi 13/11/2006"), QStringLiteral("École"), kT);
    // A coarse page, and one twice as fine in each dimension.
    for (const QSize page : {QSize(2480, 3508), QSize(4960, 7016)}) {
        SCOPED_TRACE(page.width());
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TestReportPainter::dessine_page(&painter, QRectF(QPointF(0, 0), QSizeF(page)), d,
                                        TestReportPainter::Variante::Imprime);
        painter.end();
        // Any pixel darker than a fixed lightness counts as ink, so grey edges count too.
        const auto encre = [&image](int x, int y) { return image.pixelColor(x, y).lightness() < 160; };
        // The border's bottom line: the lowest inked row in the middle column.
        int bord = -1;
        for (int y = page.height() - 1; y >= 0 && bord < 0; --y) {
            if (encre(page.width() / 2, y) && encre(page.width() / 4, y))
                bord = y;
        }
        // The line must lie in the lower half of the page, or the scan found something else.
        ASSERT_GT(bord, page.height() / 2);
        // The footer's ink: below the border's line, to the right.
        int haut = page.height();
        int droite = -1;
        for (int y = bord + 1; y < page.height(); ++y) {
            for (int x = page.width() / 3; x < page.width(); ++x) {
                // Rows inked at the quarter column belong to the frame and are left out of the
                // footer.
                if (encre(x, y) && !encre(page.width() / 4, y)) {
                    haut = std::min(haut, y);
                    droite = std::max(droite, x);
                }
            }
        }
        ASSERT_GE(droite, 0) << "pas de pied de page";
        // Worked: at width 2480, 0.55 × 2480 × 30 / 1080 ≈ 37.9, truncated to 37, and a sixth of
        // it gives a least gap of 6 pixels. At width 4960 the footer height is 75, giving 12.
        const int hauteurPied = int(0.55 * page.width() * 30 / 1080);
        EXPECT_GE(haut - bord, hauteurPied / 6) << "le pied touche le cadre";
        EXPECT_LE(droite, page.width() - 1 - hauteurPied / 6) << "le pied touche le bord de la page";
    }
}

TEST(TestReport, SeveralReportsShareOneDocument)
{
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("classe.pdf"));
    {
        QPdfWriter writer(fichier);
        // The writer is set up before the painter begins on it, and that one painter then draws
        // both reports.
        TestReportPainter::prepare_pdf(&writer, QStringLiteral("Classe de CM1"));
        QPainter painter(&writer);
        rapport_test_pdf(&writer, &painter, QStringLiteral("Dupont"), QStringLiteral("Léa"), QStringLiteral("CM1"),
                         testMelange(), QStringLiteral("Mardi 14/11/2006"), QStringLiteral("École"), kT);
        // A new page between the reports, so each has its own page, as the count of two below
        // checks.
        writer.newPage();
        rapport_test_pdf(&writer, &painter, QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("CM1"),
                         testDeuxTables(), QStringLiteral("Mardi 14/11/2006"), QStringLiteral("École"), kT);
    }
    EXPECT_EQ(debut(fichier, 8), QByteArray("%PDF-1.4"));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    int pages = 0;
    const QString texte = texteDuPdf(fichier, &pages);
    EXPECT_EQ(pages, 2);
    EXPECT_LT(texte.indexOf(QStringLiteral("DUPONT Léa")), texte.indexOf(QStringLiteral("MARTIN Paul")));
    EXPECT_GE(texte.indexOf(QStringLiteral("DUPONT Léa")), 0);
}

TEST(TestReport, UnwritablePdfIsReportedAndLeavesNoFile)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created.
    const QString fichier = dir.filePath(QStringLiteral("absent/rapport.pdf"));
    QString erreur;
    EXPECT_FALSE(ecrit_rapport_pdf(fichier, QStringLiteral("Dupont"), QStringLiteral("Léa"), QString(), testMelange(),
                                   QStringLiteral("Mardi 14/11/2006"), QString(), kT, &erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Impossible"))) << erreur.toStdString();
    EXPECT_FALSE(QFile::exists(fichier));
}

TEST(TestReport, PdfCutByAFullDiskFailsAndKeepsTheOldFile)
{
    if (!FileSizeLimit::available())
        GTEST_SKIP() << "no file-size limit of a process on this system";
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("rapport.pdf"));
    // An earlier file whose content must survive every failed write.
    const QByteArray ancien("%PDF-1.4 ancien rapport\n");
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(ancien), ancien.size());
    }
    // The whole report's size, written elsewhere without a limit.
    const QString entier = dir.filePath(QStringLiteral("entier.pdf"));
    ASSERT_TRUE(ecrit_rapport_pdf(entier, QStringLiteral("Dupont"), QStringLiteral("Léa"), QString(), testMelange(),
                                  QStringLiteral("Mardi 14/11/2006"), QString(), kT, nullptr));
    // The full size makes limits that always fall short of it.
    const qint64 taille = QFileInfo(entier).size();
    ASSERT_TRUE(QFile::remove(entier));
    // Every limit is below the full size, from nothing at all up to one byte short, so each write
    // is cut at a different point.
    for (const qint64 limite : {qint64(0), qint64(2000), taille / 2, taille - 1}) {
        SCOPED_TRACE(limite);
        QString erreur;
        bool ecrit = true;
        {
            FileSizeLimit limiteDisque(static_cast<rlim_t>(limite));
            ASSERT_TRUE(limiteDisque.ok());
            ecrit = ecrit_rapport_pdf(fichier, QStringLiteral("Dupont"), QStringLiteral("Léa"), QString(),
                                      testMelange(), QStringLiteral("Mardi 14/11/2006"), QString(), kT, &erreur);
        }
        EXPECT_FALSE(ecrit);
        EXPECT_TRUE(erreur.contains(QStringLiteral("rapport.pdf"))) << erreur.toStdString();
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == ancien);
        // No other file is left behind, hidden ones included; the full report was removed earlier,
        // so it does not count.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rapport.pdf")});
    }
}

TEST(TTexte, ShowsTextReadOnlyInAFixedPitchFont)
{
    TTexte fenetre;
    // The lines are joined with newlines in the read-only editor.
    fenetre.setTexte({QStringLiteral("087032DUPONT_Léa"), QStringLiteral("095040MARTIN_Paul")});
    auto *edit = fenetre.findChild<QPlainTextEdit *>(QStringLiteral("RichEdit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("087032DUPONT_Léa\n095040MARTIN_Paul"));
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->font().pixelSize(), 13);
    EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch());
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    ASSERT_NE(fenetre.findChild<QAction *>(QStringLiteral("Imprimer1")), nullptr);
    EXPECT_EQ(fenetre.findChild<QAction *>(QStringLiteral("Imprimer1"))->text(), QStringLiteral("Imprimer"));
    EXPECT_EQ(fenetre.findChild<QAction *>(QStringLiteral("Quitter1"))->text(), QStringLiteral("Quitter"));

    fenetre.show();
    ASSERT_TRUE(fenetre.isVisible());
    // Quitting hides the window.
    fenetre.findChild<QAction *>(QStringLiteral("Quitter1"))->trigger();
    EXPECT_FALSE(fenetre.isVisible());
}

TEST(TTexte, PrintsItsTextUnderItsTitle)
{
    TTexte fenetre;
    fenetre.setWindowTitle(QStringLiteral("Records"));
    QStringList lignes;
    // 150 lines with three padded digits, so each label is unique and the text runs past one page.
    for (int i = 0; i < 150; ++i)
        lignes << QStringLiteral("ligne %1 du texte à imprimer").arg(i, 3, 10, QLatin1Char('0'));
    fenetre.setTexte(lignes);

    // A cancelled print dialog prints nothing.
    Dialogs::setTestMode(true);
    Dialogs::clearHistory();
    // A refused print dialog ends the action with nothing drawn.
    Dialogs::setNextAnswer(false);
    fenetre.findChild<QAction *>(QStringLiteral("Imprimer1"))->trigger();
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history().first().kind, QStringLiteral("print"));
    Dialogs::setTestMode(false);

    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("texte.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fichier);
    // Drawing the request directly on a PDF printer bypasses the dialog.
    const Impression::Demande demande = fenetre.demandeImpression();
    EXPECT_EQ(demande.nomDocument, QStringLiteral("Records"));
    ASSERT_TRUE(demande.dessine(&printer));
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    int pages = 0;
    const QString texte = texteDuPdf(fichier, &pages);
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(texte.contains(QStringLiteral("ligne 000 du texte à imprimer")));
    EXPECT_TRUE(texte.contains(QStringLiteral("ligne 149 du texte à imprimer")));
    // Every line is printed once, none lost at a page break.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(texte.count(QStringLiteral("ligne %1 ").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
}

int main(int argc, char **argv)
{
    // QApplication must exist before any window, printer or painter is used.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
