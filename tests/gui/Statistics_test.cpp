/*
 * Tests the statistics side of the program: the TStats window of product panels and its display
 * modes, the split between fast and slow answers, empty data, and saving as CSV or PNG. They also
 * cover the teacher's product and pupil tabs, which gather pupil files in the background before
 * opening their windows, class and single-pupil PDF reports, and a pupil's detail view. The
 * fixture gives each test a temporary pupil folder for a school named "Collège" in 2026-2027, with
 * classes 61 and 62 in sixième and 51 in cinquième, and a manual clock at 10/12/2026 10:00.
 * Dialogs run in test mode: a file name is set beforehand with setNextFileName and messages are
 * read back from history. Modal windows are inspected from a timer started before the click that
 * opens them, and PDF text is checked only when PdfReading can read it.
 */
#include "core/Clock.h"
#include "core/PupilFolders.h"
#include "core/ReportBatch.h"
#include "core/SessionState.h"
#include "stats/BilanExport.h"
#include "stats/PupilReportPanel.h"
#include "stats/TStats.h"
#include "stats/Tstats_el.h"
#include "support/ClassFiles.h"
#include "support/PdfReading.h"
#include "teacher/BackgroundCollection.h"
#include "teacher/ClassCheckBoxes.h"
#include "teacher/StatElevesTab.h"
#include "teacher/StatProduitsTab.h"
#include "teacher/TProfesseur.h"
#include "widgets/Dialogs.h"
#include "widgets/PupilDetailView.h"
#include "widgets/ReportDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Lets Google Test print a QString as quoted text in failure messages instead of as raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using Fixtures::entete;
using Fixtures::ligneTest;
using Fixtures::record;
using Fixtures::testDeScore;

namespace {

// Finds a descendant of that type and object name. A missing one is a non-fatal failure that names
// it, and the null is still returned to the caller.
template<typename T>
T *enfant(const QWidget &w, const QString &nom)
{
    T *found = w.findChild<T *>(nom);
    EXPECT_NE(found, nullptr) << nom.toStdString();
    return found;
}

// A check box or an option answers a click on its mark or its text, so the
// click goes to the mark at the left.
void clique(QAbstractButton *b)
{
    // An ASSERT in a void helper only leaves the helper; the calling test goes on.
    ASSERT_NE(b, nullptr);
    const bool marque = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    // The mark is clicked 8 px from the left edge, at mid-height; any other button is clicked at
    // its centre.
    QTest::mouseClick(b, Qt::LeftButton, {}, marque ? QPoint(8, b->height() / 2) : b->rect().center());
}

// Runs `inspecte` on the modal window of that name as soon as it is shown,
// then closes it; returns once the modal loop has ended.
void quandVisible(const QString &nom, const std::function<void(QWidget *)> &inspecte)
{
    // The timer has no parent and checks the top-level widgets every 10 ms. quandVisible itself
    // returns at once, and the ticks run inside the modal window's own event loop, so it must be
    // called before the click that opens that window. Once a match is found the timer stops and
    // deletes itself; with no match it keeps ticking.
    auto *minuterie = new QTimer;
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, [=]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // The first visible top-level widget with that object name is taken, and inspecte runs
            // while that window is still open.
            if (w->objectName() == nom && w->isVisible()) {
                minuterie->stop();
                inspecte(w);
                // Closing the window ends its modal loop, so the click that opened it returns to
                // the test.
                w->close();
                minuterie->deleteLater();
                return;
            }
        }
    });
    minuterie->start();
}

