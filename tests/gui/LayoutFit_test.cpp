/*
 * Checks that the program's windows show every text whole and keep every control inside its
 * parent. The check is LayoutFit::fautes, which returns one line per fault, each beginning with
 * the widget's object name. A first test builds a small window by hand and shows that the check
 * reports a cut label, an over-long button caption and a button sticking out of its panel, and
 * nothing that fits. The fixture writes a school-mode Tabulon.ini with a long school name. The
 * second test then builds every window of Tgeneral and examines each one, tab by tab, on each of
 * the five offscreen screens that main prepares before the QApplication is created, saving a
 * capture of each view.
 */
#include "app/Tgeneral.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "core/TextFile.h"
#include "widgets/Dialogs.h"
#include "support/Capture.h"
#include "support/LayoutFit.h"
#include "support/OffscreenScreens.h"
#include "support/WindowEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A school whose name and classes are as long as real ones get, with a
// pupil of a few days of tests: what the windows show is what a teacher
// and a pupil would see.
class LayoutFit_test : public ::testing::Test, protected WindowEnvironment
{
protected:
    LayoutFit_test() : WindowEnvironment(9) {}

    void SetUp() override
    {
        // m_dossier and m_env come from WindowEnvironment: the server folder is made under the
        // first, and the ini is written in the program folder of the second.
        ASSERT_TRUE(m_dossier.isValid());
        // Switched back off in TearDown, so it lasts only for this test.
        Dialogs::setTestMode(true);
        const QString serveur = m_dossier.filePath(QStringLiteral("serveur"));
        ASSERT_TRUE(QDir().mkpath(serveur + QStringLiteral("/Tabulon")));
        // The test later asserts mode_ecole after initialise_session and three levels after
        // initialise_ecole. These match Mode=Ecole and the level line here: sixième with 6eA and
        // 6eB, cinquième with 5eA, quatrième with 4eA. The network pupil folder refers to {Chemin
        // serveur}, written just before it.
        ASSERT_TRUE(TextFile::saveLines(
            m_env.programFolder + QStringLiteral("Tabulon.ini"),
            {QStringLiteral("[General]"), QStringLiteral("Mode=Ecole"), QStringLiteral("[Dossiers]"),
             QStringLiteral("Chemin serveur=") + serveur,
             QStringLiteral("Dossier élèves en réseau={Chemin serveur}\\Eleves"),
             QStringLiteral("Dossier élèves monoposte=Eleves"), QStringLiteral("Dossier statistiques=Statistiques"),
             QStringLiteral("[Etablissement]"), QStringLiteral("Nom=Collège Tabulon de Valdorne-les-Bains"),
             QStringLiteral("Niveaux et classes 2026-2027=sixième<6eA,6eB>cinquième<5eA>quatrième<4eA>")}));
    }

    void TearDown() override { Dialogs::setTestMode(false); }

    // Gives the session's pupil a long hyphenated name in 6eA, one of the classes of the ini, and
    // twelve chart points for the chart to lay out.
    void eleveDuJour()
    {
        EleveState &e = m_state.eleve;
        e.nom = QStringLiteral("Delacroix-Beaumarchais");
        e.prenom = QStringLiteral("Marie-Charlotte");
        // The pupil key is surname, underscore, first name:
        // "Delacroix-Beaumarchais_Marie-Charlotte".
        e.cle_eleve = e.nom + QLatin1Char('_') + e.prenom;
        e.classe = QStringLiteral("6eA");
        // Point j is dated 3·j days after 2 November 2026 with score 40 + 5·j, so the points run
        // from 2 November at 40 to 5 December at 95; the third field is left empty.
        for (int j = 0; j < 12; ++j)
            e.graphique.append({Dates::jour_texte(QDate(2026, 11, 2).addDays(3 * j)), QString::number(40 + 5 * j),
                                QString()});
    }

    // The session state given to Tgeneral; eleveDuJour fills in its pupil.
    SessionState m_state;
};

