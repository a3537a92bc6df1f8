/*
 * Tests the main pupil window Tgeneral and the help window with GoogleTest on a live QApplication.
 * Each fixture test fills a SessionState, builds and shows the window, then checks the drawn
 * progress graph, the record labels, the commands, and how closing records the session. Dialogs
 * run in test mode, so every box is recorded in Dialogs::history and is answered ahead of time
 * with Dialogs::setNextAnswer instead of waiting for a click. Secondary windows (test, message
 * box, training, text, identification) are handed over through fenetres() and wired with
 * relieFenetres() before their commands act, unless the window builds them on demand. Graph
 * geometry is checked in design pixels through enDessin, so the expected numbers hold at any
 * window scale.
 */
#include "app/GraphBar.h"
#include "app/HelpWindow.h"
#include "app/ProgressGraph.h"
#include "app/RotatedLabel.h"
#include "app/Tgeneral.h"
#include "app/Tident.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/Paths.h"
#include "core/RandomSource.h"
#include "core/SystemServices.h"
#include "core/TextFile.h"
#include "timedtest/TTexte.h"
#include "timedtest/Ttest.h"
#include "training/Tapprent.h"
#include "widgets/BackgroundWork.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/TAboutBox.h"
#include "support/Capture.h"
#include "support/TabOrder.h"
#include "support/WindowEnvironment.h"
#include "widgets/Tboite_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Left margin of the graph in design pixels. Every expected bar and caption position below is
// offset from it, with one 32-pixel slot per drawn piece.
constexpr int L = ProgressGraph::kGaucheLegende;

// A whole test line of the classic tables: every product right and fast
// except the first `fausses` ones.
QString ligneTest(int fausses)
{
    QString ligne = QStringLiteral("\tTEST de 10:00:01 à 10:05:00 ");
    int n = 0;
    for (int a = 2; a <= 9; ++a) {
        for (int b = 2; b <= 9; ++b, ++n) {
            // n runs from 0 to 63 in row order. With fausses = 3, the answers for 2×2, 2×3 and 2×4
            // become 5, 7 and 9, and every other answer is the right product.
            const int reponse = n < fausses ? a * b + 1 : a * b;
            ligne += QStringLiteral("P%1%2020%3")
                         .arg(a, 2, 10, QLatin1Char('0'))
                         .arg(b, 2, 10, QLatin1Char('0'))
                         .arg(reponse, 4, 10, QLatin1Char('0'));
        }
    }
    return ligne;
}

EntreeGraphique entree(const QDate &date, int score)
{
    // One graph point with the given date and score and a line where every answer is right, so
    // points differ only in day and score; the score is stored as text.
    EntreeGraphique e;
    e.jour = Dates::jour_texte(date);
    e.score = QString::number(score);
    e.ligneTest = ligneTest(0);
    return e;
}

QList<EntreeGraphique> entrees(int nombre)
{
    QList<EntreeGraphique> liste;
    // Points are three days apart and scores rise by two (0 gives 40, 1 gives 42), so entrees(25)
    // ends at 88 and no two points share a day.
    for (int i = 0; i < nombre; ++i)
        liste.append(entree(QDate(2026, 9, 7).addDays(3 * i), 40 + 2 * i));
    return liste;
}

// The tests change m_state after SetUp and the window sees those changes on its next call, so the
// window works on the fixture's state rather than on a copy of it.
class TgeneralTest : public ::testing::Test, protected WindowEnvironment
{
protected:
    TgeneralTest() : WindowEnvironment(7) {}

    void SetUp() override
    {
        // The temporary folder must exist before any test writes pupil files or class folders
        // under it.
        ASSERT_TRUE(m_dossier.isValid());
        m_state.dossier_programme = m_env.programFolder;
        m_state.objectifs = QStringLiteral("tables_classiques");
        m_state.temps_acceptable = 4;
        // From here on, boxes are recorded instead of shown, and the history left by an earlier
        // test is emptied before the window is built.
        Dialogs::setTestMode(true);
        Dialogs::clearHistory();
        m_fenetre = std::make_unique<Tgeneral>(m_state, m_env);
        // Closing without the question keeps TearDown from stopping on a box; the tests about the
        // closing question turn it back off.
        m_fenetre->setFermetureSansQuestion(true);
        // 1024×700 is the starting size the graph and scroll tests build on.
        m_fenetre->resize(1024, 700);
        m_fenetre->show();
    }

    void TearDown() override
    {
        // The window is destroyed first, while test mode is still on, so any box raised during its
        // destruction is recorded rather than shown.
        m_fenetre.reset();
        Dialogs::setTestMode(false);
    }

    // The bars in the order of their entries.
    QList<GraphBar *> barres() const
    {
        // findChildren gives no entry order, so the bars are sorted by entry to match the order of
        // m_state.eleve.graphique.
        QList<GraphBar *> liste = m_fenetre->findChildren<GraphBar *>();
        std::sort(liste.begin(), liste.end(), [](GraphBar *a, GraphBar *b) { return a->entree() < b->entree(); });
        return liste;
    }

    // Returns null when the graph has not made its scroll box, which callers check.
    QScrollArea *scrollbox() const { return m_fenetre->findChild<QScrollArea *>(QStringLiteral("Scrollbox1")); }

    // Jean Dupont, whose session began this morning at ten.
    void eleveDuJour()
    {
        // The session header written to the pupil file starts with the weekday, date and start
        // time set here, which the closing tests look for.
        EleveState &e = m_state.eleve;
        e.nom = QStringLiteral("Dupont");
        e.prenom = QStringLiteral("Jean");
        e.cle_eleve = QStringLiteral("Dupont_Jean");
        m_state.jour_semaine = QStringLiteral("Jeudi");
        m_state.date_du_jour = QStringLiteral("10/12/2026");
        m_state.heure_debut_seance = QStringLiteral("10:00:00");
    }

    SessionState m_state;
    std::unique_ptr<Tgeneral> m_fenetre;
};