QString nomAccessible(QWidget *w)
{
    // The name a screen reader gets, read from Qt's accessibility interface for the widget.
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

QString descriptionAccessible(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

class Statistics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Builds the folder tree the pupil files go in: a pupils folder, the school's folder
        // inside it, and the year folder inside that. Statistics go to a separate local folder.
        ASSERT_TRUE(dir.isValid());
        Dialogs::setTestMode(true);
        // Clears messages left by an earlier test, so history holds only this test's dialogs.
        Dialogs::clearHistory();
        // The program folder is given with a trailing slash.
        env.programFolder = dir.path() + u'/';
        // The environment points at the fixture's clock, which lives as long as the test.
        env.clock = &clock;
        state.dossier_eleves = dir.filePath(QStringLiteral("eleves"));
        state.nom_etablissement = QStringLiteral("Collège");
        state.dossier_etablissement = PupilFolders::schoolFolder(state.dossier_eleves, state.nom_etablissement);
        state.annee_scolaire = QStringLiteral("2026-2027");
        state.dossier_annee = PupilFolders::yearFolder(state.dossier_etablissement, state.annee_scolaire);
        state.dossier_stats_local = dir.filePath(QStringLiteral("stats"));
        // The acceptable time, 4 s here, is where the split between fast and slow answers starts,
        // as the spin box SpinEdit2 shows in the test below.
        state.temps_acceptable = 4;
        state.objectifs = QStringLiteral("tables_classiques");
        state.niveaux = {{QStringLiteral("sixième"), {QStringLiteral("61"), QStringLiteral("62")}},
                         {QStringLiteral("cinquième"), {QStringLiteral("51")}}};
    }
    void TearDown() override { Dialogs::setTestMode(false); }

    void eleve(const QString &classe, const QString &cle, const QStringList &lignes)
    {
        // Fails the test when a pupil file cannot be written; the assertion only leaves this
        // helper.
        ASSERT_TRUE(Fixtures::ecritEleve(state.dossier_etablissement, state.dossier_annee, classe, cle, lignes));
    }

    // The school in the form the report export takes it: its name and its folder.
    BilanExport::Ecole ecoleCourante() const { return {state.nom_etablissement, state.dossier_etablissement}; }

    QTemporaryDir dir;
    // Fixed at 10 December 2026, three days after the tests written in the pupils' files.
    ManualClock clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    Environment env;
    SessionState state;
};

} // namespace