// The check itself: a text cut at its end, a caption larger than its
// button, a control reaching out of its panel are each seen; what fits is not.
TEST(LayoutFit, SeesACutTextAndAControlOutOfItsParent)
{
    QWidget fenetre;
    fenetre.setObjectName(QStringLiteral("fenetre"));
    fenetre.resize(300, 200);
    auto *panneau = new QWidget(&fenetre);
    panneau->setObjectName(QStringLiteral("panneau"));
    panneau->setGeometry(0, 0, 200, 100);
    // A 60 × 20 label is far too narrow for this sentence, so its end is cut.
    auto *coupe = new QLabel(QStringLiteral("Total: 300 élèves le Jeudi 10/12/2026"), panneau);
    coupe->setObjectName(QStringLiteral("coupe"));
    coupe->setGeometry(0, 0, 60, 20);
    // "Oui" fits in 120 × 20: this is the one control that must not be reported.
    auto *entier = new QLabel(QStringLiteral("Oui"), panneau);
    entier->setObjectName(QStringLiteral("entier"));
    entier->setGeometry(0, 30, 120, 20);
    // A caption this long cannot fit on an 80-px button.
    auto *bouton = new QPushButton(QStringLiteral("Retour à la liste des élèves"), panneau);
    bouton->setObjectName(QStringLiteral("bouton"));
    bouton->setGeometry(0, 60, 80, 30);
    // Starting at x = 170 and 80 px wide, it ends at 250, past the 200-px width of its panel.
    auto *dehors = new QPushButton(QStringLiteral("OK"), panneau);
    dehors->setObjectName(QStringLiteral("dehors"));
    dehors->setGeometry(170, 60, 80, 30);
    fenetre.show();
    // The check runs only once the window is shown and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    const QStringList fautes = LayoutFit::fautes(&fenetre);
    // A fault counts for a widget when its line starts with the object name followed by a space,
    // so "coupe" does not match a line about a longer name that begins with it.
    const auto vu = [&fautes](const char *nom) {
        return std::any_of(fautes.cbegin(), fautes.cend(),
                           [nom](const QString &f) { return f.startsWith(QString::fromLatin1(nom) + u' '); });
    };
    EXPECT_TRUE(vu("coupe"));
    EXPECT_TRUE(vu("bouton"));
    EXPECT_TRUE(vu("dehors"));
    EXPECT_FALSE(vu("entier"));
    // Exactly three faults: neither the panel nor the window itself is reported, and on failure
    // the message lists every line.
    EXPECT_EQ(fautes.size(), 3) << fautes.join(u'\n').toStdString();
}