TEST_F(TgeneralTest, BarsTakeTheLevelColourAndStandOnTheBaseline)
{
    // One score on each side of every colour step: under 50 red, 50 to 69 orange, 70 to 84 yellow,
    // 85 to 94 green, 95 to 99 blue, and 100 magenta.
    const struct
    {
        int score;
        QColor couleur;
    } cas[] = {
        {49, QColor(0xFF, 0x00, 0x00)}, {50, QColor(0xFF, 0x80, 0x00)}, {69, QColor(0xFF, 0x80, 0x00)},
        {70, QColor(0xFF, 0xFF, 0x00)}, {84, QColor(0xFF, 0xFF, 0x00)}, {85, QColor(0x00, 0x80, 0x00)},
        {94, QColor(0x00, 0x80, 0x00)}, {95, QColor(0x00, 0x00, 0xFF)}, {99, QColor(0x00, 0x00, 0xFF)},
        {100, QColor(0xFF, 0x00, 0xFF)},
    };
    // Each point is one day after the previous one, so the sorted bars follow the order of cas.
    for (const auto &c : cas)
        m_state.eleve.graphique.append(entree(QDate(2026, 9, 7).addDays(m_state.eleve.graphique.size()), c.score));
    m_fenetre->affiche_graphique();

    const QList<GraphBar *> liste = barres();
    ASSERT_EQ(liste.size(), int(std::size(cas)));
    for (int i = 0; i < liste.size(); ++i) {
        SCOPED_TRACE(cas[i].score);
        GraphBar *barre = liste.at(i);
        // Both the stored colour and the painted middle pixel are checked, so a bar that keeps the
        // right colour but paints another one fails.
        EXPECT_EQ(barre->fillColor(), cas[i].couleur);
        // What is painted, inside the black frame.
        const QImage image = barre->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), cas[i].couleur);
        // In the graph's design pixels, whatever the window's scale.
        const QRect dessin = enDessin(barre);
        // Bar i sits in slot i+1, 4 pixels left of the slot mark: the first starts at L+28, the
        // second at L+60, leaving 4 pixels between bars 28 pixels wide.
        EXPECT_EQ(dessin.left(), L + 32 * (i + 1) - 4);
        EXPECT_EQ(dessin.width(), 28);
        // Two pixels per point plus one: score 49 gives 99 pixels and 100 gives 201. Since every
        // bottom is at 261, their tops fall at 162 and 60.
        EXPECT_EQ(dessin.height(), 2 * cas[i].score + 1);
        EXPECT_EQ(dessin.y() + dessin.height(), 261);
    }
}

TEST_F(TgeneralTest, ScoresOfNeighbourBarsStandApartAboveTheirBars)
{
    // Four 100% scores round one 60%: the widest score text, on 32-pixel slots, next to neighbours
    // of another height.
    for (int i = 0; i < 5; ++i)
        m_state.eleve.graphique.append(entree(QDate(2026, 9, 7).addDays(i), i == 2 ? 60 : 100));
    m_fenetre->affiche_graphique();
    const QList<GraphBar *> liste = barres();
    ASSERT_EQ(liste.size(), 5);
    // Where each score's text is drawn: centred, its digits on the label's baseline.
    QList<QRect> textes;
    for (GraphBar *barre : liste) {
        QLabel *score = nullptr;
        // The score label is a direct sibling of the bar, one of the "composant" pieces, ending
        // with % and centred on the bar within 2 pixels; the loop keeps the last match.
        for (QLabel *l : barre->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (l->text().endsWith(QLatin1Char('%')) && l->objectName().startsWith(QLatin1String("composant"))
                && std::abs(l->geometry().center().x() - barre->geometry().center().x()) <= 2)
                score = l;
        }
        ASSERT_NE(score, nullptr);
        const QFontMetrics fm(score->font());
        const int largeur = fm.horizontalAdvance(score->text());
        // The baseline is where the digits stand. Descenders may reach below it into the bar, so
        // only the baseline is held at or above the bar's top.
        const int ligneDeBase = score->geometry().bottom() - fm.descent();
        SCOPED_TRACE(score->text().toStdString());
        EXPECT_LE(ligneDeBase, barre->y()) << "les chiffres entrent dans la barre";
        // A label shorter than the font's line height would clip the digits.
        EXPECT_GE(score->height(), fm.height());
        // The box compared between neighbours is the advance width centred on the label, from the
        // baseline up by the ascent only.
        textes.append(QRect(score->geometry().center().x() - largeur / 2, ligneDeBase - fm.ascent(), largeur,
                            fm.ascent()));
    }
    // Only consecutive scores are compared, since bars two slots apart are 64 pixels away.
    for (int i = 1; i < textes.size(); ++i)
        EXPECT_FALSE(textes[i - 1].intersects(textes[i])) << "scores " << i << " et " << i + 1;
}

