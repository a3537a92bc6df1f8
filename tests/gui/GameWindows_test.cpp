/*
 * Plays the pupil activity windows (reasoned tables, additions, keyboard copying,
 * perfectionnement, timed test) and two of their widgets through simulated keys and clicks,
 * checking what is shown, what a screen reader would hear and what reaches the pupil's session
 * lines. GamesTest gives each test a SessionState with a pupil and an acceptable time of 5 s, and
 * an Environment pointing at a manual clock and a seeded random source, so questions repeat from
 * run to run and measured times depend only on advanceMs and setNow calls. Helpers type answers
 * while moving that clock and cut feedback timers short, so whole games are played in loops
 * bounded by ASSERT_LT. PerfectTest adds opening a Tperfect at a level and answering its question
 * correctly.
 */
#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "platform/LockKeys.h"
#include "timedtest/Ttest.h"
#include "training/TAdd.h"
#include "training/Tapprent.h"
#include "training/Tclavier.h"
#include "training/Tperfect.h"
#include "training/Treflechies.h"
#include "widgets/AnswerField.h"
#include "widgets/Beep.h"
#include "widgets/BallPlate.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/LevelButton.h"
#include "widgets/ScoreMeter.h"

#include "support/Accessibility.h"
#include "support/TabOrder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {


// Every visible control is heard as it is shown.
void verifieAccessibilite(QWidget *fenetre)
{
    // Passes when the list of accessibility problems is empty; otherwise the problems, one per
    // line, become the failure message.
    const QStringList fautes = Accessibility::fautes(fenetre);
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join('\n').toStdString();
}

// What a screen reader says from the control that has the window's focus:
// its description (see ScreenReader).
QString entendu(QWidget *fenetre)
{
    // focusWidget is the child that last took the window's focus, so this works even when the
    // window is not the active one; with no such child the placeholder text makes the comparison
    // fail with a readable value.
    QWidget *focus = fenetre->focusWidget();
    return focus ? focus->accessibleDescription() : QStringLiteral("(pas de focus)");
}

// Fixture shared by every game test; each test builds its windows as locals or, in PerfectTest, as
// a member declared after these, so they are destroyed before the state, clock and random source
// they point at.
class GamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dialog messages are recorded instead of shown, and the record starts empty, so
        // Dialogs::history().last() reads a message from this test only.
        Dialogs::setTestMode(true);
        Dialogs::clearHistory();
        // Default acceptable time; tests that depend on other timing values set them before
        // building their windows.
        s.temps_acceptable = 5;
        s.eleve.nom = "Martin";
        s.eleve.prenom = "Léa";
        // Every window receives env, so all of them read this manual clock and this seeded random
        // source.
        env.clock = &clock;
        env.random = &random;
    }

    // Types the text key by key, the first key `delaiMs` after the question.
    void tape(QWidget *champ, const QString &texte, qint64 delaiMs = 800)
    {
        // The first key lands delaiMs after the current time and each further key 100 ms after the
        // one before; for "56" with the default delay, '5' is at +800 ms, '6' at +900 ms and the
        // clock ends at +1000 ms. An empty text only advances the clock.
        clock.advanceMs(delaiMs);
        for (QChar c : texte) {
            // The answers typed are digits, whose Latin-1 code is the key sent.
            QTest::keyClick(champ, c.toLatin1());
            clock.advanceMs(100);
        }
    }

    // The feedback delay is not what these tests look at: let it run out now.
    static void presse(QTimer *timer)
    {
        // start(0) restarts the timer with a zero interval, so its timeout runs at the next turn
        // of the event loop; a stopped timer is left stopped so no timeout the game did not ask
        // for is produced.
        if (timer->isActive())
            timer->start(0);
    }

    // One session state, shared by reference with every window a test builds; changes made after
    // construction are visible to the window.
    SessionState s;
    ManualClock clock;
    // Fixed seed: the same questions come in the same order on every run.
    SeededRandom random{20261210};
    Environment env;
};

TEST_F(GamesTest, ScoreMeterGaugeJumpsAtEachQuarterAndCheersAtHundred)
{
    // First the gauge top for a range of scores: 0 and 1 give the same 440, 24 gives 362 but 25
    // and 26 both give 341, and 99 to 100 drops from 73 to 50, so the top moves in a jump at each
    // quarter rather than only point by point.
    ScoreMeter meter;
    struct Cas { int score; int haut; };
    const Cas cas[] = {{0, 440}, {1, 440}, {24, 362}, {25, 341}, {26, 341}, {49, 266}, {50, 245}, {99, 73}, {100, 50}};
    for (const Cas &c : cas)
        EXPECT_EQ(ScoreMeter::haut_jauge(c.score), c.haut) << c.score;
    meter.show();
    meter.affiche_score(42);
    EXPECT_EQ(meter.accessibleDescription(), "Score: 42 sur 100");
    EXPECT_FALSE(meter.timerBravo()->isActive());
    // Reaching 100 starts the cheering timer at 75 ms; the wait below proves the banner actually
    // moves, and falling back to 99 stops it.
    meter.affiche_score(100);
    EXPECT_TRUE(meter.timerBravo()->isActive());
    EXPECT_EQ(meter.timerBravo()->interval(), 75);
    ASSERT_TRUE(attend([&] { return meter.position_banderole() >= 6; }));
    meter.affiche_score(99);
    EXPECT_FALSE(meter.timerBravo()->isActive());
}

