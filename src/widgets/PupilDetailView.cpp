/*
 * Shows one pupil's results as rich text. affiche_noeud either prints a stored path as plain text,
 * or reads the pupil's .txt file into a PupilDetail. From that detail it writes the pupil's
 * identity, class, summary and total time, then each kept test's date and grid picture. m_detail
 * keeps the last computed detail and is reset when only a path is shown.
 */
#include "widgets/PupilDetailView.h"

#include "core/Paths.h"
#include "core/TestReportData.h"
#include "core/TextFile.h"
#include "widgets/GridPainter.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// The compact grid of the classic tables, in pixels (dessine_grille).
constexpr int kLargeurGrille = 310;

} // namespace

PupilDetailView::PupilDetailView(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("RichView1"));
    setAccessibleName(QStringLiteral("Détail de l'élève"));
    setOpenLinks(false);
}

int PupilDetailView::largeurLisible() const
{
    // Grid width plus document margin, frame and vertical scroll bar on the relevant sides, plus 4
    // pixels of slack.
    return kLargeurGrille + 2 * int(document()->documentMargin()) + 2 * frameWidth()
           + verticalScrollBar()->sizeHint().width() + 4;
}

void PupilDetailView::affiche_chemin(const QString &chemin)
{
    m_detail = PupilDetail();
    clear();
    setPlainText(chemin);
}

void PupilDetailView::affiche_noeud(const QString &chemin, const QString &ligneClasse, const QString &objectifs,
                                    int tempsAcceptable)
{
    // Only paths ending in .txt, in any case, are treated as pupil files.
    if (chemin.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        affiche_eleve(chemin, ligneClasse, objectifs, tempsAcceptable);
    else
        affiche_chemin(chemin);
}

void PupilDetailView::affiche_eleve(const QString &chemin, const QString &ligneClasse, const QString &objectifs,
                                    int tempsAcceptable)
{
    const QStringList lignes = TextFile::loadLines(Paths::fromStored(chemin));
    m_detail = PupilDetail::calcule(lignes, chemin, ligneClasse);
    clear();
    QTextDocument *doc = document();
    QTextCursor c(doc);
    QTextCharFormat normal;
    QTextCharFormat grand;
    grand.setFontPointSize(14);
    grand.setFontWeight(QFont::Bold);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);

    c.insertText(m_detail.identite(), grand);
    if (!m_detail.classe.isEmpty()) {
        c.insertBlock();
        c.insertText(QStringLiteral("Classe de ") + m_detail.classe, normal);
    }
    c.insertBlock();
    c.insertBlock();
    c.insertText(m_detail.resume(), normal);
    c.insertBlock();
    c.insertText(m_detail.tempsTotal(), normal);
    for (qsizetype i = 0; i < m_detail.tests.size(); ++i) {
        const PupilDetail::TestRetenu &t = m_detail.tests.at(i);
        c.insertBlock();
        c.insertBlock();
        c.insertText(QStringLiteral("Test du ") + t.jour, gras);
        c.insertBlock();
        const QString enregistrements = TestReportData::enregistrements_de(t.ligneTest);
        // One resource name per test index, so each image in the document refers to its own grid.
        const QUrl nom(QStringLiteral("grille%1.png").arg(i));
        doc->addResource(QTextDocument::ImageResource, nom, dessine_grille(enregistrements, objectifs, tempsAcceptable));
        // What the grid shows, for a screen reader and for a copy of the text.
        const TestReportData d = TestReportData::calcule(QString(), QString(), QString(), enregistrements, t.jour,
                                                         QString(), tempsAcceptable);
        QTextImageFormat image;
        image.setName(nom.toString());
        // The white, grey and black counts are the grid's right, slow and wrong-or-missing
        // answers.
        image.setToolTip(QStringLiteral("Score %1 %, %2 réponses justes et rapides, %3 trop lentes, %4 fausses ou absentes")
                             .arg(d.scoreClassiques)
                             .arg(d.comptes.blanches)
                             .arg(d.comptes.grises)
                             .arg(d.comptes.noires));
        c.insertImage(image);
    }
    // Moves the cursor to the start so the view opens at the pupil's name and not at the last
    // grid.
    moveCursor(QTextCursor::Start);
}