TEST_F(TgeneralTest, AClassChangeAddsACaptionAndShiftsTheFollowingBars)
{
    // In school mode the class comes from folders of the form year/class under
    // dossier_etablissement that hold a link file named after the pupil's key.
    m_state.mode_ecole = true;
    m_state.eleve.cle_eleve = QStringLiteral("Dupont_Jean");
    m_state.dossier_etablissement = Paths::join(m_dossier.path(), QStringLiteral("Eleves/Ecole"));
    const QString lien = QStringLiteral("Dupont_Jean.lnk");
    for (const QString &classe : {QStringLiteral("2006-2007/61"), QStringLiteral("2007-2008/51")}) {
        const QString dossier = Paths::join(m_state.dossier_etablissement, classe);
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_TRUE(TextFile::saveLines(Paths::join(dossier, lien), {QStringLiteral("lien")}));
    }
    // Another class of the same year without the pupil's link.
    ASSERT_TRUE(QDir().mkpath(Paths::join(m_state.dossier_etablissement, QStringLiteral("2007-2008/50"))));

    // The first two points fall in the first school year and the last two in the next, so a
    // caption comes before the first point and another between the second and third.
    m_state.eleve.graphique = {entree(QDate(2006, 11, 14), 60), entree(QDate(2007, 3, 15), 70),
                               entree(QDate(2007, 10, 8), 80), entree(QDate(2007, 10, 9), 90)};
    m_fenetre->affiche_graphique();

    QList<RotatedLabel *> legendes;
    for (RotatedLabel *texte : m_fenetre->findChildren<RotatedLabel *>()) {
        if (texte->text().startsWith(QStringLiteral("Classe de ")))
            legendes.append(texte);
    }
    std::sort(legendes.begin(), legendes.end(),
              [](RotatedLabel *a, RotatedLabel *b) { return a->boite().left() < b->boite().left(); });
    ASSERT_EQ(legendes.size(), 2);
    EXPECT_EQ(legendes[0]->text(), QStringLiteral("Classe de 61:"));
    // Each caption takes a slot of its own: class 61 in slot 1, the bars in slots 2 and 3, class
    // 51 in slot 4. A caption's box starts 50 pixels left of its slot mark, is 61 pixels square
    // and starts at y 260, just under the bars' bottom.
    EXPECT_EQ(legendes[0]->boite(), QRect(L + 32 * 1 - 50, 260, 61, 61));
    EXPECT_EQ(legendes[1]->text(), QStringLiteral("Classe de 51:"));
    EXPECT_EQ(legendes[1]->boite(), QRect(L + 32 * 4 - 50, 260, 61, 61));
    // The first caption is the first piece drawn.
    EXPECT_EQ(legendes[0]->objectName(), QStringLiteral("composant1"));

    const QList<GraphBar *> liste = barres();
    ASSERT_EQ(liste.size(), 4);
    // Slots 1 and 4 hold captions, so the bars land in slots 2, 3, 5 and 6, each 4 pixels left of
    // its mark as in the colour test.
    const int positions[4] = {2, 3, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(enDessin(liste[i]).x(), L + 32 * positions[i] - 4) << "bar " << i + 1;

    // Clearing removes every drawn piece, captions included.
    m_fenetre->efface_graphique();
    EXPECT_TRUE(barres().isEmpty());
    // composant1 was the first caption, so its absence shows the captions are removed from the
    // window as well as the bars.
    EXPECT_EQ(m_fenetre->findChild<QWidget *>(QStringLiteral("composant1")), nullptr);
}

TEST_F(TgeneralTest, ManyTestsScrollTheBoxToShowTheNewestBar)
{
    // 25 points take 25 slots of 32 pixels, far more than the 600-pixel box holds, so the box must
    // scroll.
    m_state.eleve.graphique = entrees(25);
    // Two window widths give two scales; the box must keep its design size at both.
    for (const int largeurFenetre : {1024, 800}) {
        SCOPED_TRACE(largeurFenetre);
        m_fenetre->resize(largeurFenetre, 700);
        // Events are processed before drawing so the graph is laid out at the new size, and again
        // after so the scroll bar gets its range.
        QApplication::processEvents();
        m_fenetre->affiche_graphique();
        QApplication::processEvents();
        QScrollArea *boite = scrollbox();
        ASSERT_NE(boite, nullptr);
        // The box of the 800-pixel design, shown at the window's scale.
        EXPECT_EQ(enDessin(boite).size(), QSize(600, 370));
        // At the scale, within the pixel its rounded edges may take, and never out of its parent.
        const QSize attendue = DesignScaler::scaled(QRect(QPoint(), QSize(600, 370)), DesignScaler::scaleOf(boite)).size();
        // Rounding edges at a scale can move each side by a pixel, hence the tolerance of 1.
        EXPECT_NEAR(boite->width(), attendue.width(), 1);
        EXPECT_NEAR(boite->height(), attendue.height(), 1);
        EXPECT_TRUE(boite->parentWidget()->rect().contains(boite->geometry()));
        QScrollBar *defilement = boite->horizontalScrollBar();
        EXPECT_GT(defilement->maximum(), 0);
        // The box must be scrolled fully to the right, where the newest point is.
        EXPECT_EQ(defilement->value(), defilement->maximum());
        // The newest bar is inside the visible part of the box.
        GraphBar *derniere = barres().last();
        // The newest bar's top-right pixel, in viewport coordinates, must lie within the
        // viewport's width.
        const QPoint dansBoite = derniere->mapTo(boite->viewport(), QPoint(derniere->width() - 1, 0));
        EXPECT_LT(dansBoite.x(), boite->viewport()->width());
        EXPECT_GE(dansBoite.x(), 0);
    }

    // A few tests fit in the first box, which scrolls no more.
    m_state.eleve.graphique = entrees(3);
    m_fenetre->affiche_graphique();
    QApplication::processEvents();
    // The window is still 800 wide from the loop. Three bars fit, the box is 600×350, and its
    // scroll bar has no range.
    EXPECT_EQ(scrollbox()->size(), QSize(600, 350));
    EXPECT_EQ(scrollbox()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TgeneralTest, OnlyTheLastBarOffersPrintingAndALeftPressShowsTheGrid)
{
    m_state.eleve.graphique = entrees(3);
    m_fenetre->affiche_graphique();
    const QList<GraphBar *> liste = barres();
    ASSERT_EQ(liste.size(), 3);
    auto *menu = m_fenetre->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);

    // Right clicks on the two older bars must not open the menu; only the newest bar's does.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(liste[i], Qt::RightButton);
        EXPECT_FALSE(menu->isVisible()) << "bar " << i + 1;
    }
    QTest::mouseClick(liste[2], Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    // The menu is hidden again so its action is triggered with no menu open.
    menu->hide();

    // "Imprimer" goes through the print dialog (refused here): nothing printed.
    Dialogs::clearHistory();
    // The first action is printing; the history shows a single print box and nothing else.
    menu->actions().first()->trigger();
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history().first().kind, QStringLiteral("print"));

    auto *image = m_fenetre->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    // The grid picture shows only while the left button is held on a bar, and hides on release.
    QTest::mousePress(liste[0], Qt::LeftButton);
    EXPECT_TRUE(image->isVisible());
    ASSERT_FALSE(image->pixmap().isNull());
    // The label is at least as wide as its picture, so the grid is not cut off.
    EXPECT_GE(image->width(), image->pixmap().width());
    QTest::mouseRelease(liste[0], Qt::LeftButton);
    EXPECT_FALSE(image->isVisible());
}

TEST_F(TgeneralTest, RecordLabelsShowTheThreeBestFromTheList)
{
    // Finds LabelRecord1 to LabelRecord3 by name.
    auto record = [this](int n) { return m_fenetre->findChild<QLabel *>(QStringLiteral("LabelRecord%1").arg(n)); };
    // Each entry is six characters followed by the pupil key, and the label shows the key with its
    // underscore turned into a space. The list's second entry is shown first, so the labels do not
    // follow the list order.
    m_state.liste_records = {QStringLiteral("095012Martin_Léa"), QStringLiteral("100020Petit_Paul")};
    m_fenetre->actualise_affichage_records();
    EXPECT_EQ(record(1)->text(), QStringLiteral("1. Petit Paul"));
    EXPECT_TRUE(record(1)->isVisible());
    EXPECT_EQ(record(2)->text(), QStringLiteral("2. Martin Léa"));
    EXPECT_TRUE(record(2)->isVisible());
    // With only two entries, the third label is hidden rather than left blank.
    EXPECT_FALSE(record(3)->isVisible());

    m_state.liste_records.clear();
    m_fenetre->actualise_affichage_records();
    // An empty list hides all three labels.
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(record(n)->isVisible()) << n;
}