TEST_F(GamesTest, LevelButtonStates)
{
    QWidget parent;
    parent.resize(400, 100);
    LevelButton un("niveau1", "Étape 1", &parent);
    LevelButton deux("niveau2", "Étape 2", &parent);
    deux.move(200, 0);
    parent.show();
    QSignalSpy choix(&deux, &LevelButton::choisi);
    // Enter and Leave are sent directly with sendEvent, so the hover state changes without a real
    // pointer over the button.
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent sortie(QEvent::Leave);

    QApplication::sendEvent(&deux, &entree);
    EXPECT_EQ(deux.etat(), LevelButton::SousLaSouris);
    QApplication::sendEvent(&deux, &sortie);
    EXPECT_EQ(deux.etat(), LevelButton::Disponible);

    // An unavailable button ignores both hover and click: its state stays and no choisi signal is
    // emitted.
    deux.setEtat(LevelButton::Indisponible);
    QApplication::sendEvent(&deux, &entree);
    QTest::mouseClick(&deux, Qt::LeftButton);
    EXPECT_EQ(deux.etat(), LevelButton::Indisponible);
    EXPECT_EQ(choix.count(), 0);
    EXPECT_EQ(deux.accessibleDescription(), "indisponible");
    EXPECT_EQ(Accessibility::nom(&deux), "Étape 2");

    // A click on an available button only emits choisi; the button is checked only once setEtat
    // makes it Courant, and Leave does not demote it.
    deux.setEtat(LevelButton::Disponible);
    QTest::mouseClick(&deux, Qt::LeftButton);
    EXPECT_EQ(choix.count(), 1);
    // Being current is the game's decision, not the click's.
    EXPECT_FALSE(deux.isChecked());
    deux.setEtat(LevelButton::Courant);
    EXPECT_TRUE(deux.isChecked());
    EXPECT_EQ(deux.accessibleDescription(), "en cours");
    QApplication::sendEvent(&deux, &sortie);
    EXPECT_EQ(deux.etat(), LevelButton::Courant);
}

// The windows are built before the configuration is read: the acceptable
// time is the one there when the game opens (2 s: "Plus vite!" past 4 s).
TEST_F(GamesTest, ReasonedTablesTakeTheAcceptableTimeWhenShown)
{
    // -1 is in the state when the window is built and 2 only before it is shown, so the 2 read
    // back proves the value is taken at show time.
    s.temps_acceptable = -1;
    Treflechies fenetre(s, env);
    s.temps_acceptable = 2;
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_EQ(fenetre.jeu().secondes_acceptables(), 2);
    tape(fenetre.champ(), fenetre.jeu().round().attendu(), 4500);
    EXPECT_TRUE(fenetre.findChild<QLabel *>("GradLabel2")->isVisible());
    EXPECT_EQ(fenetre.findChild<QLabel *>("GradLabel2")->text(), "Plus vite!");
}

// The first question is set while its window is still coming up: its time
// starts when it is painted. Here the window takes 20 s to come up; an answer
// typed 0.3 s after the question appears is quick (acceptable time 9 s).
TEST_F(GamesTest, TheFirstQuestionOfEveryActivityIsTimedFromItsPaint)
{
    // Values the five windows need before they can ask a first question; all five share the same
    // state and clock.
    s.temps_acceptable = 9;
    s.temps_maximum = 30;
    s.produits_etudies = Catalogue::liste_produits_tables("table_7");
    s.perfectionnement_temps_initial = 8;
    s.perfectionnement_temps_final = 4;
    Treflechies reflechies(s, env);
    TAdd add(s, env);
    Tclavier clavier(s, env);
    Tperfect perfect(s, env);
    perfect.setNiveau(3);
    Ttest test(s, env);
    struct Cas
    {
        QWidget *fenetre;
        std::function<qint64()> affichage;
    };
    const Cas cas[] = {
        {&reflechies, [&] { return reflechies.jeu().round().affichage(); }},
        {&add, [&] { return add.jeu().round().affichage(); }},
        {&clavier, [&] { return clavier.jeu().round().affichage(); }},
        {&perfect, [&] { return perfect.perfectionnement().affichage(); }},
        {&test, [&] { return test.moteur().debut_question(); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.fenetre->objectName().toStdString());
        // lente moves the clock 20 s on the first question only: std::exchange returns true once
        // and leaves false. A question time equal to montre + 20000 therefore proves the time was
        // taken after the question was set, when the window was painted.
        const qint64 montre = clock.monotonicMs();
        bool premiere = true;
        auto lente = [&] {
            if (std::exchange(premiere, false))
                clock.advanceMs(20000);
        };
        // The connection is kept so it can be cut before the loop's next turn; lente refers to
        // premiere, a variable of this turn, while the windows outlive it.
        QMetaObject::Connection lien;
        // Windows that are GameWindow share its questionPosee signal; Tperfect and Ttest each
        // declare their own.
        if (auto *jeu = qobject_cast<GameWindow *>(c.fenetre))
            lien = QObject::connect(jeu, &GameWindow::questionPosee, lente);
        else if (c.fenetre == &perfect)
            lien = QObject::connect(&perfect, &Tperfect::questionPosee, lente);
        else
            lien = QObject::connect(&test, &Ttest::questionPosee, lente);
        c.fenetre->show();
        // The first question must be set during show itself, which is when the clock jump happens.
        ASSERT_FALSE(premiere) << "no question on show";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.fenetre));
        // Waits for the question's recorded time to leave the starting value, which only happens
        // once it is painted.
        ASSERT_TRUE(attend([&] { return c.affichage() != montre; }));
        EXPECT_EQ(c.affichage(), montre + 20000);
        QObject::disconnect(lien);
        // Only the reasoned tables are answered: 300 ms after the painted question gives a
        // response time of exactly 300 and no hurry message, far under the 9 s allowed.
        if (c.fenetre == &reflechies) {
            tape(reflechies.champ(), reflechies.jeu().round().attendu(), 300);
            EXPECT_EQ(reflechies.jeu().round().temps_reponse(), 300);
            EXPECT_FALSE(reflechies.findChild<QLabel *>("GradLabel2")->isVisible());
        }
        // Closed so the next window is shown alone.
        c.fenetre->close();
    }
}