TEST_F(Statistics, PanelsCountEachAnswerOnItsOwnProductAndModesSetTheirBoxes)
{
    TStats fenetre(state, env);
    // Two pupils with a test, a third without: N = 3. The first test gets
    // only 9×9 wrong (82, no confusion); the second lacks 2×2 and gets 2×3
    // wrong (8, a confusion) and 9×9 without answer.
    fenetre.setDonnees({testDeScore(63), record(2, 3, 30, 8) + record(9, 9, 45, 0)}, 3);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    // Panels are numbered from 2×2 as 1 and 2×3 as 2 up to 9×9 as 64, and each one's object name
    // is "Panel" followed by its number.
    QLabel *p22 = fenetre.panneau(1);
    QLabel *p23 = fenetre.panneau(2);
    QLabel *p99 = fenetre.panneau(64);
    EXPECT_EQ(p22->objectName(), QStringLiteral("Panel1"));
    // Percentage of pupils with a wrong answer or none (the default choice).
    EXPECT_EQ(p22->text(), QStringLiteral("0.0"));
    // 2×3 is wrong in one test out of N = 3, so 1/3 gives 33.3.
    EXPECT_EQ(p23->text(), QStringLiteral("33.3"));
    // 9×9 is wrong in one test and unanswered in the other: 2/3 shows 66.6, so the value is cut
    // after one decimal, not rounded.
    EXPECT_EQ(p99->text(), QStringLiteral("66.6"));
    // 333 per mille of errors is past 300: red, white text.
    EXPECT_TRUE(p23->styleSheet().contains(u"#ff0000")) << p23->styleSheet().toStdString();
    EXPECT_TRUE(p23->styleSheet().contains(u"color: white"));
    // What a screen reader says of every text is what is shown.
    for (QLabel *l : fenetre.findChildren<QLabel *>()) {
        // Labels with no text are skipped; every other label and every button must give its shown
        // text as its accessible name.
        if (!l->text().isEmpty())
            EXPECT_EQ(nomAccessible(l), l->text()) << l->objectName().toStdString();
    }
    for (QAbstractButton *b : fenetre.findChildren<QAbstractButton *>())
        EXPECT_EQ(nomAccessible(b), b->text()) << b->objectName().toStdString();
    // The description adds the success rate among the answers given: 2×3 is right in the first
    // test and wrong in the second, so 50 % of 2 answers.
    EXPECT_EQ(descriptionAccessible(p23),
              QStringLiteral("2×3 : 33.3 % des élèves (réponses fausses, pas de réponse) ; 50 % de réussite, 2 réponses"));
    // The count shown is N as passed in, not the number of tests.
    EXPECT_EQ(enfant<QLabel>(fenetre, QStringLiteral("Label_nb_eleves1"))->text(), QStringLiteral("3"));
    EXPECT_EQ(enfant<QLabel>(fenetre, QStringLiteral("Label1"))->text(), QStringLiteral("1 confusions différentes"));
    // The one confusion is 2×3 answered 8, seen once.
    EXPECT_EQ(enfant<QPlainTextEdit>(fenetre, QStringLiteral("Memo1"))->toPlainText(), QStringLiteral("2×3=8.....1 fois"));

    auto *rep1 = enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep1"));
    auto *rep4 = enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep4"));
    // RadioButton3 ticks the right-answer box and disables the speed box, and the panels then show
    // average times. 2×2, answered right in 2 s, shows 2.0.
    clique(enfant<QRadioButton>(fenetre, QStringLiteral("RadioButton3")));
    EXPECT_TRUE(rep1->isChecked());
    EXPECT_FALSE(rep4->isEnabled());
    EXPECT_EQ(p22->text(), QStringLiteral("2.0"));
    // Average time of a product nobody answered right.
    EXPECT_EQ(p99->text(), QStringLiteral("***"));

    // RadioButton4 enables and ticks the speed box; in this mode a click on the right-answer box
    // does not untick it.
    clique(enfant<QRadioButton>(fenetre, QStringLiteral("RadioButton4")));
    EXPECT_TRUE(rep4->isChecked() && rep4->isEnabled());
    clique(rep1);
    EXPECT_TRUE(rep1->isChecked()) << "the speed keeps every category";
    EXPECT_EQ(p22->text(), QStringLiteral("30"));
    EXPECT_EQ(p99->text(), QStringLiteral("0"));

    // The split between fast and slow answers follows the spin box.
    clique(enfant<QRadioButton>(fenetre, QStringLiteral("RadioButton2")));
    // After RadioButton2, ticking rep3 and unticking rep4 and rep1 leaves only the fast category,
    // as the check on categories() confirms.
    clique(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep3")));
    clique(rep4);
    clique(rep1);
    EXPECT_EQ(fenetre.categories(), ProductStatistics::kRapide);
    // With the limit at 4 s, the one right answer to 2×2, given in 2 s, is fast, so the panel
    // shows 1.
    EXPECT_EQ(p22->text(), QStringLiteral("1"));
    // 2×2 was answered in 2 s: no longer fast when the limit is 1 s.
    enfant<QSpinBox>(fenetre, QStringLiteral("SpinEdit2"))->setValue(1);
    EXPECT_EQ(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep2"))->text(),
              QStringLiteral("bonnes réponses dans un temps >=1s"));
    EXPECT_EQ(p22->text(), QStringLiteral("0"));
}

// A school whose acceptable time is past 20 s: the split between fast and
// slow answers starts on it, as the pupils' own scores do, and the box takes
// every time the setting takes.
TEST_F(Statistics, TheSplitStartsOnAnAcceptableTimeAboveTwentySeconds)
{
    // 30 s is the value the spin box must start on.
    state.temps_acceptable = 30;
    TStats fenetre(state, env);
    // Every answer right, in 25 s.
    fenetre.setDonnees({testDeScore(64, 250)}, 1);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    auto *temps = enfant<QSpinBox>(fenetre, QStringLiteral("SpinEdit2"));
    // The spin box starts on the acceptable time, and its maximum of 99 leaves room above it.
    EXPECT_EQ(temps->value(), 30);
    EXPECT_EQ(temps->maximum(), 99);
    EXPECT_EQ(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep2"))->text(),
              QStringLiteral("bonnes réponses dans un temps >=30s"));
    // The same clicks as in the first test, so that only the fast category stays.
    clique(enfant<QRadioButton>(fenetre, QStringLiteral("RadioButton2")));
    clique(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep3")));
    clique(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep4")));
    clique(enfant<QCheckBox>(fenetre, QStringLiteral("CheckBox_rep1")));
    ASSERT_EQ(fenetre.categories(), ProductStatistics::kRapide);
    // 2×2, answered in 25 s, is fast under a 30 s limit, so the panel shows 1.
    EXPECT_EQ(fenetre.panneau(1)->text(), QStringLiteral("1"));
    // At 24 s the same 25 s answer is no longer fast, so the panel shows 0.
    temps->setValue(24);
    EXPECT_EQ(fenetre.panneau(1)->text(), QStringLiteral("0"));
}

TEST_F(Statistics, NoPupilWithATestSaysSoOnThePanelsAndTheChart)
{
    TStats fenetre(state, env);
    // With four pupils and no test, the panels show *** and Label_avec_test says that no pupil has
    // a test.
    fenetre.setDonnees({}, 4);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_EQ(fenetre.panneau(10)->text(), QStringLiteral("***"));
    EXPECT_EQ(enfant<QLabel>(fenetre, QStringLiteral("Label_avec_test"))->text(),
              QStringLiteral("Aucun élève n'a de test à la date choisie."));

    Tstats_el graphique(state, env);
    ComparisonChart::Graphique vide;
    vide.titre = QStringLiteral("Score par classe");
    vide.haut = 100;
    // A chart with only its title and top set draws no image, so the save button stays off and a
    // message takes the chart's place.
    graphique.setGraphique(vide);
    EXPECT_TRUE(graphique.image().isNull());
    EXPECT_FALSE(enfant<QPushButton>(graphique, QStringLiteral("Button_enregistrer"))->isEnabled());
    EXPECT_TRUE(enfant<QLabel>(graphique, QStringLiteral("Label_message"))->text().startsWith(u"Aucun élève"));
}

TEST_F(Statistics, SavesTheStatisticsAsCsvAndThePanelsAsPng)
{
    TStats fenetre(state, env);
    // One pupil, who answered 56 to 6×9.
    fenetre.setDonnees({record(6, 9, 30, 56)}, 1);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    const QString csv = dir.filePath(QStringLiteral("produits"));
    // A name without an extension is saved as CSV, with ".csv" added.
    Dialogs::setNextFileName(csv);
    clique(enfant<QPushButton>(fenetre, QStringLiteral("Button4")));
    QFile f(csv + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // Checked byte for byte: the file starts with the UTF-8 byte order mark and its lines end with
    // CR LF.
    EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF\xC3\x89l\xC3\xA8ves au total;1\r\n"));
    EXPECT_TRUE(octets.contains("6\xC3\x97" "9=56;1\r\n"));

    const QString png = dir.filePath(QStringLiteral("produits.png"));
    // With a ".png" name the same button saves a picture of the panels instead.
    Dialogs::setNextFileName(png);
    clique(enfant<QPushButton>(fenetre, QStringLiteral("Button4")));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The 6×9 panel is dark red in the picture.
    const QLabel *p = fenetre.panneau(ProductStatistics::numero_panneau(6, 9));
    // The colour is sampled 3 px above the lower edge of the 6×9 panel, at its horizontal centre.
    EXPECT_EQ(image.pixelColor(p->geometry().center() + QPoint(0, p->height() / 2 - 3)), QColor(0x80, 0, 0));

    // A file in a folder that does not exist cannot be written, and the failure is shown as an
    // error dialog.
    Dialogs::setNextFileName(dir.filePath(QStringLiteral("absent/x.csv")));
    clique(enfant<QPushButton>(fenetre, QStringLiteral("Button4")));
    ASSERT_FALSE(Dialogs::history().isEmpty());
    EXPECT_EQ(Dialogs::history().last().kind, QStringLiteral("error"));
}

TEST_F(Statistics, ProductTabReadsTheTickedClassesAndOpensTheStatistics)
{
    // Class 61 has Léa, whose test has 6×9 answered 56, and Paul, who has a session but no test
    // line. Class 62 has Eve, who answered 54.
    eleve(QStringLiteral("61"), QStringLiteral("Dupont_Léa"),
          {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(record(6, 9, 30, 56))});
    eleve(QStringLiteral("61"), QStringLiteral("Martin_Paul"), {entete("Lundi", "07/12/2026", "09:00:00", "09:10:00")});
    eleve(QStringLiteral("62"), QStringLiteral("Autre_Eve"),
          {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(record(6, 9, 30, 54))});

    TProfesseur professeur(state, env);
    professeur.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&professeur));
    StatProduitsTab *onglet = professeur.statProduits();
    EXPECT_EQ(onglet->objectName(), QStringLiteral("Stat_prod"));
    professeur.classeur()->setCurrentWidget(onglet);
    // Boxes are named by level, then class, in the order of state.niveaux, so CheckBox_1_2 is 62
    // and CheckBox_2_1 is 51.
    auto *case62 = enfant<QCheckBox>(*onglet, QStringLiteral("CheckBox_1_2"));
    ASSERT_TRUE(enfant<QCheckBox>(*onglet, QStringLiteral("CheckBox_2_1")));
    EXPECT_EQ(case62->text(), QStringLiteral("62"));
    // Every class starts ticked; the click unticks 62, leaving 61 and 51.
    EXPECT_TRUE(case62->isChecked());
    clique(case62);

    QString vu6x9;
    QString nombre;
    // Set before the click: TStats is opened once the background reading ends, while the test
    // waits on the spy below, and the timer reads it before closing it.
    quandVisible(QStringLiteral("TStats"), [&](QWidget *w) {
        auto *stats = static_cast<TStats *>(w);
        vu6x9 = stats->panneau(ProductStatistics::numero_panneau(6, 9))->text();
        nombre = enfant<QLabel>(*w, QStringLiteral("Label_nb_eleves1"))->text();
    });
    QSignalSpy montre(onglet, &StatProduitsTab::statistiquesMontrees);
    // The progress signal is spied on the collection object, not on the tab.
    QSignalSpy progres(onglet->collecte(), &BackgroundCollection::progression);
    auto *lancer = enfant<QPushButton>(*onglet, QStringLiteral("Button_stats"));
    clique(lancer);
    // While the files are read, the button cannot start a second pass.
    EXPECT_FALSE(lancer->isEnabled());
    // Waits up to 5 s for the tab to report the window shown; after that the button is enabled
    // again.
    ASSERT_TRUE(montre.wait(5000));
    EXPECT_TRUE(lancer->isEnabled());
    ASSERT_FALSE(progres.isEmpty());
    // The last progress report carries 2 for both of its values.
    EXPECT_EQ(progres.last().at(0).toInt(), 2);
    EXPECT_EQ(progres.last().at(1).toInt(), 2);
    // 61 only: two pupils, one of whom answered 56 to 6×9.
    EXPECT_EQ(nombre, QStringLiteral("2"));
    // Of the two pupils of 61, only Léa answered 6×9 wrong, so 1/2 gives 50.0; Eve's answer in 62
    // is not counted.
    EXPECT_EQ(vu6x9, QStringLiteral("50.0"));

    // No class ticked: said, not silently ignored.
    clique(enfant<QCheckBox>(*onglet, QStringLiteral("CheckBox_1_1")));
    clique(enfant<QCheckBox>(*onglet, QStringLiteral("CheckBox_2_1")));
    Dialogs::clearHistory();
    clique(enfant<QPushButton>(*onglet, QStringLiteral("Button_stats")));
    // Waits for the background collection to end, then lets the event loop show the message;
    // exactly one dialog is expected.
    onglet->collecte()->attend();
    QTest::qWait(50);
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history().first().text, QStringLiteral("Aucun élève dans les classes cochées."));
}

TEST_F(Statistics, PupilTabDrawsTheComparisonChart)
{
    // testDeScore counts right answers out of 64: 61 and 64 in class 61, and 26 in class 51, all
    // on 07/12/2026.
    eleve(QStringLiteral("61"), QStringLiteral("A_Un"), {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(61))});
    eleve(QStringLiteral("61"), QStringLiteral("B_Deux"), {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(64))});
    eleve(QStringLiteral("51"), QStringLiteral("C_Trois"), {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(26))});

    StatElevesTab onglet(state, env);
    onglet.actualise();
    onglet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&onglet));
    auto *ordScore = enfant<QRadioButton>(onglet, QStringLiteral("RadioButton13"));
    auto *ordNombre = enfant<QRadioButton>(onglet, QStringLiteral("RadioButton18"));
    // RadioButton5 and RadioButton14 are the starting choices, and RadioButton18 starts disabled.
    EXPECT_TRUE(enfant<QRadioButton>(onglet, QStringLiteral("RadioButton5"))->isChecked());
    EXPECT_TRUE(enfant<QRadioButton>(onglet, QStringLiteral("RadioButton14"))->isChecked());
    EXPECT_FALSE(ordNombre->isEnabled());
    auto *r11 = enfant<QRadioButton>(onglet, QStringLiteral("RadioButton11"));
    // Choosing RadioButton11 disables RadioButton13 and moves the choice to RadioButton18.
    clique(r11);
    EXPECT_FALSE(ordScore->isEnabled());
    EXPECT_TRUE(ordNombre->isChecked());
    clique(enfant<QRadioButton>(onglet, QStringLiteral("RadioButton19")));

    QString description;
    QByteArray csv;
    // Runs while Tstats_el is open: it reads the window's image and description, then saves the
    // chart's data as CSV through its save button.
    quandVisible(QStringLiteral("Tstats_el"), [&](QWidget *w) {
        auto *f = static_cast<Tstats_el *>(w);
        EXPECT_FALSE(f->image().isNull());
        description = descriptionAccessible(f->dessin());
        Dialogs::setNextFileName(dir.filePath(QStringLiteral("graphique.csv")));
        clique(enfant<QPushButton>(*w, QStringLiteral("Button_enregistrer")));
        QFile fichier(dir.filePath(QStringLiteral("graphique.csv")));
        if (fichier.open(QIODevice::ReadOnly))
            csv = fichier.readAll();
    });
    QSignalSpy montre(&onglet, &StatElevesTab::graphiqueMontre);
    // Button1 opens the chart; the spy's wait keeps the event loop running so the timer can find
    // the window.
    clique(enfant<QPushButton>(onglet, QStringLiteral("Button1")));
    ASSERT_TRUE(montre.wait(5000));
    EXPECT_EQ(onglet.graphique().titre, QStringLiteral("Répartition (%) par score"));
    EXPECT_EQ(onglet.graphique().haut, 70);
    // 26/64 is 40.6 %, in 40..49 %: one pupil of three, shown as 33. 61/64 is 95.3 % and 64/64 is
    // 100 %: two of three, shown as 67, so these shares are rounded, not cut.
    EXPECT_TRUE(description.contains(u"40..49% : 33 ; ")) << description.toStdString();
    EXPECT_TRUE(description.contains(u"90..100% : 67")) << description.toStdString();
    // The CSV starts with the UTF-8 byte order mark, then a header line, then the first band, 0..9
    // %, with no pupil.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFScore;R\xC3\xA9partition (%)\r\n0..9%;0\r\n")) << csv.toStdString();
}