TEST_F(TgeneralTest, TheTestButtonWarnsAfterTheDaysTestAndLeadsANewPupilThroughTheFirstTestBox)
{
    // Ttest needs products to ask, so the same two products are given as studied and as the full
    // list.
    m_state.produits_etudies = {QStringLiteral("0203"), QStringLiteral("0304")};
    m_state.liste_produits = m_state.produits_etudies;
    Tgeneral::Fenetres &f = m_fenetre->fenetres();
    // Windows placed in fenetres() take effect once relieFenetres() has run.
    f.test = new Ttest(m_state, m_env, m_fenetre.get());
    f.boiteMessage = new Tboite_message(m_fenetre.get());
    m_fenetre->relieFenetres();
    auto *bouton = m_fenetre->findChild<QPushButton *>(QStringLiteral("button_test"));
    ASSERT_NE(bouton, nullptr);
    // Showing the test hides this button, as the end of this test checks, so the button is shown
    // again before each click.
    bouton->show();

    // A session today that made no graph point (training only, or a test of
    // the squares): the test will count, so no warning.
    const struct
    {
        const char *nom;
        QList<EntreeGraphique> graphique;
    } sansAvertissement[] = {
        {"aucun point", {}},
        {"dernier point hier", {entree(QDate(2026, 12, 9), 80)}},
    };
    // seance_du_jour alone does not raise the warning; only a graph point for today does.
    m_state.eleve.seance_du_jour = true;
    for (const auto &c : sansAvertissement) {
        SCOPED_TRACE(c.nom);
        m_state.eleve.graphique = c.graphique;
        bouton->click();
        // No box appears: the test opens at once.
        EXPECT_TRUE(Dialogs::history().isEmpty());
        EXPECT_TRUE(f.test->isVisible());
        f.test->hide();
        // The test window hid the button, so it is shown again for the next case.
        bouton->show();
    }

    // Today's point is there: the warning, Cancel keeps the test closed.
    m_state.eleve.graphique = {entree(QDate(2026, 12, 9), 80), entree(QDate(2026, 12, 10), 90)};
    // The answer is queued before the click, because the box takes it from setNextAnswer.
    Dialogs::setNextAnswer(false);
    bouton->click();
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history().last().kind, QStringLiteral("okCancel"));
    EXPECT_EQ(Dialogs::history().last().title, QStringLiteral("UN SEUL test par jour"));
    EXPECT_EQ(Dialogs::history().last().text.split(QLatin1Char('\n')),
              QStringList({QStringLiteral("Tu as déjà fait un test aujourd'hui!"),
                           QStringLiteral("Inutile d'en faire un autre, il ne comptera pas."),
                           QStringLiteral("Entraîne-toi plutôt!")}));
    EXPECT_FALSE(f.test->isVisible());
    // OK shows the test anyway.
    Dialogs::setNextAnswer(true);
    // OK opens the test even though today's point already exists.
    bouton->click();
    EXPECT_TRUE(f.test->isVisible());
    f.test->hide();

    // A new pupil: the box with the instructions, and no test yet.
    m_state.eleve.seance_du_jour = false;
    m_state.eleve.graphique.clear();
    m_state.eleve.eleve_nouveau = true;
    Dialogs::clearHistory();
    m_fenetre->lance_test();
    EXPECT_TRUE(Dialogs::history().isEmpty());
    EXPECT_TRUE(f.boiteMessage->isVisible());
    EXPECT_EQ(f.boiteMessage->windowTitle(), QStringLiteral("Premier test"));
    // The expected text comes from Tboite_message itself, so rewording it there needs no change
    // here.
    EXPECT_EQ(f.boiteMessage->commentaire(), Tboite_message::texte_premier_test());
    EXPECT_FALSE(f.test->isVisible());
    f.boiteMessage->hide();

    // A known pupil without a session today: straight to the test.
    m_state.eleve.eleve_nouveau = false;
    m_fenetre->lance_test();
    EXPECT_TRUE(Dialogs::history().isEmpty());
    EXPECT_TRUE(f.test->isVisible());
    f.test->hide();
    // The test window hid: the test button goes away and the graph is drawn.
    EXPECT_FALSE(bouton->isVisible());
}

// A pupil who cannot see the window goes round it with Tab: every button
// shown is on the way, the classic and the extended tables both (one of two
// buttons in a group was left out of it).
TEST_F(TgeneralTest, TabGoesRoundEveryButtonShown)
{
    // The window must be active and hold a focus widget, or Tab has nowhere to start from.
    m_fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_fenetre.get()));
    ASSERT_TRUE(QApplication::focusWidget());
    // vus holds the widgets reached while going round with Tab.
    const QSet<QWidget *> vus = parTab();
    int boutons = 0;
    for (QAbstractButton *b : m_fenetre->findChildren<QAbstractButton *>()) {
        // Hidden or disabled buttons cannot take focus, so they are left out of the count.
        if (!b->isVisible() || !b->isEnabled())
            continue;
        ++boutons;
        EXPECT_TRUE(vus.contains(b)) << b->objectName().toStdString() << " hors de l'ordre de Tab";
    }
    // At least two buttons must have been checked, so a window with no buttons cannot pass.
    EXPECT_GE(boutons, 2);
    // Both table buttons are named, since either one may be the one missing from the Tab order.
    for (const char *nom : {"SpeedButton_2_9", "SpeedButton_12_19"}) {
        auto *b = m_fenetre->findChild<QAbstractButton *>(QString::fromLatin1(nom));
        ASSERT_TRUE(b) << nom;
        EXPECT_TRUE(vus.contains(b)) << nom;
    }
    // One of the two is chosen at a time, as before.
    auto *classiques = m_fenetre->findChild<QAbstractButton *>(QStringLiteral("SpeedButton_2_9"));
    auto *etendues = m_fenetre->findChild<QAbstractButton *>(QStringLiteral("SpeedButton_12_19"));
    EXPECT_TRUE(classiques->isChecked());
    // The two are exclusive: checking the extended tables unchecks the classic ones, and
    // unchecking the checked button is refused, so one button stays on.
    etendues->setChecked(true);
    EXPECT_FALSE(classiques->isChecked());
    etendues->setChecked(false);
    EXPECT_TRUE(etendues->isChecked());
}