// A stray Escape ends no activity: the training, perfectionnement and the
// three games stay on screen with their work; the close box still closes.
// Escape ends no activity; Tab goes round every button shown, and Return on
// the way back to the menu ends the activity, as a pupil without a mouse
// leaves it.
TEST_F(GamesTest, EscapeEndsNoActivityTheWayBackByTabAndReturnDoes)
{
    // Settings the training window reads at construction: table 7 products both to memorise and
    // studied, their order and blocks of three.
    s.produits_a_memoriser = Catalogue::liste_produits_tables("table_7");
    s.produits_etudies = s.produits_a_memoriser;
    s.ordre_rangement_items = "valeur produit";
    s.nombre_items_par_bloc = 3;
    s.formule_recursive = "1.1.1.3";
    // The activities are held as QDialog so one loop treats them alike; the unique_ptrs delete
    // them at the end of the test.
    std::vector<std::unique_ptr<QDialog>> activites;
    activites.push_back(std::make_unique<Tapprent>(s, env));
    activites.push_back(std::make_unique<Tperfect>(s, env));
    activites.push_back(std::make_unique<Treflechies>(s, env));
    activites.push_back(std::make_unique<TAdd>(s, env));
    activites.push_back(std::make_unique<Tclavier>(s, env));
    for (const auto &a : activites) {
        SCOPED_TRACE(a->objectName().toStdString());
        QSignalSpy fini(a.get(), &QDialog::finished);
        a->show();
        a->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(a.get()));
        QWidget *focus = QApplication::focusWidget();
        // Escape is sent to the focused control and then to the dialog itself; a plain QDialog
        // would reject on Escape and emit finished, so a zero count and a visible window prove
        // each activity blocks it at both levels.
        QTest::keyClick(focus ? focus : a.get(), Qt::Key_Escape);
        QTest::keyClick(a.get(), Qt::Key_Escape);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(fini.count(), 0);

        // Every visible, enabled button must be reachable by Tab, so a pupil without a mouse can
        // get to each of them.
        const QSet<QWidget *> vus = parTab();
        for (QAbstractButton *b : a->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                EXPECT_TRUE(vus.contains(b)) << b->objectName().toStdString() << " hors de l'ordre de Tab";
        // The way back must be in the Tab cycle too; Return on it closes the activity.
        auto *retour = a->findChild<QWidget *>("Button_retour_menu");
        ASSERT_TRUE(retour && vus.contains(retour));
        retour->setFocus();
        QTest::keyClick(retour, Qt::Key_Return);
        EXPECT_FALSE(a->isVisible());
    }
}