// Every window the program has, each tab of it, on every screen of the
// offscreen platform set up in main.
TEST_F(LayoutFit_test, EveryWindowShowsItsTextsWholeOnEveryScreenSize)
{
    const QList<QScreen *> ecrans = QGuiApplication::screens();
    // The five sizes given to OffscreenScreens::prepare in main.
    ASSERT_EQ(ecrans.size(), 5);
    Tgeneral general(m_state, m_env);
    general.setFermetureSansQuestion(true);
    general.setFenetresALaDemande(true);
    // Reads the ini written in SetUp; the assertions check that it was taken as a school with
    // three levels.
    general.initialise_session();
    ASSERT_TRUE(m_state.mode_ecole);
    general.initialiseur().initialise_ecole();
    ASSERT_EQ(m_state.niveaux.size(), 3);
    eleveDuJour();
    // Built after eleveDuJour, so the windows show that pupil.
    general.construitFenetres();

    QList<QWidget *> fenetres{&general};
    // Only direct children that are windows are kept, leaving out popups and tool tips; Tgeneral
    // itself comes first in the list.
    for (QWidget *w : general.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            fenetres.append(w);
    }
    // Fewer than fifteen windows means some were not built.
    ASSERT_GE(fenetres.size(), 15);

    QStringList fautes;
    QStringList vues;
    for (QScreen *ecran : ecrans) {
        // The available area names the screen, for example "1024×768", and is where the main
        // window is placed.
        const QRect zone = ecran->availableGeometry();
        const QString nomEcran = QStringLiteral("%1×%2").arg(zone.width()).arg(zone.height());
        // The main window is hidden before it is given the new geometry and screen, then shown
        // maximized on that screen.
        general.hide();
        general.setGeometry(zone);
        general.windowHandle()->setScreen(ecran);
        general.showMaximized();
        general.affiche_graphique();
        for (QWidget *fenetre : fenetres) {
            const bool principale = fenetre == &general;
            if (!principale) {
                fenetre->hide();
                fenetre->move(zone.topLeft() + QPoint(10, 10));
                // A window that has never been shown may have no native window yet, so its handle
                // can be null.
                if (fenetre->windowHandle())
                    fenetre->windowHandle()->setScreen(ecran);
                fenetre->show();
            }
            // Lets pending events run so the layout settles before the check.
            QTest::qWait(10);
            // Records the place examined and saves a capture named after the screen and the place,
            // with slashes turned to dashes, for example "1024×768-Professeur-Suivi de classes".
            // Each fault is prefixed with the screen and the place.
            const auto examine = [&](const QString &ou) {
                vues << ou;
                Capture::garde(fenetre, nomEcran + QLatin1Char('-') + QString(ou).replace(QLatin1Char('/'), u'-'));
                for (const QString &faute : LayoutFit::fautes(fenetre))
                    fautes << nomEcran + QStringLiteral(" ") + ou + QStringLiteral(" : ") + faute;
            };
            QList<QTabWidget *> classeurs;
            // findChildren searches all descendants, so only tab widgets whose window is this one
            // are kept; tab widgets of a window nested inside are not examined with it.
            for (QTabWidget *classeur : fenetre->findChildren<QTabWidget *>()) {
                if (classeur->window() == fenetre)
                    classeurs.append(classeur);
            }
            // A window without tabs is examined once, under its object name.
            if (classeurs.isEmpty())
                examine(fenetre->objectName());
            for (QTabWidget *classeur : classeurs) {
                // Each tab is made current, then examined as "window/tab text", for example
                // "Professeur/Statistiques élèves".
                for (int onglet = 0; onglet < classeur->count(); ++onglet) {
                    classeur->setCurrentIndex(onglet);
                    QTest::qWait(10);
                    examine(fenetre->objectName() + QLatin1Char('/') + classeur->tabText(onglet));
                }
            }
            if (!principale)
                fenetre->hide();
            // Any dialog shown in the meantime that is not one of the examined windows is
            // rejected, so it does not stay open over the next window or screen.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !fenetres.contains(w))
                    d->reject();
            }
        }
    }
    // Each of these places must have been examined at least once; on failure the message lists
    // every place seen.
    for (const char *attendue : {"Tgeneral", "Tident", "Ttest", "Tapprent", "Professeur/Suivi de classes",
                                 "Professeur/Statistiques élèves", "Tstats_el", "TStats", "Acces_prof"})
        EXPECT_TRUE(vues.contains(QString::fromUtf8(attendue))) << attendue << " pas examinée: "
                                                                 << vues.join(QLatin1Char(',')).toStdString();
    // A place examined twice on one screen gives the same lines again, so each line is counted
    // once.
    fautes.removeDuplicates();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " fautes\n" << fautes.join(QLatin1Char('\n')).toStdString();
    general.close();
}

} // namespace

int main(int argc, char **argv)
{
    // The screens every window must read whole at: the design's own, old 4:3
    // and 5:4 monitors, laptops and classroom monitors.
    QTemporaryDir dossier(OffscreenScreens::modeleDeDossier());
    // Returns 2, before any test runs, when the offscreen screens cannot be set up; the temporary
    // folder lives until main returns.
    if (!OffscreenScreens::prepare({QSize(800, 600), QSize(1024, 768), QSize(1366, 768), QSize(1280, 1024), QSize(1920, 1080)}, dossier))
        return 2;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