TEST_F(TgeneralTest, TrainingWithNothingToLearnSaysSo)
{
    // apprentissage1 is the training command.
    auto *entrainement = m_fenetre->findChild<QAction *>(QStringLiteral("apprentissage1"));
    ASSERT_NE(entrainement, nullptr);
    // A command whose window was not handed over is disabled.
    EXPECT_FALSE(entrainement->isEnabled());

    Tgeneral::Fenetres &f = m_fenetre->fenetres();
    // Handing over both windows and wiring them enables the command.
    f.boiteMessage = new Tboite_message(m_fenetre.get());
    f.apprent = new Tapprent(m_state, m_env, m_fenetre.get());
    m_fenetre->relieFenetres();
    ASSERT_TRUE(entrainement->isEnabled());
    // With nothing to memorise, the message box replaces the training window.
    m_state.produits_a_memoriser.clear();
    entrainement->trigger();
    EXPECT_TRUE(f.boiteMessage->isVisible());
    EXPECT_EQ(f.boiteMessage->windowTitle(), QStringLiteral("Apprentissage inutile"));
    EXPECT_EQ(f.boiteMessage->commentaire(), QStringLiteral("Tu sais déjà tes tables!!"));
    EXPECT_FALSE(f.apprent->isVisible());
    f.boiteMessage->hide();
}