TEST_F(GamesTest, ReasonedTablesStepTwoPlayedToTheEnd)
{
    Treflechies fenetre(s, env);
    fenetre.show();
    auto *question = fenetre.findChild<QLabel *>("label_quest1");
    auto *champ = fenetre.findChild<AnswerField *>("MaskEdit1");
    auto *oui = fenetre.findChild<QLabel *>("GradLabel3");
    auto *message = fenetre.findChild<QLabel *>("GradLabel2");
    auto *memo = fenetre.findChild<QPlainTextEdit *>("Memo1");
    auto *correction = fenetre.findChild<QLabel *>("GradLabel1");
    auto *ok = fenetre.findChild<QPushButton *>("Button1");
    auto *timer1 = fenetre.findChild<QTimer *>("Timer1");
    auto *niveau1 = fenetre.findChild<LevelButton *>("niveau1");
    auto *niveau2 = fenetre.findChild<LevelButton *>("niveau2");
    ASSERT_TRUE(question && champ && oui && message && memo && correction && ok && timer1 && niveau1 && niveau2);
    EXPECT_EQ(fenetre.windowTitle(), "Tables Réfléchies");
    EXPECT_EQ(niveau1->etat(), LevelButton::Courant);
    // The first question is from the table of 1: "1×" then one character taken from the shown
    // text, then " = ".
    EXPECT_EQ(question->text(), "1×" + question->text().mid(2, 1) + " = ");
    // The question is heard from the answer field.
    EXPECT_EQ(fenetre.focusWidget(), champ);
    EXPECT_EQ(entendu(&fenetre), question->text().simplified());

    // Two wrong tries: the explanation, then the correction and "OK".
    const QString attendu = fenetre.jeu().round().attendu();
    // A wrong answer of the expected length that can never equal it: all 9s, or all 8s when the
    // answer starts with 9 ("7" gives "9", "9" gives "8").
    tape(champ, QString(attendu.size(), attendu.startsWith('9') ? '8' : '9'));
    EXPECT_EQ(oui->text(), "NON!");
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(memo->toPlainText().contains("Table de 1:"));
    // After a wrong try the whole answer is selected, so the next keys replace it.
    EXPECT_EQ(champ->selectedText(), champ->text());
    EXPECT_EQ(entendu(&fenetre), "NON! " + memo->toPlainText().simplified());
    tape(champ, QString(attendu.size(), attendu.startsWith('9') ? '8' : '9'));
    EXPECT_TRUE(correction->isVisible());
    EXPECT_EQ(correction->text(), fenetre.jeu().correction());
    EXPECT_FALSE(champ->isEnabled());
    // After the second wrong try the field is disabled and OK takes the focus, so the correction
    // is heard from there.
    EXPECT_EQ(fenetre.focusWidget(), ok);
    EXPECT_EQ(entendu(&fenetre), "NON! " + memo->toPlainText().simplified() + " " + correction->text());
    QTest::mouseClick(ok, Qt::LeftButton);
    // The field takes the focus from OK at once, its question comes after the pause.
    EXPECT_EQ(fenetre.focusWidget(), champ);
    // The pause after OK is cut short; the field becomes writable and empty again for the next
    // question.
    presse(timer1);
    ASSERT_TRUE(attend([&] { return !timer1->isActive() && !champ->isReadOnly(); }));
    EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_FALSE(correction->isVisible());
    EXPECT_EQ(fenetre.focusWidget(), champ);
    EXPECT_EQ(entendu(&fenetre), question->text().simplified());
    EXPECT_EQ(fenetre.jeu().motif(), 0);

    QTest::mouseClick(niveau2, Qt::LeftButton);
    EXPECT_EQ(niveau2->etat(), LevelButton::Courant);
    EXPECT_EQ(niveau1->etat(), LevelButton::Disponible);
    int reponses = 0;
    // Each pass answers correctly 900 ms after the question and checks what is heard before and
    // after; level 2 ends after exactly 13 answers with everything right, hence the full score
    // with "bravo".
    while (!message->isVisible() || message->text() != "TERMINÉ!") {
        ASSERT_LT(++reponses, 14);
        const QString demande = question->text().simplified();
        EXPECT_EQ(entendu(&fenetre), demande);
        tape(champ, fenetre.jeu().round().attendu(), 900);
        EXPECT_EQ(oui->text(), "OUI");
        EXPECT_EQ(entendu(&fenetre), "OUI");
        verifieAccessibilite(&fenetre);
        presse(timer1);
        ASSERT_TRUE(attend([&] { return !timer1->isActive() && !oui->isVisible(); }));
    }
    EXPECT_EQ(reponses, 13);
    EXPECT_FALSE(question->isVisible());
    EXPECT_FALSE(champ->isVisible());
    // The end is heard from the way back, which takes the focus.
    EXPECT_EQ(fenetre.focusWidget()->objectName(), "Button_retour_menu");
    EXPECT_EQ(entendu(&fenetre), "TERMINÉ!");
    EXPECT_EQ(fenetre.meter()->accessibleDescription(), "Score: 100 sur 100, bravo");
}