// A class of five: one PDF document, a page per pupil with a test, every
// name findable as text.
TEST_F(Statistics, ClassReportsAsOnePdfDocument)
{
    const QStringList noms{QStringLiteral("Dupont_Léa"), QStringLiteral("Martin_Hélène"), QStringLiteral("Zèbre_Ana"),
                           QStringLiteral("Petit_Noé")};
    for (const QString &cle : noms)
        eleve(QStringLiteral("61"), cle, {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(50))});
    // A fifth pupil has a session but no test, and gets no page.
    eleve(QStringLiteral("61"), QStringLiteral("Sans_Test"), {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00")});

    const QString classe = PupilFolders::classFolder(state.dossier_annee, QStringLiteral("61"));
    ClassTestCollector::Critere critere;
    // The date chosen is 10/12/2026, after the tests of 07/12/2026.
    critere.date = QStringLiteral("10/12/2026");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bilans"))));
    const QString avant = QDir::currentPath();
    // The current folder is switched to bilans, and the scope guard puts it back when the test
    // ends, even after a failed assertion.
    QDir::setCurrent(dir.filePath(QStringLiteral("bilans")));
    const auto restaure = qScopeGuard([&avant] { QDir::setCurrent(avant); });
    const QString pdf = dir.filePath(QStringLiteral("bilans/classe.pdf"));
    // The name is given without an extension; the PDF is then found at bilans/classe.pdf.
    Dialogs::setNextFileName(dir.filePath(QStringLiteral("bilans/classe")));
    ASSERT_TRUE(BilanExport::ButtonEnregistrerClick(nullptr, state, ecoleCourante(), classe, QStringLiteral("61: 5 élèves......50%"), critere));
    ASSERT_FALSE(Dialogs::history().isEmpty());
    // The first message names "Classe de 61.pdf" in bilans.
    EXPECT_TRUE(Dialogs::history().first().text.endsWith(u"/bilans/Classe de 61.pdf")) << Dialogs::history().first().text.toStdString();

    EXPECT_TRUE(PdfReading::estUnPdf(pdf));
    // The text checks run only when PdfReading can read PDFs here; otherwise the test is marked
    // skipped at its end.
    const bool lisible = PdfReading::possible();
    if (lisible) {
        const std::optional<QString> lues = PdfReading::infos(pdf);
        ASSERT_TRUE(lues);
        const QString &infos = *lues;
        // Four pages, one per pupil with a test.
        EXPECT_TRUE(infos.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << infos.toStdString();
        EXPECT_TRUE(infos.contains(QStringLiteral("généré automatiquement par \"Tabulon\""))) << infos.toStdString();
        const std::optional<QString> lu = PdfReading::texte(pdf);
        ASSERT_TRUE(lu);
        const QString &contenu = *lu;
        for (const QString &cle : noms) {
            // A name is shown as the surname in capitals, then the first name: "Dupont_Léa" gives
            // "DUPONT Léa".
            const QString nomAffiche = cle.section(u'_', 0, 0).toUpper() + u' ' + cle.section(u'_', 1);
            EXPECT_TRUE(contenu.contains(nomAffiche)) << nomAffiche.toStdString();
        }
        EXPECT_TRUE(contenu.contains(QStringLiteral("Classe de 61")));
    }

    // The same reports on a printer: one page each.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(dir.filePath(QStringLiteral("bilans/imprime.pdf")));
    // The same batch, printed to a PDF printer, must also give four pages.
    const ReportBatch lot = ReportBatch::prepare(classe, QStringLiteral("61: 5"), state.dossier_etablissement, critere);
    ASSERT_TRUE(ReportDocument::imprime(&imprimante, lot, state.nom_etablissement, 4));
    EXPECT_TRUE(PdfReading::estUnPdf(dir.filePath(QStringLiteral("bilans/imprime.pdf"))));
    if (lisible) {
        const std::optional<QString> infosImprime = PdfReading::infos(dir.filePath(QStringLiteral("bilans/imprime.pdf")));
        ASSERT_TRUE(infosImprime);
        EXPECT_TRUE(infosImprime->contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << infosImprime->toStdString();
    }

    // Nobody with a test: said, and no document.
    ClassTestCollector::Critere rentree;
    // At 01/09/2026 no pupil has a test yet, so nothing is written and a "Pas de test" message is
    // shown.
    rentree.date = QStringLiteral("01/09/2026");
    Dialogs::setNextFileName(dir.filePath(QStringLiteral("bilans/vide.pdf")));
    EXPECT_FALSE(BilanExport::ButtonEnregistrerClick(nullptr, state, ecoleCourante(), classe, QStringLiteral("61: 5"), rentree));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bilans/vide.pdf"))));
    EXPECT_EQ(Dialogs::history().last().title, QStringLiteral("Pas de test"));
    // The skip comes last, so every check that needs no reader has already run.
    if (!lisible)
        GTEST_SKIP() << PdfReading::kSansLecteur;
}

TEST_F(Statistics, PupilDetailShowsSessionsAndOneGridPerDay)
{
    // Three sessions on two days, two of them with a test; 20 + 10 + 10 min gives the 40 min
    // total.
    eleve(QStringLiteral("61"), QStringLiteral("Dupont_Léa"),
          {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(10)),
           entete("Mardi", "08/12/2026", "10:00:00", "10:10:00"), ligneTest(testDeScore(30)),
           entete("Mardi", "08/12/2026", "14:00:00", "14:10:00")});
    PupilDetailView vue;
    vue.affiche_noeud(PupilFolders::historyFile(state.dossier_etablissement, QStringLiteral("Dupont_Léa")),
                      QStringLiteral("61: 1 élève"), state.objectifs, 4);
    const QString texte = vue.toPlainText();
    EXPECT_TRUE(texte.startsWith(QStringLiteral("Léa Dupont\nClasse de 61\n"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("3 séances, sur 2 jours (le 07/12/2026 et le 08/12/2026)")));
    EXPECT_TRUE(texte.contains(QStringLiteral("temps total: 40 min 00 s")));
    // The newest test comes first.
    EXPECT_LT(texte.indexOf(u"Test du Mardi 08/12/2026"), texte.indexOf(u"Test du Lundi 07/12/2026"));
    int images = 0;
    // Images are counted fragment by fragment across the document: one grid per day with a test,
    // so two.
    for (QTextBlock b = vue.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            images += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    EXPECT_EQ(images, 2);

    // A class folder rather than a pupil file shows just its path.
    vue.affiche_noeud(state.dossier_annee + QStringLiteral("/61"), QString(), state.objectifs, 4);
    EXPECT_EQ(vue.toPlainText(), state.dossier_annee + QStringLiteral("/61"));
}

// The follow-up tab's side: a pupil chosen in the tree gets his detail, and
// his report saved from there carries the class he is listed under.
TEST_F(Statistics, ReportPanelFollowsTheSelectedNode)
{
    eleve(QStringLiteral("61"), QStringLiteral("Dupont_Léa"),
          {entete("Lundi", "07/12/2026", "10:00:00", "10:20:00"), ligneTest(testDeScore(40))});
    const QString avant = QDir::currentPath();
    // The current folder is switched to the temporary one, and the guard restores it at the end.
    QDir::setCurrent(dir.path());
    const auto restaure = qScopeGuard([&avant] { QDir::setCurrent(avant); });
    PupilReportPanel panneau(state);
    auto *enregistrer = enfant<QPushButton>(panneau, QStringLiteral("ButtonEnregistrer"));
    // Saving stays off until a pupil is chosen.
    EXPECT_FALSE(enregistrer->isEnabled());
    // The panel gets its criterion through a function; this one fixes the date at 10/12/2026.
    panneau.setCritere([] {
        ClassTestCollector::Critere c;
        c.date = QStringLiteral("10/12/2026");
        return c;
    });
    // The tree's title line comes with " " as its file, which leaves saving off.
    panneau.TreeView1Changing(QStringLiteral(" "), QString());
    EXPECT_FALSE(enregistrer->isEnabled()) << "the title line has no file";
    const QString fichier = PupilFolders::historyFile(state.dossier_etablissement, QStringLiteral("Dupont_Léa"));
    // A pupil node: her history file, plus the label of the class she is listed under.
    panneau.TreeView1Changing(fichier, QStringLiteral("61: 1 élève........63%"));
    EXPECT_TRUE(panneau.vue()->toPlainText().startsWith(u"Léa Dupont"));
    ASSERT_TRUE(enregistrer->isEnabled());
    // Saved as lea.pdf, while the message names the pupil's own file, Dupont_Léa.pdf.
    Dialogs::setNextFileName(dir.filePath(QStringLiteral("lea.pdf")));
    clique(enregistrer);
    EXPECT_TRUE(Dialogs::history().last().text.endsWith(u"/Dupont_Léa.pdf")) << Dialogs::history().last().text.toStdString();
    EXPECT_TRUE(PdfReading::estUnPdf(dir.filePath(QStringLiteral("lea.pdf"))));
    // Without a PDF reader the test ends here as skipped, after the file check.
    if (!PdfReading::possible())
        GTEST_SKIP() << PdfReading::kSansLecteur;
    const std::optional<QString> lu = PdfReading::texte(dir.filePath(QStringLiteral("lea.pdf")));
    ASSERT_TRUE(lu);
    const QString &contenu = *lu;
    EXPECT_TRUE(contenu.contains(u"DUPONT Léa"));
    // The class comes from the node's label "61: 1 élève........63%".
    EXPECT_TRUE(contenu.contains(u"Classe de 61"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