// The read-me of the data folder wins over the installed one, which stands in
// when the data folder has none.
TEST_F(TgeneralTest, TheReadMeComesFromTheDataFolderThenFromTheInstallation)
{
    // The installed-files folder is set to an empty temporary folder, so each case controls which
    // read-me exists.
    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    m_env.installedFilesFolder = installation.path();
    Tgeneral::Fenetres &f = m_fenetre->fenetres();
    f.texte = new TTexte(m_fenetre.get());
    m_fenetre->relieFenetres();
    auto *lisezmoi = m_fenetre->findChild<QAction *>(QStringLiteral("Lisezmoi1"));
    ASSERT_NE(lisezmoi, nullptr);
    ASSERT_TRUE(lisezmoi->isEnabled());
    // local is in the program folder and installe in the installation folder. Both are removed at
    // the start of each case so the files of the previous case do not count.
    const QString local = Paths::join(m_env.programFolder, QStringLiteral("lisezmoi.txt"));
    const QString installe = QDir(installation.path()).filePath(QStringLiteral("lisezmoi.txt"));

    const struct
    {
        const char *cas;
        bool dansDonnees;
        bool installe;
        QString premiereLigne;
    } cas[] = {
        {"both", true, true, QStringLiteral("Lisez-moi de l'école")},
        {"installed only", false, true, QStringLiteral("Lisez-moi installé, à lire")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        QFile::remove(local);
        QFile::remove(installe);
        if (c.dansDonnees) {
            ASSERT_TRUE(TextFile::saveLines(local, {QStringLiteral("Lisez-moi de l'école")}));
        }
        if (c.installe) {
            ASSERT_TRUE(TextFile::saveLines(installe, {QStringLiteral("Lisez-moi installé, à lire"), QString()}));
        }
        // The text is cleared first, so a read that fails leaves it empty and the assertion below
        // catches it.
        f.texte->setTexte({});
        // The zero timer fires once an event loop runs, rejecting the text window that trigger
        // shows so the test does not wait on it.
        QTimer::singleShot(0, f.texte, &QDialog::reject);
        lisezmoi->trigger();
        EXPECT_EQ(f.texte->windowTitle(), QStringLiteral("Lisez-moi"));
        ASSERT_FALSE(f.texte->texte().isEmpty());
        EXPECT_EQ(f.texte->texte().first(), c.premiereLigne);
    }
}

TEST_F(TgeneralTest, OnDemandAWindowIsBuiltAtItsFirstUseAndThenKept)
{
    // On demand, commands are enabled although no window was handed over, and each window is built
    // at its first use.
    m_fenetre->setFenetresALaDemande(true);
    auto *aPropos = m_fenetre->findChild<QAction *>(QStringLiteral("N1"));
    ASSERT_NE(aPropos, nullptr);
    EXPECT_TRUE(aPropos->isEnabled());
    EXPECT_EQ(m_fenetre->fenetres().aboutBox, nullptr);
    QList<QWidget *> vues;
    // Triggered twice; each time the timer records the active modal widget, then closes it so
    // trigger returns.
    for (int fois = 0; fois < 2; ++fois) {
        QTimer::singleShot(0, m_fenetre.get(), [&vues] {
            QWidget *modale = QApplication::activeModalWidget();
            vues.append(modale);
            if (modale)
                modale->close();
        });
        aPropos->trigger();
    }
    ASSERT_EQ(vues.size(), 2);
    ASSERT_NE(vues[0], nullptr);
    // The first modal widget is the about box the window kept, and the second trigger shows that
    // same one.
    EXPECT_EQ(vues[0], m_fenetre->fenetres().aboutBox);
    EXPECT_EQ(vues[1], vues[0]);
    // Exactly one TAboutBox child exists, so the second use built no new one.
    EXPECT_EQ(m_fenetre->findChildren<TAboutBox *>().size(), 1);
}

TEST_F(TgeneralTest, TheReadMeComesFromTheDataFolderOrElseFromBesideTheProgram)
{
    m_fenetre->setFenetresALaDemande(true);
    auto *lisezMoi = m_fenetre->findChild<QAction *>(QStringLiteral("Lisezmoi1"));
    ASSERT_NE(lisezMoi, nullptr);
    // lu opens the read-me, closes the modal window from a zero timer, and returns the lines
    // shown, or an empty list if no text window was built.
    auto lu = [&] {
        QTimer::singleShot(0, m_fenetre.get(), [] {
            if (QWidget *modale = QApplication::activeModalWidget())
                modale->close();
        });
        lisezMoi->trigger();
        return m_fenetre->fenetres().texte ? m_fenetre->fenetres().texte->texte() : QStringList();
    };
    // The build puts the installed read-me beside the programs, as the
    // installation does.
    const QStringList installe = TextFile::loadLines(QCoreApplication::applicationDirPath() + QStringLiteral("/lisezmoi.txt"));
    // The build must put this file there; otherwise the test stops here rather than failing below.
    ASSERT_FALSE(installe.isEmpty());
    EXPECT_EQ(lu(), installe);
    EXPECT_EQ(m_fenetre->fenetres().texte->windowTitle(), QStringLiteral("Lisez-moi"));

    const QStringList propre{QStringLiteral("Lisez-moi de l'école"), QStringLiteral("Salle 12")};
    // A read-me in the program folder replaces the installed one at the next opening.
    ASSERT_TRUE(TextFile::saveLines(m_env.programFolder + QStringLiteral("lisezmoi.txt"), propre));
    EXPECT_EQ(lu(), propre);
}

TEST_F(TgeneralTest, ClosingRecordsTheSessionAndAFailedRecordLetsThePupilStay)
{
    eleveDuJour();
    EleveState &e = m_state.eleve;
    // ligneTest(3) makes a test line with three wrong answers.
    const QString ligne = ligneTest(3);

    // The pupil's file would have to live under a plain file: it cannot be written.
    const QString bloque = Paths::join(m_dossier.path(), QStringLiteral("bloque"));
    ASSERT_TRUE(TextFile::saveLines(bloque, {QStringLiteral("x")}));
    // A path under a plain file cannot be created, so the save fails whatever the rights.
    e.fichier_eleve = Paths::join(bloque, QStringLiteral("Dupont_Jean.txt"));
    e.dossier_eleve = bloque;
    e.lignes_seance = {ligne};
    // Closing must ask here, since answering "Non" is what keeps the pupil.
    m_fenetre->setFermetureSansQuestion(false);
    bool fermee = false;
    // fermee is emitted only when closing really ends.
    QObject::connect(m_fenetre.get(), &Tgeneral::fermee, [&fermee] { fermee = true; });

    // Changing pupil: the failure is told, and "Non" keeps the pupil and his session.
    Dialogs::setNextAnswer(false);
    // changement_eleve returns false: first comes an error box with the failure's text, then the
    // question, answered "Non".
    EXPECT_FALSE(m_fenetre->changement_eleve());
    ASSERT_EQ(Dialogs::history().size(), 2);
    EXPECT_EQ(Dialogs::history()[0].kind, QStringLiteral("error"));
    EXPECT_FALSE(Dialogs::history()[0].text.isEmpty());
    EXPECT_EQ(Dialogs::history()[1].kind, QStringLiteral("question"));
    EXPECT_EQ(e.nom, QStringLiteral("Dupont"));
    // The unrecorded session lines stay for a later try.
    EXPECT_EQ(e.lignes_seance, QStringList({ligne}));

    // Closing: "Non" keeps the window open.
    Dialogs::setNextAnswer(false);
    // close returns false when the close event is refused.
    EXPECT_FALSE(m_fenetre->close());
    EXPECT_TRUE(m_fenetre->isVisible());
    EXPECT_FALSE(fermee);

    // Once the file can be written, closing records the session and ends.
    const QString dossier = Paths::join(m_dossier.path(), QStringLiteral("Eleves"));
    e.dossier_eleve = dossier;
    e.fichier_eleve = Paths::join(dossier, QStringLiteral("Dupont_Jean.txt"));
    Dialogs::clearHistory();
    // No box appears, because the record succeeded.
    EXPECT_TRUE(m_fenetre->close());
    EXPECT_TRUE(fermee);
    EXPECT_TRUE(Dialogs::history().isEmpty());
    const QStringList lignes = TextFile::loadLines(e.fichier_eleve);
    // The file holds one header line for the session, then its single session line.
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Séance du Jeudi 10/12/2026 de 10:00:00")));
    EXPECT_EQ(lignes[1], ligne);
}

namespace ServeurSuspendu {
// The server "stops answering" for the saves of files under this folder: the
// save waits at its worst moment, as a client waits on a server that hangs.
QString g_dossier;
// Atomic because the test's thread sets it while a save waits on another thread.
std::atomic_bool g_libere{false};
void attends(const QString &cible)
{
    // An empty folder means no save waits, which is the state outside the hung-server test.
    // Otherwise a prefix match makes every file under the folder wait, while saves elsewhere, such
    // as the local copy, go on.
    if (g_dossier.isEmpty() || !cible.startsWith(g_dossier))
        return;
    // Waits in 10 ms steps until released, for at most 15000 ms. That is longer than the 10 s the
    // test allows for closing, so only the program's own deadline can end the close in time.
    for (int ms = 0; ms < 15000 && !g_libere.load(); ms += 10)
        QThread::msleep(10);
}
} // namespace ServeurSuspendu

// The server hangs while the program closes: the window goes on answering
// (its timers keep their pace), a box says the session is being saved, a
// second close is not a second save, and within the save's deadline the
// session is kept on the workstation and the pupil told so.
TEST_F(TgeneralTest, ClosingWhileTheServerHangsKeepsTheWindowAnsweringAndEndsInTime)
{
    eleveDuJour();
    m_state.mode_ecole = true;
    // The pupil's folder lies under srv/Eleves. dossier_eleves_monoposte and nom_etablissement
    // send the local copy to Eleves/Ecole under the program folder, where the test reads it.
    m_state.dossier_eleves = Paths::join(m_dossier.path(), QStringLiteral("srv/Eleves"));
    m_state.dossier_eleves_monoposte = QStringLiteral("Eleves");
    m_state.nom_etablissement = QStringLiteral("Ecole");
    EleveState &e = m_state.eleve;
    e.dossier_eleve = m_state.dossier_eleves + QStringLiteral("/Ecole");
    e.fichier_eleve = e.dossier_eleve + QStringLiteral("/Dupont_Jean.txt");
    ASSERT_TRUE(QDir().mkpath(e.dossier_eleve));
    const QString ligne = ligneTest(2);
    e.lignes_seance = {ligne};
    const QString local = m_env.programFolder + QStringLiteral("Eleves/Ecole/Dupont_Jean.txt");

    ServeurSuspendu::g_dossier = m_state.dossier_eleves;
    ServeurSuspendu::g_libere = false;
    // Every save start now passes through attends; only saves under the server folder wait.
    TextFile::setSaveStartHookForTesting(&ServeurSuspendu::attends);
    // The notice shows after 100 ms instead of 400; the end of the test sets it back to 400.
    BackgroundWork::setDelaiAvisForTesting(100);

    QElapsedTimer pas;
    qint64 plusLongEcart = 0;
    int battements = 0;
    QString avisVu;
    bool secondeFermeture = true;
    QTimer battement;
    // Beats every 25 ms measure how well the window's thread keeps running while close waits.
    battement.setInterval(25);
    QObject::connect(&battement, &QTimer::timeout, [&] {
        // restart returns the time since the previous beat.
        plusLongEcart = std::max(plusLongEcart, pas.restart());
        ++battements;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Only the first sight of the notice counts, since avisVu is no longer empty after it.
            if (w->objectName() == QStringLiteral("Avis_travail_en_cours") && w->isVisible() && avisVu.isEmpty()) {
                if (auto *texte = w->findChild<QLabel *>(QStringLiteral("Texte_message")))
                    avisVu = texte->text();
                Capture::garde(w, QStringLiteral("avis_enregistrement"));
                // The close box again, straight to the window (Qt's own
                // close() would not even ask it while it closes).
                QCloseEvent encore;
                QApplication::sendEvent(m_fenetre.get(), &encore);
                // isAccepted false means the window refused the second close.
                secondeFermeture = encore.isAccepted();
            }
        }
    });
    pas.start();
    battement.start();
    QElapsedTimer duree;
    duree.start();
    // Beats firing during close show that the window's thread keeps handling events while the save
    // waits.
    const bool fermee = m_fenetre->close();
    const qint64 ms = duree.elapsed();
    battement.stop();
    // The hung save is released before the hook is removed, so it does not wait out its 15 s.
    ServeurSuspendu::g_libere = true;
    TextFile::setSaveStartHookForTesting(nullptr);
    BackgroundWork::setDelaiAvisForTesting(400);
    ServeurSuspendu::g_dossier.clear();

    EXPECT_TRUE(fermee);
    // 10 s is below the hook's 15 s wait, so the close must have ended through the program's own
    // deadline.
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(avisVu.toStdString(), "Enregistrement de ta séance en cours…");
    EXPECT_FALSE(secondeFermeture);
    // At least half the expected beats: a close of 4000 ms expects 160 beats and needs more than
    // 80.
    EXPECT_GT(battements, int(ms / 25 / 2)) << "the window's thread stood still";
    // No beat came more than 500 ms after the previous one.
    EXPECT_LT(plusLongEcart, 500);
    ASSERT_FALSE(Dialogs::history().isEmpty());
    EXPECT_TRUE(Dialogs::history().last().text.contains(QStringLiteral("gardée sur ce poste")))
        << Dialogs::history().last().text.toStdString();
    const QStringList garde = TextFile::loadLines(local);
    // The session line appears exactly once in the local copy. The final pause lets the released
    // save finish before the test ends.
    EXPECT_EQ(garde.count(ligne), 1) << garde.join(u'\n').toStdString();
    // The hung save, let go, must not leave the session twice anywhere.
    QThread::msleep(300);
}