TEST_F(GamesTest, AdditionsOpenOnStepTwoAndTheLastLevelIsPlayedToTheEnd)
{
    TAdd fenetre(s, env);
    fenetre.show();
    auto *champ = fenetre.findChild<AnswerField *>("MaskEdit1");
    auto *question = fenetre.findChild<QLabel *>("GradLabel1");
    auto *message = fenetre.findChild<QLabel *>("GradLabel2");
    auto *timer1 = fenetre.findChild<QTimer *>("Timer1");
    auto *aide = fenetre.findChild<QTimer *>("Timer_aide_add");
    auto *image1 = fenetre.findChild<BallPlate *>("Image1");
    ASSERT_TRUE(champ && question && message && timer1 && aide && image1);
    // The additions open on level button Niveau1 but at step 2, without the score gauge, and the
    // first plate shows the first term in red balls.
    EXPECT_EQ(fenetre.findChild<LevelButton *>("Niveau1")->etat(), LevelButton::Courant);
    EXPECT_EQ(fenetre.jeu().etape(), 2);
    EXPECT_FALSE(fenetre.meter()->isVisible());
    EXPECT_EQ(image1->rouges(), fenetre.jeu().terme1());
    // Field width in design pixels: 85 when two digits are expected, 55 otherwise.
    EXPECT_EQ(enDessin(champ).width(), fenetre.jeu().round().longueur_attendue() == 2 ? 85 : 55);
    EXPECT_EQ(entendu(&fenetre), QStringLiteral("%1+%2=").arg(fenetre.jeu().terme1()).arg(fenetre.jeu().terme2()));
    // Wrong: "NON!"; right: "OUI".
    const QString juste = fenetre.jeu().round().attendu();
    // Always differs from the right answer: "9" gives "8", any other answer the rule of all 9s or
    // all 8s. Then the right answer 100 ms later.
    tape(champ, juste == "9" ? "8" : QString(juste.size(), juste.startsWith('9') ? '8' : '9'));
    EXPECT_EQ(entendu(&fenetre), "NON!");
    tape(champ, juste, 100);
    EXPECT_TRUE(entendu(&fenetre).startsWith("OUI"));
    presse(timer1);
    ASSERT_TRUE(attend([&] { return !timer1->isActive(); }));

    // Counting, in turn: 5, 10, 15, 20; 15 balls take two plaquettes.
    QTest::mouseClick(fenetre.findChild<LevelButton *>("Niveau0"), Qt::LeftButton);
    for (int n : {5, 10, 15}) {
        EXPECT_EQ(question->text(), "Combien de boules rouges");
        EXPECT_EQ(fenetre.jeu().terme1(), n);
        // The balls are heard with the question.
        EXPECT_EQ(entendu(&fenetre), QStringLiteral("Combien de boules rouges. %1 boules rouges").arg(std::min(n, 10))
                                         + (n > 10 ? QStringLiteral(" %1 boules rouges").arg(n - 10) : QString()));
        tape(champ, QString::number(n));
        presse(timer1);
        ASSERT_TRUE(attend([&] { return !timer1->isActive(); }));
    }
    // Checked while 20 is asked: two full plates of ten.
    EXPECT_EQ(image1->rouges(), 10);
    EXPECT_EQ(fenetre.findChild<BallPlate *>("Image2")->rouges(), 10);
    tape(champ, "20");
    presse(timer1);
    // All four right and quick: the counting goes on with step 1.
    ASSERT_TRUE(attend([&] { return fenetre.jeu().etape() == 1; }));

    QTest::mouseClick(fenetre.findChild<LevelButton *>("niveau3"), Qt::LeftButton);
    EXPECT_TRUE(fenetre.meter()->isVisible());
    // The help comes after ten seconds without a right answer.
    const int a = fenetre.jeu().terme1();
    const int b = fenetre.jeu().terme2();
    // start(0) gives the help at once instead of after its usual wait.
    aide->start(0);
    ASSERT_TRUE(attend([&] { return fenetre.findChild<QLabel *>("lab5")->isVisible(); }));
    EXPECT_EQ(fenetre.findChild<QLabel *>("lab1")->text(), QStringLiteral("%1+%2").arg(a).arg(b));
    // The help splits the sum at ten: for 7+5 it shows 3 to make ten and 2 left over.
    EXPECT_EQ(fenetre.findChild<QLabel *>("lab2")->text(), QString::number(10 - a));
    EXPECT_EQ(fenetre.findChild<QLabel *>("lab3")->text(), QString::number(a + b - 10));
    EXPECT_EQ(fenetre.findChild<QLabel *>("lab5")->text(), "Fais d'abord un groupe de 10!");
    EXPECT_EQ(entendu(&fenetre), QStringLiteral("Fais d'abord un groupe de 10! %1+%2: %3 et %4")
                                     .arg(a).arg(b).arg(10 - a).arg(a + b - 10));
    verifieAccessibilite(&fenetre);
    int reponses = 0;
    // Level 3 is finished in exactly 20 right answers, each 1000 ms after its question, ending at
    // a score of 100.
    while (message->text() != "TERMINÉ!" || !message->isVisible()) {
        ASSERT_LT(++reponses, 30);
        tape(champ, fenetre.jeu().round().attendu(), 1000);
        presse(timer1);
        ASSERT_TRUE(attend([&] { return !timer1->isActive(); }));
    }
    EXPECT_EQ(reponses, 20);
    EXPECT_EQ(fenetre.meter()->score(), 100);
}

TEST_F(GamesTest, KeyboardRefusesAWrongDigitAndFinishesAtFullSpeed)
{
    Tclavier fenetre(s, env);
    fenetre.show();
    auto *champ = fenetre.findChild<AnswerField *>("MaskEdit1");
    auto *question = fenetre.findChild<QLabel *>("label_quest1");
    auto *recopie = fenetre.findChild<QLabel *>("GradLabel1");
    auto *message = fenetre.findChild<QLabel *>("GradLabel2");
    auto *vitesse = fenetre.findChild<QLabel *>("label_temps2");
    auto *timer1 = fenetre.findChild<QTimer *>("Timer1");
    ASSERT_TRUE(champ && question && recopie && message && vitesse && timer1);
    // The pause button is hidden and the speed shows 0 before any copy.
    EXPECT_FALSE(fenetre.findChild<QPushButton *>("BitBtn_pause")->isVisible());
    EXPECT_EQ(vitesse->text(), "0");
    EXPECT_TRUE(recopie->isVisible());

    const QString cible = question->text();
    EXPECT_EQ(entendu(&fenetre), "Recopie: " + cible);
    // A digit differing from the first one of the text to copy: the next character code, or 4 when
    // it is 5 ('3' gives '4').
    const char faux = cible[0] == '5' ? '4' : char(cible[0].toLatin1() + 1);
    // Beep counts its requests, so one more after the wrong key proves it beeped.
    const int bips = Beep::demandes();
    clock.advanceMs(300);
    QTest::keyClick(champ, faux);
    EXPECT_EQ(Beep::demandes(), bips + 1);
    // The wrong key stays selected, so the next key replaces it, and the feedback timer is not
    // started.
    EXPECT_EQ(champ->selectedText(), QString(QChar(faux)));
    EXPECT_FALSE(timer1->isActive());
    // The right digit replaces it at once.
    tape(champ, cible, 200);
    EXPECT_TRUE(timer1->isActive());
    // Only the right copy counts as one keying in the game's record.
    EXPECT_EQ(fenetre.jeu().frappes().size(), 1);

    int copies = 1;
    // Copies are typed 200 ms after each question; the loop stops once the field is hidden,
    // bounded at 40 copies.
    while (message->text() != "TERMINÉ!" || !message->isVisible()) {
        presse(timer1);
        ASSERT_TRUE(attend([&] { return !timer1->isActive(); }));
        if (!champ->isVisible())
            break;
        ASSERT_LT(++copies, 40);
        tape(champ, question->text(), 200);
    }
    EXPECT_EQ(message->text(), "TERMINÉ!");
    EXPECT_EQ(fenetre.jeu().etape(), 2);
    EXPECT_EQ(fenetre.meter()->score(), 100);
    EXPECT_FALSE(recopie->isVisible());
    // Steady copies 200 ms apart must bring the shown speed to at least 60.
    EXPECT_GE(vitesse->text().toInt(), 60);
    verifieAccessibilite(&fenetre);
}

// The games are answered on the numeric keypad: shown, they switch Num Lock
// and Caps Lock on, again when the pupil releases either key, and off when
// closed. Only an X display lets the states be read (the offscreen platform
// of the usual run has no keyboard); the answer keys are checked everywhere.
TEST_F(GamesTest, EveryGameKeepsTheKeypadTypingDigitsWhileShown)
{
    // "xcb" is the X11 platform, the only one where lock states can be read and set.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    // Reads both lock states; a failed read is recorded as a failure inside the lambda.
    auto verrous = [] {
        bool num = false;
        bool caps = false;
        EXPECT_TRUE(LockKeys::lit_verrouillages(&num, &caps));
        return std::pair{num, caps};
    };
    const std::pair allumes{true, true};
    const std::pair eteints{false, false};
    std::unique_ptr<QDialog> jeux[] = {std::make_unique<Treflechies>(s, env), std::make_unique<TAdd>(s, env),
                                        std::make_unique<Tclavier>(s, env)};
    for (const auto &jeu : jeux) {
        SCOPED_TRACE(jeu->objectName().toStdString());
        if (x11) {
            // Both locks off before showing, so switching them on is seen.
            ASSERT_TRUE(LockKeys::fixe_verrouillages(false, false));
        }
        jeu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(jeu.get()));
        auto *champ = jeu->findChild<AnswerField *>("MaskEdit1");
        ASSERT_NE(champ, nullptr);
        if (x11) {
            EXPECT_EQ(verrous(), allumes);
            // Stands for the pupil: Caps Lock on, Num Lock off, then a Num Lock release; the
            // window must put both back on.
            ASSERT_TRUE(LockKeys::fixe_verrouillages(false, true));
            QTest::keyRelease(champ, Qt::Key_NumLock);
            EXPECT_EQ(verrous(), allumes);
        }
        // Delete empties an answer begun, as in the test and the training.
        if (champ->longueur() >= 2) {
            QTest::keyClick(champ, '1');
            EXPECT_EQ(champ->text(), "1");
            champ->setCursorPosition(1);
            QTest::keyClick(champ, Qt::Key_Delete);
            EXPECT_EQ(champ->text(), "");
        }
        jeu->close();
        // Closing must switch both locks off.
        if (x11) {
            EXPECT_EQ(verrous(), eteints);
        }
    }
}

class PerfectTest : public GamesTest
{
protected:
    // The products and the two time limits are set before construction, the level before show, and
    // the spy is made before show so the first question is counted; the window is activated so
    // focus checks hold.
    void ouvre(const QString &tables, int niveau)
    {
        s.produits_etudies = Catalogue::liste_produits_tables(tables);
        s.perfectionnement_temps_initial = 8;
        s.perfectionnement_temps_final = 4;
        fenetre = std::make_unique<Tperfect>(s, env);
        fenetre->setNiveau(niveau);
        spy = std::make_unique<QSignalSpy>(fenetre.get(), &Tperfect::questionPosee);
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        ok = fenetre->findChild<QPushButton *>("Button_OK");
        erreurs = fenetre->findChild<QLabel *>("label_erreurs");
        affichage = fenetre->findChild<QTimer *>("Timer_affichage");
        ASSERT_TRUE(ok && erreurs && affichage);
    }
    // Fields are numbered per row: row r uses MaskEdit(2r+1) and MaskEdit(2r+2).
    QLineEdit *champ(int n) { return fenetre->findChild<QLineEdit *>(QStringLiteral("MaskEdit%1").arg(n)); }

    // Types the expected pairs in the editable fields, the rows in reverse order.
    void repondJuste()
    {
        // Rows show the question's pairs in reverse order, row 0 holding the last pair. When the
        // first field is read-only and shows the pair's b, the row is b × a, so a goes in the
        // second field. Read-only fields get an empty text, which only moves the clock 200 ms.
        const auto &q = fenetre->perfectionnement().question();
        const int n = int(q.paires.size());
        for (int ligne = 0; ligne < n; ++ligne) {
            const auto &p = q.paires[n - 1 - ligne];
            const QLineEdit *premier = champ(2 * ligne + 1);
            const bool inverse = premier->isReadOnly() && premier->text() == p.b;
            tape(champ(2 * ligne + 1), premier->isReadOnly() ? QString() : (inverse ? p.b : p.a), 200);
            tape(champ(2 * ligne + 2), champ(2 * ligne + 2)->isReadOnly() ? QString() : (inverse ? p.a : p.b), 200);
        }
        // Filling the last field must move the focus to OK, which Space presses.
        EXPECT_TRUE(ok->hasFocus());
        QTest::keyClick(ok, Qt::Key_Space);
    }

    std::unique_ptr<Tperfect> fenetre;
    std::unique_ptr<QSignalSpy> spy;
    QPushButton *ok = nullptr;
    QLabel *erreurs = nullptr;
    QTimer *affichage = nullptr;
};