TEST_F(TgeneralTest, WhileATestRunsNothingChangesThePupilAndClosingAsksFirst)
{
    eleveDuJour();
    EleveState &e = m_state.eleve;
    const QString dossier = Paths::join(m_dossier.path(), QStringLiteral("Eleves"));
    e.dossier_eleve = dossier;
    e.fichier_eleve = Paths::join(dossier, QStringLiteral("Dupont_Jean.txt"));
    // A training line the session already holds before the test starts.
    const QString entrainement = QStringLiteral("\tAPPRENTISSAGE de 10:01:00 à 10:20:00: 40 répétitions");
    e.lignes_seance = {entrainement};
    m_state.produits_etudies = {QStringLiteral("0203"), QStringLiteral("0304")};
    m_state.liste_produits = m_state.produits_etudies;
    Tgeneral::Fenetres &f = m_fenetre->fenetres();
    f.test = new Ttest(m_state, m_env, m_fenetre.get());
    f.texte = new TTexte(m_fenetre.get());
    f.ident = new Tident(m_state, m_env, m_fenetre.get());
    m_fenetre->relieFenetres();
    // The test button is shown so that it counts among the active commands.
    m_fenetre->ui().button_test->show();

    // Every command a pupil could reach from the main window.
    const auto commandesActives = [this] {
        QStringList actives;
        if (m_fenetre->menuBar()->isEnabled())
            actives << QStringLiteral("menu");
        for (QAbstractButton *b : m_fenetre->findChildren<QAbstractButton *>()) {
            if (b->window() == m_fenetre.get() && b->isEnabled() && b->isVisibleTo(m_fenetre.get()))
                actives << b->objectName();
        }
        return actives;
    };
    ASSERT_TRUE(commandesActives().contains(QStringLiteral("SpeedButton_test")));
    ASSERT_TRUE(commandesActives().contains(QStringLiteral("ButtonChangerEleve")));

    m_fenetre->lance_test();
    ASSERT_TRUE(f.test->isVisible());
    ASSERT_TRUE(f.test->testEnCours());
    // While a test runs, no command of the main window is active, the menu bar included.
    EXPECT_TRUE(commandesActives().isEmpty()) << commandesActives().join(u' ').toStdString();

    // Closing mid-test asks first; "Non" keeps everything as it is.
    m_fenetre->setFermetureSansQuestion(false);
    bool fermee = false;
    QObject::connect(m_fenetre.get(), &Tgeneral::fermee, [&fermee] { fermee = true; });
    Dialogs::clearHistory();
    Dialogs::setNextAnswer(false);
    // The "Test en cours" question is answered "Non": close returns false and nothing is written.
    EXPECT_FALSE(m_fenetre->close());
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history()[0].title, QStringLiteral("Test en cours"));
    EXPECT_TRUE(f.test->isVisible());
    EXPECT_FALSE(fermee);
    EXPECT_FALSE(QFileInfo::exists(e.fichier_eleve));

    // Back from the test, the commands come back.
    f.test->hide();
    // Hiding the test window gives the commands back.
    EXPECT_TRUE(commandesActives().contains(QStringLiteral("menu")));
    EXPECT_TRUE(commandesActives().contains(QStringLiteral("SpeedButton_test")));
    EXPECT_TRUE(commandesActives().contains(QStringLiteral("ButtonChangerEleve")));

    // "Oui": the test is dropped, the session before it is recorded.
    m_fenetre->lance_test();
    ASSERT_TRUE(f.test->testEnCours());
    Dialogs::clearHistory();
    Dialogs::setNextAnswer(true);
    // "Oui" drops the test without its line: the file holds the header and the training line only.
    EXPECT_TRUE(m_fenetre->close());
    EXPECT_TRUE(fermee);
    EXPECT_FALSE(f.test->isVisible());
    const QStringList lignes = TextFile::loadLines(e.fichier_eleve);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Séance du Jeudi 10/12/2026 de 10:00:00")));
    EXPECT_EQ(lignes[1], entrainement);
}

// Shut down mid-test with the pupil's file out of reach: no box and no
// question waits for an answer that will never come; the program ends, and
// the failure is in the log for the teacher.
TEST_F(TgeneralTest, EndingWithTheSystemMidTestAsksNothingAndLogsAFailedRecord)
{
    eleveDuJour();
    EleveState &e = m_state.eleve;
    // As in the earlier closing test, a path under a plain file makes the record fail.
    const QString bloque = Paths::join(m_dossier.path(), QStringLiteral("bloque"));
    ASSERT_TRUE(TextFile::saveLines(bloque, {QStringLiteral("x")}));
    e.dossier_eleve = bloque;
    e.fichier_eleve = Paths::join(bloque, QStringLiteral("Dupont_Jean.txt"));
    e.lignes_seance = {QStringLiteral("\tAPPRENTISSAGE de 10:01:00 à 10:20:00: 40 répétitions")};
    m_state.produits_etudies = {QStringLiteral("0203"), QStringLiteral("0304")};
    m_state.liste_produits = m_state.produits_etudies;
    Tgeneral::Fenetres &f = m_fenetre->fenetres();
    f.test = new Ttest(m_state, m_env, m_fenetre.get());
    m_fenetre->relieFenetres();
    m_fenetre->setFermetureSansQuestion(false);
    bool fermee = false;
    QObject::connect(m_fenetre.get(), &Tgeneral::fermee, [&fermee] { fermee = true; });
    m_fenetre->lance_test();
    ASSERT_TRUE(f.test->testEnCours());

    // fin_de_session_systeme closes without any box, even mid-test with the record failing,
    // because no one is there to answer.
    m_fenetre->fin_de_session_systeme();
    EXPECT_TRUE(Dialogs::history().isEmpty());
    EXPECT_TRUE(fermee);
    EXPECT_FALSE(f.test->isVisible());
    EXPECT_FALSE(m_fenetre->isVisible());
    // The failure is the last line of the log in the program folder.
    const QStringList journal = TextFile::loadLines(m_env.programFolder + QStringLiteral("Tabulon.log"));
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_TRUE(journal.last().contains(QStringLiteral("Enregistrement impossible: "))) << journal.last().toStdString();
    // Told once: a second request changes nothing.
    m_fenetre->fin_de_session_systeme();
    // A second call adds no log line.
    EXPECT_EQ(TextFile::loadLines(m_env.programFolder + QStringLiteral("Tabulon.log")).size(), journal.size());
}

// "?" Aide opens on most of the screen with text a child reads from his
// chair.
TEST(HelpWindowTest, OpensOnMostOfTheScreenWithTextAChildReads)
{
    // A shown parent gives the help window a screen to size itself against.
    QWidget fenetre;
    fenetre.show();
    HelpWindow aide(&fenetre);
    aide.affiche_sommaire();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aide));
    const QRect zone = fenetre.screen()->availableGeometry();
    // At least 60% of the available width and never under 640, unless the screen is narrower: 1920
    // pixels need 1152, 1000 pixels need 640.
    EXPECT_GE(aide.width(), std::min(zone.width(), std::max(640, zone.width() * 6 / 10)));
    // Likewise at least 80% of the height and never under 520: an available height of 1000 needs
    // 800.
    EXPECT_GE(aide.height(), std::min(zone.height(), std::max(520, zone.height() * 8 / 10)));
    // The window must stay within the available area.
    EXPECT_TRUE(zone.contains(aide.geometry()));
    auto *texte = aide.findChild<QTextBrowser *>(QStringLiteral("TexteAide"));
    ASSERT_NE(texte, nullptr);
    // The text must be at least 16 pixels high.
    EXPECT_GE(texte->font().pixelSize(), 16);
    EXPECT_TRUE(texte->toPlainText().contains(QStringLiteral("Aide de Tabulon")));
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication is built first because widgets need it; it removes its own options from argc
    // and argv before GoogleTest reads them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Although defined after main, this TEST_F is registered before main runs the tests, like the
// others.
TEST_F(TgeneralTest, ClosingWhenTheShareIsGoneKeepsTheSessionHereAndSaysSo)
{
    eleveDuJour();
    EleveState &e = m_state.eleve;
    m_state.mode_ecole = true;
    // The server folder is never created, as if the share had gone.
    m_state.dossier_eleves = Paths::join(m_dossier.path(), QStringLiteral("serveur/Eleves"));
    // The local copy goes to Donnees/Eleves/Ecole under the temporary folder, where the test reads
    // it.
    m_state.dossier_eleves_monoposte = QStringLiteral("Donnees/Eleves");
    // The share was unmounted during the session: its folder is gone.
    e.dossier_eleve = Paths::join(m_state.dossier_eleves, QStringLiteral("Ecole"));
    e.fichier_eleve = Paths::join(e.dossier_eleve, QStringLiteral("Dupont_Jean.txt"));
    e.lignes_seance = {ligneTest(3)};
    m_fenetre->setFermetureSansQuestion(false);

    // Close still succeeds, with one information box saying the session was kept on this
    // workstation.
    EXPECT_TRUE(m_fenetre->close());
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history()[0].kind, QStringLiteral("information"));
    EXPECT_TRUE(Dialogs::history()[0].text.contains(QStringLiteral("gardée sur ce poste")))
        << Dialogs::history()[0].text.toStdString();
    // The save does not recreate the pupil folder on the share.
    EXPECT_FALSE(QFileInfo::exists(e.dossier_eleve));
    const QStringList lignes =
        TextFile::loadLines(Paths::join(m_dossier.path(), QStringLiteral("Donnees/Eleves/Ecole/Dupont_Jean.txt")));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[1], ligneTest(3));
}