TEST_F(PerfectTest, LevelOnePlayedToTheEndAndRecordedInTheHistory)
{
    // The clock set here gives the start time of the history line checked at the end.
    clock.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 15, 2)));
    ouvre("table_6", 1);
    EXPECT_EQ(fenetre->windowTitle(), "Léa Martin. Perfectionnement: les tables inversées (niveau 1)");
    EXPECT_EQ(fenetre->findChild<LevelButton *>("Niveau1")->etat(), LevelButton::Courant);
    EXPECT_FALSE(fenetre->findChild<QLabel *>("label_temps2")->isVisible());
    int questions = 0;
    while (ok->isVisible()) {
        ASSERT_LT(++questions, 20);
        const auto &q = fenetre->perfectionnement().question();
        EXPECT_EQ(fenetre->findChild<QLabel *>("label_quest1")->text(), QString::number(q.valeur) + "=");
        // One factor of each pair is given and cannot be changed; it is
        // heard with the value.
        EXPECT_NE(champ(1)->isReadOnly(), champ(2)->isReadOnly());
        const QString donne = champ(1)->isReadOnly() ? champ(1)->text() + " × ?" : "? × " + champ(2)->text();
        EXPECT_TRUE(entendu(fenetre.get()).startsWith(QString::number(q.valeur) + "= " + donne))
            << entendu(fenetre.get()).toStdString();
        // The last right answer hides OK, so the loop leaves before checking "OUI!": nine
        // questions in all.
        repondJuste();
        if (!ok->isVisible())
            break;
        EXPECT_EQ(erreurs->text(), "OUI!");
        EXPECT_EQ(entendu(fenetre.get()), "OUI!");
        presse(affichage);
        ASSERT_TRUE(attend([&] { return !affichage->isActive(); }));
    }
    EXPECT_EQ(questions, 9);
    EXPECT_EQ(erreurs->text(), "BRAVO!");
    EXPECT_EQ(entendu(fenetre.get()), "BRAVO!");
    EXPECT_TRUE(fenetre->findChild<QPushButton *>("BitBtn2")->isVisible());
    verifieAccessibilite(fenetre.get());
    // Moved before leaving so the end time of the recorded line is this one.
    clock.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 20, 40)));
    QTest::mouseClick(fenetre->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(s.eleve.lignes_seance, QStringList{"\tPERFECTIONNEMENT de 09:15:02 à 09:20:40: niveau 1"});
}

TEST_F(PerfectTest, WrongAnswerShowsTheCorrectionInRedAndBlue)
{
    ouvre("tables_classiques", 2);
    // The values come in ascending order at first: 4, 6, 8, 9 ...
    EXPECT_EQ(fenetre->perfectionnement().question().valeur, 4);
    // Single-digit factors: one character per field.
    EXPECT_EQ(champ(1)->maxLength(), 1);
    // The value and the row to fill are heard from the first field.
    EXPECT_TRUE(champ(1)->hasFocus());
    EXPECT_EQ(entendu(fenetre.get()), "4= ? × ?");
    // A factor 1 is refused on the spot.
    tape(champ(1), "1");
    EXPECT_EQ(champ(1)->text(), "");
    EXPECT_EQ(erreurs->text(), "1 interdit !");
    EXPECT_EQ(entendu(fenetre.get()), "1 interdit !");
    tape(champ(1), "2");
    EXPECT_TRUE(champ(2)->hasFocus());
    tape(champ(2), "3");
    // 2 × 3 for 4 is one error; the correction is heard from OK with the two factors.
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(erreurs->text(), "1 erreur !");
    // Wrong, then the correction, heard from OK.
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(entendu(fenetre.get()), "1 erreur ! 4= 2 × 2");
    auto *rep3 = fenetre->findChild<QLabel *>("label_rep3");
    auto *rep2 = fenetre->findChild<QLabel *>("label_rep2");
    ASSERT_TRUE(rep2 && rep3);
    EXPECT_EQ(rep2->text(), "2");
    // Correction colours: factors in blue, the wrong field's text and label_rep4 in red.
    EXPECT_EQ(rep2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(fenetre->findChild<QLabel *>("label_rep4")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(champ(2)->palette().color(QPalette::Text), QColor(255, 0, 0));
    verifieAccessibilite(fenetre.get());
    // Space on OK now asks the next question, counted by the spy; 6 comes after 4.
    const qsizetype avant = spy->count();
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(spy->count(), avant + 1);
    EXPECT_EQ(fenetre->perfectionnement().question().valeur, 6);
    EXPECT_FALSE(rep2->isVisible());
    EXPECT_EQ(entendu(fenetre.get()), "6= ? × ?");
    // The correction is not heard again when the focus comes back to OK.
    EXPECT_EQ(ok->accessibleDescription(), "");
    // An incomplete answer is refused.
    QTest::keyClick(ok, Qt::Key_Space);
    ASSERT_FALSE(Dialogs::history().isEmpty());
    EXPECT_EQ(Dialogs::history().last().text, "Réponse incomplète!");
    // Two questions asked at level 2: leaving it for level 3 records it.
    EXPECT_TRUE(s.eleve.lignes_seance.isEmpty());
    QTest::mouseClick(fenetre->findChild<LevelButton *>("Niveau3"), Qt::LeftButton);
    ASSERT_EQ(s.eleve.lignes_seance.size(), 1);
    EXPECT_TRUE(s.eleve.lignes_seance[0].endsWith(": niveau 2"));
}

// "1 interdit !" is wiped after 400 ms; a message shown after it stays as long
// as the correction it goes with.
TEST_F(PerfectTest, AMessageShownAfterAShortOneStays)
{
    ouvre("tables_classiques", 2);
    auto *simple = fenetre->findChild<QTimer *>("Timer_affichage_simple");
    ASSERT_TRUE(simple);
    tape(champ(1), "1");
    EXPECT_EQ(erreurs->text(), "1 interdit !");
    // The short message has its own timer running; a later message must stop it.
    EXPECT_TRUE(simple->isActive());
    tape(champ(1), "2", 50);
    tape(champ(2), "3", 50);
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(erreurs->text(), "1 erreur !");
    EXPECT_FALSE(simple->isActive());
    // Real waiting longer than 400 ms: had the short timer kept running, it would have wiped the
    // error message by now.
    QTest::qWait(500);
    EXPECT_EQ(erreurs->text(), "1 erreur !");
    EXPECT_TRUE(fenetre->findChild<QLabel *>("label_rep2")->isVisible());
}

// Level 3: OK on an empty field gives no fresh allowance; the clock goes on
// with what was left.
TEST_F(PerfectTest, AnIncompleteAnswerAtLevelThreeKeepsTheClockRunning)
{
    ouvre("table_carres", 3);
    auto *chrono = fenetre->findChild<QTimer *>("Timer_chrono");
    ASSERT_TRUE(chrono && chrono->isActive());
    // Time allowed for this question, read before any clock move.
    const int periode = fenetre->perfectionnement().question().periodeMs;
    clock.advanceMs(5000);
    QTest::keyClick(ok, Qt::Key_Space);
    ASSERT_FALSE(Dialogs::history().isEmpty());
    EXPECT_EQ(Dialogs::history().last().text, "Réponse incomplète!");
    EXPECT_TRUE(chrono->isActive());
    // After 5 s an incomplete answer restarts the chrono with only what is left; with 8000 ms
    // allowed it would be 3000.
    EXPECT_EQ(chrono->interval(), periode - 5000);
    clock.advanceMs(periode);
    QTest::keyClick(ok, Qt::Key_Space);
    // Once the allowance is used up the remaining time is 0, not negative, so the time-out follows
    // at once.
    EXPECT_EQ(chrono->interval(), 0) << "the time is out: \"Trop long!\" at once";
    ASSERT_TRUE(attend([&] { return erreurs->text() == "Trop long!"; }));
}

TEST_F(PerfectTest, LevelThreeClockAndSquaresWithoutLevelOne)
{
    ouvre("table_carres", 1);
    // The squares table opens at level 2 when level 1 is asked, with level 1 unavailable.
    EXPECT_EQ(fenetre->niveau(), 2);
    EXPECT_EQ(fenetre->findChild<LevelButton *>("Niveau1")->etat(), LevelButton::Indisponible);
    EXPECT_EQ(fenetre->findChild<LevelButton *>("Niveau2")->etat(), LevelButton::Courant);
    QTest::mouseClick(fenetre->findChild<LevelButton *>("Niveau3"), Qt::LeftButton);
    EXPECT_EQ(fenetre->windowTitle(), "Léa Martin. Perfectionnement: les tables inversées (niveau 3)");
    auto *chrono = fenetre->findChild<QTimer *>("Timer_chrono");
    ASSERT_TRUE(chrono);
    EXPECT_TRUE(chrono->isActive());
    // Allowance of 20000 ms, shown as "20 s".
    EXPECT_EQ(chrono->interval(), 25 * 1 * 8 * 100);
    EXPECT_EQ(fenetre->findChild<QLabel *>("label_temps2")->text(), "20 s");
    // Fires the time-out now; "Trop long!" is shown and heard, then cleared once the display timer
    // is cut short.
    chrono->start(0);
    ASSERT_TRUE(attend([&] { return erreurs->text() == "Trop long!"; }));
    EXPECT_EQ(entendu(fenetre.get()), "Trop long!");
    presse(affichage);
    ASSERT_TRUE(attend([&] { return !affichage->isActive() && erreurs->text().isEmpty(); }));
    int questions = 0;
    // The remaining questions are answered right until OK is hidden, ending on "Félicitations!!!"
    // with the way back the only button left.
    while (ok->isVisible()) {
        ASSERT_LT(++questions, 20);
        repondJuste();
        presse(affichage);
        ASSERT_TRUE(attend([&] { return !affichage->isActive(); }));
    }
    EXPECT_EQ(erreurs->text(), "Félicitations!!!");
    // Heard from the way back, the only button left.
    EXPECT_EQ(fenetre->focusWidget()->objectName(), "Button_retour_menu");
    EXPECT_EQ(entendu(fenetre.get()), "Félicitations!!!");
    EXPECT_FALSE(fenetre->findChild<QPushButton *>("BitBtn2")->isVisible());
    EXPECT_FALSE(fenetre->findChild<QLabel *>("label_temps1")->isVisible());
    // Level 2 was left after one question: only level 3 reaches the history.
    fenetre->close();
    ASSERT_EQ(s.eleve.lignes_seance.size(), 1);
    EXPECT_TRUE(s.eleve.lignes_seance[0].endsWith(": niveau 3"));
}

} // namespace

int main(int argc, char **argv)
{
    // The QApplication must exist before any widget is built; InitGoogleTest then removes its own
    // options from the arguments.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
