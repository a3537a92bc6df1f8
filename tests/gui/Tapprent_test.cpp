/*
 * Drives the times-table training window Tapprent and the windows it hands over to, with real key
 * and mouse events, a manual clock and a seeded random source so each run sees the same questions
 * and times. The fixture fills a SessionState, opens the window on a list of four-digit items,
 * reads the question on screen, types its product and waits for the window's pause timer before
 * the next answer. Modal windows are driven from inside their own exec() by quandVisible, which
 * must be armed before the call that opens them. The tests check screen texts, accessible
 * descriptions, the answers the engine records and the session lines written to the pupil's
 * history file.
 */
#include "app/Tgeneral.h"
#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/ItemSelection.h"
#include "core/Paths.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "core/TextFile.h"
#include "training/StepPanel.h"
#include "training/TObjectifs.h"
#include "training/Tapprent.h"
#include "training/Tchoix_libre.h"
#include "training/Tperfect.h"
#include "widgets/ColourLabel.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/KeyPressTime.h"
#include "support/Capture.h"
#include "support/Accessibility.h"
#include "support/Wait.h"
#include "widgets/Tboite_message.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs the action once the modal window is on screen (its exec() is running).
template <typename F>
void quandVisible(QWidget *fenetre, F action)
{
    // The probe is a child of the window, so it is deleted with the window even if the window
    // never shows.
    auto *sonde = new QTimer(fenetre);
    sonde->setInterval(5);
    // Each 5 ms tick does nothing until the window is visible, which for a modal window means its
    // exec() loop is already running.
    QObject::connect(sonde, &QTimer::timeout, fenetre, [fenetre, sonde, action] {
        if (!fenetre->isVisible())
            return;
        // Stopping and deleting first makes the action run only once, even if the action itself
        // spins the event loop; deleteLater is needed because the timer is inside its own timeout
        // signal.
        sonde->stop();
        sonde->deleteLater();
        action();
    });
    // The probe only fires from an event loop, so the caller must arm it before the blocking call
    // that opens the window.
    sonde->start();
}

// Each test gets a fresh SessionState, a clock that moves only when told and a random source with
// a fixed seed, so question order and measured times repeat exactly.
class TapprentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dialogs are put in test mode and their history emptied, so a test can count the messages
        // the window tried to show.
        Dialogs::setTestMode(true);
        Dialogs::clearHistory();
        // Three items per block, so a list of three items fills one block.
        s.temps_acceptable = 3;
        s.ordre_rangement_items = QStringLiteral("valeur produit");
        s.nombre_items_par_bloc = 3;
        s.formule_recursive = QStringLiteral("1.1.1.3");
        s.eleve.nom = QStringLiteral("Martin");
        s.eleve.prenom = QStringLiteral("Léa");
        // The window reads time and chance only through env, which points at the fixture's clock
        // and random source.
        env.clock = &clock;
        env.random = &random;
    }

    // Items must be set before the window is built; the first test shows the constructor reorders
    // s.produits_a_memoriser in place.
    void ouvre(const QStringList &items)
    {
        s.produits_a_memoriser = items;
        fenetre = std::make_unique<Tapprent>(s, env);
        fenetre->show();
        quest = enfant<QLabel>("label_quest1");
        champ = enfant<QLineEdit>("MaskEdit1");
        // A failed assertion here only leaves ouvre, so the calling test goes on and will fail on
        // the null pointers.
        ASSERT_TRUE(quest && champ);
    }

    template <typename T>
    T *enfant(const char *nom) const
    {
        // findChild searches all descendants by object name and returns nullptr when none matches
        // or the type differs.
        return fenetre->findChild<T *>(QString::fromLatin1(nom));
    }

    bool visible(const char *nom) const
    {
        // An absent widget counts as not visible, so tests can check widgets that may not exist.
        QWidget *w = enfant<QWidget>(nom);
        return w && w->isVisible();
    }

    // The answer to the question on screen, read as the pupil reads it.
    QString reponseAffichee() const
    {
        const QString texte = quest->text();
        // The product is split on the multiplication sign U+00D7.
        const int signe = int(texte.indexOf(QChar(0xD7)));
        // For "6×7 = " the left part is "6", the text after the sign cut at its first space is
        // "7", so the answer typed is "42".
        return QString::number(texte.left(signe).toInt() * texte.mid(signe + 1).section(u' ', 0, 0).toInt());
    }

    // Types the answer key by key, the first key delaiMs after the question.
    void tape(const QString &reponse, qint64 delaiMs = 500)
    {
        // With the default delay, typing "42" moves the clock 500 ms, then 100 ms after each key:
        // 700 ms in all.
        clock.advanceMs(delaiMs);
        for (QChar c : reponse) {
            // QTest sends one key click per character to the field, as the pupil would type.
            QTest::keyClick(champ, c.toLatin1());
            clock.advanceMs(100);
        }
    }

    // Answers right and waits for the pause after it to end.
    void repondJuste()
    {
        // Exactly one new recorded answer proves the typed answer was evaluated once, not ignored
        // or counted twice.
        const int avant = repetitions();
        tape(reponseAffichee());
        ASSERT_EQ(repetitions(), avant + 1);
        // Timer1 runs the pause after an answer; the next question is only ready once it has
        // stopped.
        auto *timer = fenetre->findChild<QTimer *>(QStringLiteral("Timer1"));
        ASSERT_TRUE(attend([timer] { return !timer->isActive(); }));
    }

    int repetitions() const
    {
        // Counts every answer the engine holds, summed over all items, so it grows by one per
        // evaluated answer.
        int n = 0;
        for (int i = 0; i < fenetre->moteur().items().size(); ++i)
            n += int(fenetre->moteur().reponses(i).size());
        return n;
    }

    // Léa, this morning, after a test of the table of 7: right and fast but
    // for 7×3 and 7×8 (4 s for 3 allowed). Her history file is in `dossier`.
    void apresDernierTest(const QTemporaryDir &dossier)
    {
        // History files go under the temporary folder, so the test writes nothing outside it and
        // the folder is removed with it.
        env.programFolder = dossier.path() + QLatin1Char('/');
        s.dossier_programme = env.programFolder;
        EleveState &e = s.eleve;
        e.cle_eleve = QStringLiteral("Martin_Léa");
        e.dossier_eleve = Paths::join(dossier.path(), QStringLiteral("Eleves"));
        e.fichier_eleve = Paths::join(e.dossier_eleve, QStringLiteral("Martin_Léa.txt"));
        // Fixed day, date and start time make the header line of the history file predictable.
        s.jour_semaine = QStringLiteral("Jeudi");
        s.date_du_jour = QStringLiteral("10/12/2026");
        s.heure_debut_seance = QStringLiteral("10:00:00");
        QString enregistrements;
        // One record per factor 2 to 9 of the table of 7; for b = 3 it is "P07" + "03" + "040" +
        // "0021", for b = 2 "P07" + "02" + "020" + "0014".
        for (int b = 2; b <= 9; ++b)
            enregistrements += QStringLiteral("P07%1%2%3")
                                   .arg(b, 2, 10, QLatin1Char('0'))
                                   .arg(b == 3 || b == 8 ? QStringLiteral("040") : QStringLiteral("020"))
                                   .arg(7 * b, 4, 10, QLatin1Char('0'));
        // The studied products are the table of 7 from the catalogue; the records above are handed
        // to the selection as the last test.
        s.produits_etudies = Catalogue::liste_produits_tables(QStringLiteral("table_7"));
        e.dernier_test = enregistrements;
        // The selection reads the last test and the studied products and writes the items to train
        // into s; the history test expects {"0703", "0708"}.
        ItemSelection::selection_apres_test(s);
    }

    // The main window with its training window, shown as the program shows it.
    Tapprent *relie(Tgeneral &general)
    {
        // The message box and the training window are both children of the main window, which owns
        // them, and are registered in its window list before relieFenetres links them.
        general.fenetres().boiteMessage = new Tboite_message(&general);
        auto *apprent = new Tapprent(s, env, &general);
        general.fenetres().apprent = apprent;
        general.relieFenetres();
        general.show();
        return apprent;
    }

    SessionState s;
    // Every session line's times are read from this clock, so they only move when a test advances
    // it.
    ManualClock clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0, 0))};
    // Fixed seed: the order of the unordered phase is the same on every run.
    SeededRandom random{20261210};
    Environment env;
    // Only set by ouvre; tests that open the window through the main window leave it null and
    // cannot use repondJuste or repetitions.
    std::unique_ptr<Tapprent> fenetre;
    QLabel *quest = nullptr;
    QLineEdit *champ = nullptr;
};

} // namespace

TEST_F(TapprentTest, OneWholeStepUntilEveryItemIsGreen)
{
    // Items given out of order; the window sorts them by product value.
    ouvre({"0809", "0607", "0708"});
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Léa Martin: Apprentissage des tables."));
    // Ordered by value; the new block shows its answers before the prompt.
    EXPECT_EQ(s.produits_a_memoriser, (QStringList{"0607", "0708", "0809"}));
    EXPECT_EQ(enfant<QLabel>("Gradlabel_0")->text(), QStringLiteral(" 6×7 "));
    EXPECT_EQ(enfant<QLabel>("Gradlabel_reponse_2")->text(), QStringLiteral(" 72 "));
    EXPECT_TRUE(visible("Gradlabel_egale_1") && visible("feu_1"));
    EXPECT_EQ(enfant<QLabel>("Label2")->text(), QStringLiteral("PRÊT?"));
    EXPECT_EQ(enfant<QPushButton>("BitBtn3")->text(), QStringLiteral("OUI"));
    EXPECT_FALSE(visible("Label3"));
    EXPECT_EQ(enfant<QLabel>("Label4")->text(), QStringLiteral("3"));
    // Before any answer every tile is red; three items make exactly three tiles, so tile 3 does
    // not exist.
    EXPECT_EQ(enfant<ColourLabel>("tuile_0")->fond(), QColor(255, 0, 0));
    EXPECT_EQ(enfant<ColourLabel>("tuile_3"), nullptr);
    EXPECT_TRUE(Accessibility::fautes(fenetre.get()).isEmpty()) << Accessibility::fautes(fenetre.get()).join(u'\n').toStdString();

    // The ready button hides the shown answers and asks the first question in order.
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    EXPECT_FALSE(visible("Gradlabel_egale_1"));
    EXPECT_EQ(quest->text(), QStringLiteral("6×7 = "));
    Capture::garde(fenetre.get(), QStringLiteral("entrainement"));
    // Sizes are checked in design units; the pass button sits 27 units right of the answer field.
    EXPECT_EQ(enDessin(champ).width(), 90);
    EXPECT_EQ(enDessin(enfant<QPushButton>("Button_je_passe")).x(), enDessin(champ).right() + 27);
    // The ordered pass: one right answer per item, three answers in all.
    for (int i = 0; i < 3; ++i)
        repondJuste();
    EXPECT_EQ(enfant<QLabel>("Label3")->text(), QStringLiteral("Tout juste"));
    EXPECT_EQ(enfant<QLabel>("Label2")->text(), QStringLiteral("Maintenant, dans le désordre."));
    EXPECT_EQ(enfant<QPushButton>("BitBtn3")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(visible("icone_0"));
    EXPECT_EQ(enfant<QLabel>("icone_0")->accessibleDescription(), QStringLiteral("juste"));

    // The unordered phase runs until the end label shows; the cap of 40 stops a broken test from
    // looping forever.
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    int questions = 0;
    while (!visible("label_fin_niv1_a") && questions++ < 40) {
        repondJuste();
        if (questions == 1) {
            // The pause after a right answer in this phase is 300 ms.
            EXPECT_EQ(fenetre->findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 300);
        }
    }
    ASSERT_TRUE(visible("label_fin_niv1_a"));
    // Five fast right answers in a row for each of the three, at the least.
    EXPECT_GE(questions, 15);
    const int repetitionsFaites = repetitions();
    // Three answers from the ordered pass plus one per question of the unordered phase.
    EXPECT_EQ(repetitionsFaites, 3 + questions);
    for (int i = 0; i < 3; ++i) {
        // Each item must end green in the engine and on screen, with tile, light and stick count
        // all telling it to a screen reader.
        EXPECT_EQ(fenetre->moteur().couleur(i), TrainingEngine::Couleur::Vert);
        auto *tuile = enfant<ColourLabel>(QStringLiteral("tuile_%1").arg(i).toLatin1());
        EXPECT_EQ(tuile->fond(), QColor(128, 255, 0));
        EXPECT_EQ(tuile->couleurTexte(), QColor(0, 0, 255));
        EXPECT_EQ(tuile->accessibleDescription(), QStringLiteral("vert"));
        EXPECT_EQ(enfant<QLabel>(QStringLiteral("feu_%1").arg(i).toLatin1())->accessibleDescription(),
                  QStringLiteral("feu vert"));
        EXPECT_EQ(enfant<QLabel>(QStringLiteral("batons_%1").arg(i).toLatin1())->accessibleDescription(),
                  QStringLiteral("5 bâtons"));
    }
    EXPECT_EQ(enfant<QLabel>("label_fin_niv1_b")->text(), QStringLiteral("Première étape terminée."));
    EXPECT_TRUE(visible("BitBtn1") && visible("BitBtn2"));
    EXPECT_FALSE(visible("MaskEdit1"));
    EXPECT_TRUE(s.objectif_apprentissage.apprentissage_termine);

    // Everything the pupil reads is what a screen reader reads.
    EXPECT_TRUE(Accessibility::fautes(fenetre.get()).isEmpty()) << Accessibility::fautes(fenetre.get()).join(u'\n').toStdString();

    // The end time is read before closing: the close takes no clock time, so it is the time the
    // session line must carry.
    const QString fin = clock.now().time().toString(QStringLiteral("HH:mm:ss"));
    QTest::mouseClick(enfant<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(fenetre->isVisible());
    ASSERT_EQ(s.eleve.lignes_seance.size(), 1);
    // Worked line: the start time from the fixture, the end time read above, and the count of
    // every answer given.
    EXPECT_EQ(s.eleve.lignes_seance[0],
              QStringLiteral("\tAPPRENTISSAGE de 10:00:00 à ") + fin + QStringLiteral(": ")
                  + QString::number(repetitionsFaites) + QStringLiteral(" répétitions"));
}

TEST_F(TapprentTest, OneItemToTheEndThenOnToPerfectionnement)
{
    // The next window is built first and passed to relie, so BitBtn2 has somewhere to go.
    Tperfect perfect(s, env);
    ouvre({"0709"});
    fenetre->relie(nullptr, &perfect);
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    repondJuste();
    // With one item the unordered phase has nothing to shuffle; the loop checks the question
    // repeats each time.
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    // A range of one item: the same question again, without a redraw loop.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(quest->text(), QStringLiteral("7×9 = "));
        repondJuste();
    }
    ASSERT_TRUE(visible("BitBtn2"));
    QString titre;
    // BitBtn2 opens the next window modally; the probe reads its title and closes it from inside
    // exec(), so the click returns.
    quandVisible(&perfect, [&perfect, &titre] {
        titre = perfect.windowTitle();
        perfect.reject();
    });
    QTest::mouseClick(enfant<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_TRUE(titre.endsWith(QStringLiteral("Perfectionnement: les tables inversées (niveau 'facile')")))
        << titre.toStdString();
    EXPECT_EQ(perfect.niveau(), 1);
    EXPECT_FALSE(fenetre->isVisible());
    ASSERT_EQ(s.eleve.lignes_seance.size(), 1);
    // One answer in the ordered pass plus five in the unordered phase gives the six repetitions.
    EXPECT_TRUE(s.eleve.lignes_seance[0].endsWith(QStringLiteral(": 6 répétitions")));
}

TEST_F(TapprentTest, WrongAnswersShowTheCorrectionAndStepBackInOrder)
{
    // A new pupil gets an explanation first, recorded as one dialog in the history.
    s.eleve.eleve_nouveau = true;
    ouvre({"0607", "0708", "0809"});
    // A new pupil is told how it works before the prompt.
    ASSERT_TRUE(attend([this] { return visible("Label3"); }));
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history()[0].title, QStringLiteral("Apprentissage"));
    EXPECT_EQ(enfant<QLabel>("Label3")->text(), QStringLiteral("On commence quand tu veux."));
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);

    // Two right answers in order lead to the third item, 8×9.
    repondJuste();
    repondJuste();
    ASSERT_EQ(quest->text(), QStringLiteral("8×9 = "));
    EXPECT_EQ(Accessibility::description(enfant<QLineEdit>("MaskEdit1")), QStringLiteral("8×9 ="));
    // "7" alone is not evaluated; the second digit is.
    tape(QStringLiteral("7"));
    EXPECT_EQ(repetitions(), 2);
    // "71" is wrong for 8×9, so the correction shows and the answer field gives way to the OK
    // button.
    tape(QStringLiteral("1"));
    EXPECT_EQ(repetitions(), 3);
    EXPECT_EQ(enfant<QLabel>("label_rep2")->text(), QStringLiteral("8×9 = 72"));
    EXPECT_TRUE(visible("label_rep1"));
    EXPECT_FALSE(visible("Button_je_passe"));
    auto *ok = enfant<QPushButton>("ButtonOK");
    EXPECT_TRUE(ok->isVisible() && ok->hasFocus());
    // The OK button sits 15 design units right of the correction label.
    EXPECT_EQ(enDessin(ok).x(), enDessin(enfant<QLabel>("label_rep2")).right() + 15);
    // The correction is told by the button that takes the focus.
    EXPECT_EQ(Accessibility::description(ok), QStringLiteral("erreur! 8×9 = 72"));
    EXPECT_EQ(enfant<QLabel>("Gradlabel_2")->accessibleDescription(), QStringLiteral("rouge"));
    EXPECT_TRUE(Accessibility::fautes(fenetre.get()).isEmpty()) << Accessibility::fautes(fenetre.get()).join(u'\n').toStdString();
    // Return on OK closes the correction; the order steps back one item to 7×8.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(ok->isVisible());
    // One step back, then on again.
    EXPECT_EQ(quest->text(), QStringLiteral("7×8 = "));
    // The field takes the focus with its question, for a reader to read
    // them together, once: the question is not told later as a change.
    EXPECT_TRUE(champ->hasFocus());
    EXPECT_EQ(Accessibility::description(champ), QStringLiteral("7×8 ="));
    // The pass button counts as the second error and shows the correction again, then OK steps
    // back to the first item.
    QTest::mouseClick(enfant<QPushButton>("Button_je_passe"), Qt::LeftButton);
    EXPECT_FALSE(visible("label_rep1"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(quest->text(), QStringLiteral("6×7 = "));
    // The three right answers finish the ordered pass; with two errors the block starts again
    // instead of going on.
    for (int i = 0; i < 3; ++i)
        repondJuste();
    EXPECT_EQ(enfant<QLabel>("Label3")->text(), QStringLiteral("2 erreurs"));
    EXPECT_EQ(enfant<QLabel>("Label2")->text(), QStringLiteral("On recommence"));
    EXPECT_EQ(Accessibility::description(enfant<QPushButton>("BitBtn3")), QStringLiteral("2 erreurs On recommence"));
    EXPECT_EQ(enfant<QLabel>("icone_2")->accessibleDescription(), QStringLiteral("faux"));
    // The wrong item's answer is shown on black, the others stay red.
    EXPECT_EQ(enfant<ColourLabel>("Gradlabel_reponse_2")->fond(), QColor(Qt::black));
    EXPECT_EQ(enfant<ColourLabel>("Gradlabel_reponse_0")->fond(), QColor(255, 0, 0));
    EXPECT_TRUE(Accessibility::fautes(fenetre.get()).isEmpty()) << Accessibility::fautes(fenetre.get()).join(u'\n').toStdString();
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    // Starting again keeps the ordered phase and its first question.
    EXPECT_TRUE(fenetre->moteur().phase_ordonnee());
    EXPECT_EQ(quest->text(), QStringLiteral("6×7 = "));
}

TEST_F(TapprentTest, ResponseTimeIsTakenFromTheKeyStamp)
{
    ouvre({"0709", "0809"});
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    ASSERT_EQ(quest->text(), QStringLiteral("7×9 = "));
    // Enter in the answer field presses no button ("je ne sais pas" least of all).
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_EQ(repetitions(), 0);
    EXPECT_TRUE(fenetre->isVisible());
    // The first digit was pressed 660 ms before the window got to it.
    clock.advanceMs(2000);
    QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    // The stamp goes through quint32, so only its low 32 bits are kept before it is widened back.
    six.setTimestamp(quint64(quint32(KeyPressTime::maintenantSysteme() - 660)));
    QApplication::sendEvent(champ, &six);
    // The second digit adds no delay before it, so the answer is complete with the "6" sent above.
    tape(QStringLiteral("3"), 0);
    ASSERT_EQ(fenetre->moteur().reponses(0).size(), 1);
    // Only the first eight characters after the first colon of the recorded answer are checked.
    EXPECT_EQ(fenetre->moteur().reponses(0)[0].section(u':', 1).left(8), QStringLiteral("P0709013"));
}

TEST_F(TapprentTest, FreeChoiceRebuildsThePlanAndKeepsTheWorkDone)
{
    // Five tables as objectives, two of them ranked; the free-choice window shows them when
    // opened.
    s.objectifs = QStringLiteral("table_2,table_3,table_4,table_5,table_6");
    s.classement_tables = {"table_4=20", "table_2=40"};
    Tchoix_libre choix(s, env);
    ouvre({"0607", "0708", "0809"});
    // Only the free-choice window is linked; no next window is given.
    fenetre->relie(&choix, nullptr);
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    repondJuste();
    repondJuste();

    // The checks run inside the free-choice dialog's exec(): tables 6 and 2 ticked, 4 unticked,
    // giving 16 products, then Button1 confirms.
    quandVisible(&choix, [&choix] {
        // Five tables shown, the advice with them; the weakest table is ticked.
        EXPECT_TRUE(choix.findChild<QCheckBox *>("CheckBox4")->isChecked());
        EXPECT_FALSE(choix.findChild<QCheckBox *>("CheckBox7")->isVisible());
        auto *conseil = choix.findChild<QLabel *>("Label_conseil");
        EXPECT_TRUE(conseil->isVisible());
        QTest::mouseClick(choix.findChild<QCheckBox *>("CheckBox6"), Qt::LeftButton);
        QTest::mouseClick(choix.findChild<QCheckBox *>("CheckBox2"), Qt::LeftButton);
        // The advice label's style turns red with tables 6 and 2 added, then blue once table 4 is
        // taken off.
        EXPECT_TRUE(conseil->styleSheet().contains(QStringLiteral("255,0,0")));
        QTest::mouseClick(choix.findChild<QCheckBox *>("CheckBox4"), Qt::LeftButton);
        EXPECT_TRUE(conseil->styleSheet().contains(QStringLiteral("0,0,255")));
        EXPECT_EQ(choix.findChild<QLabel *>("Label1")->text(), QStringLiteral("total 16 produits"));
        EXPECT_TRUE(Accessibility::fautes(&choix).isEmpty()) << Accessibility::fautes(&choix).join(u'\n').toStdString();
        QTest::mouseClick(choix.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    });
    // Two answers of 700 ms each plus these 60 s make 61.4 s, so the session line ends at
    // 10:01:01.
    clock.advanceMs(60'000);
    QTest::mouseClick(enfant<QToolButton>("SpeedButton_libre"), Qt::LeftButton);

    // The two answers given before the rebuild are in the session's line.
    ASSERT_EQ(s.eleve.lignes_seance.size(), 1);
    // The line is written at the rebuild and counts only the two answers given before it.
    EXPECT_EQ(s.eleve.lignes_seance[0], QStringLiteral("\tAPPRENTISSAGE de 10:00:00 à 10:01:01: 2 répétitions"));
    // Table of 6 then table of 2, ordered by value.
    EXPECT_EQ(s.produits_a_memoriser.size(), 16);
    EXPECT_EQ(s.produits_a_memoriser.first(), QStringLiteral("0202"));
    EXPECT_EQ(enfant<QLabel>("Label4")->text(), QStringLiteral("16"));
    // The rebuilt plan starts at step 0 with the ready button showing and the answer field hidden.
    EXPECT_EQ(fenetre->moteur().etape_courante(), 0);
    EXPECT_TRUE(visible("BitBtn3") && !visible("MaskEdit1"));
    // A single answer after it is not worth a line of its own.
    QTest::mouseClick(enfant<QPushButton>("BitBtn3"), Qt::LeftButton);
    // One answer after the rebuild, then closing, must leave the count of session lines at one.
    repondJuste();
    fenetre->close();
    EXPECT_EQ(s.eleve.lignes_seance.size(), 1);
}

TEST_F(TapprentTest, SelectionBarChoosesTheItemsAgainAndRestarts)
{
    // The rankings are read when the item bar asks for a new selection.
    s.classement_tables = {"table_7=20", "table_8=40"};
    s.classement_produits = {"0708=0", "0807=0", "0709=100"};
    s.objectif_apprentissage.mode_tables = true;
    ouvre(Catalogue::liste_produits_tables(QStringLiteral("table_7")));
    auto *compteur = enfant<QLabel>("Label4");
    // Table mode on the table of 7: eight products to learn, and the tables button starts checked.
    EXPECT_EQ(compteur->toolTip(), QStringLiteral("8 produits à apprendre"));
    EXPECT_TRUE(enfant<QToolButton>("SpeedButton_tables")->isChecked());

    // SpeedButton1 takes the item count to 16; a second click leaves it at 16.
    QTest::mouseClick(enfant<QToolButton>("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(compteur->text(), QStringLiteral("16"));
    EXPECT_EQ(fenetre->moteur().items().size(), 16);
    QTest::mouseClick(enfant<QToolButton>("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(compteur->text(), QStringLiteral("16"));

    // Single products: the ranking stops at the first one known.
    QTest::mouseClick(enfant<QToolButton>("SpeedButton_trous"), Qt::LeftButton);
    EXPECT_FALSE(s.objectif_apprentissage.mode_tables);
    EXPECT_EQ(s.produits_a_memoriser, (QStringList{"0708", "0807"}));
    EXPECT_EQ(compteur->toolTip(), QStringLiteral("2 produits à apprendre"));
    EXPECT_EQ(fenetre->moteur().etape_courante(), 0);
    EXPECT_EQ(enfant<QLabel>("Gradlabel_1")->text(), QStringLiteral(" 8×7 "));
}

TEST_F(TapprentTest, FromTheLastTestToTheTrainingLineInThePupilsHistory)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    apresDernierTest(dossier);
    // The selection from the last test gives these two items before the main window opens.
    ASSERT_EQ(s.produits_a_memoriser, (QStringList{"0703", "0708"}));
    Tgeneral general(s, env);
    // Closing without a question keeps the main window from showing a dialog when the test ends.
    general.setFermetureSansQuestion(true);
    Tapprent *apprent = relie(general);

    int reponses = 0;
    // The menu action opens the training window modally; all answering happens inside its exec().
    quandVisible(apprent, [&] {
        auto *q = apprent->findChild<QLabel *>(QStringLiteral("label_quest1"));
        auto *c = apprent->findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
        auto *timer = apprent->findChild<QTimer *>(QStringLiteral("Timer1"));
        auto *fin = apprent->findChild<QLabel *>(QStringLiteral("label_fin_niv1_a"));
        auto *bouton = apprent->findChild<QPushButton *>(QStringLiteral("BitBtn3"));
        // The cap of 40 answers keeps a broken window from looping forever.
        while (!fin->isVisible() && reponses < 40) {
            if (bouton->isVisible())
                QTest::mouseClick(bouton, Qt::LeftButton);
            const int signe = int(q->text().indexOf(QChar(0xD7)));
            // Same product reading as reponseAffichee, done here on the window opened by the main
            // window.
            const int valeur = q->text().left(signe).toInt() * q->text().mid(signe + 1).section(u' ', 0, 0).toInt();
            // 900 ms before each answer.
            clock.advanceMs(900);
            QTest::keyClicks(c, QString::number(valeur));
            ++reponses;
            attend([timer] { return !timer->isActive(); });
        }
        // BitBtn1 closes the window once the step is done, which lets the menu action return.
        QTest::mouseClick(apprent->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    general.findChild<QAction *>(QStringLiteral("apprentissage1"))->trigger();
    EXPECT_FALSE(apprent->isVisible());
    EXPECT_TRUE(s.objectif_apprentissage.apprentissage_termine);
    // Two items need at least 12 answers, as the checks above bear out.
    EXPECT_GE(reponses, 12);

    // Saving writes the session header and the training line to the pupil's file in the temporary
    // folder.
    ASSERT_TRUE(general.EnregistrementSeance());
    const QStringList lignes = TextFile::loadLines(s.eleve.fichier_eleve);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Séance du Jeudi 10/12/2026 de 10:00:00")));
    EXPECT_EQ(lignes[1], QStringLiteral("\tAPPRENTISSAGE de 10:00:00 à ")
                             + clock.now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ")
                             + QString::number(reponses) + QStringLiteral(" répétitions"));
}

// The machine is shut down while Léa trains: nobody answers a question then,
// and her training must still reach her history file.
TEST_F(TapprentTest, EndingWithTheSystemMidTrainingRecordsTheTrainingLine)
{
    // Same set-up as the test above, but the session ends from the system while the training
    // window is open.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    apresDernierTest(dossier);
    Tgeneral general(s, env);
    Tapprent *apprent = relie(general);
    bool fermee = false;
    // fermee is recorded to prove the main window closed itself.
    QObject::connect(&general, &Tgeneral::fermee, [&fermee] { fermee = true; });

    quandVisible(apprent, [&] {
        // The fixture's quest and champ are pointed at this window's widgets, so reponseAffichee
        // and tape work here; fenetre stays null.
        quest = apprent->findChild<QLabel *>(QStringLiteral("label_quest1"));
        champ = apprent->findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
        auto *timer = apprent->findChild<QTimer *>(QStringLiteral("Timer1"));
        auto *bouton = apprent->findChild<QPushButton *>(QStringLiteral("BitBtn3"));
        for (int i = 0; i < 3; ++i) {
            if (bouton->isVisible())
                QTest::mouseClick(bouton, Qt::LeftButton);
            tape(reponseAffichee(), 900);
            attend([timer] { return !timer->isActive(); });
        }
        // Called from inside the training window's exec(); both windows must close and the history
        // must be written without any dialog.
        general.fin_de_session_systeme();
    });
    general.findChild<QAction *>(QStringLiteral("apprentissage1"))->trigger();

    EXPECT_FALSE(apprent->isVisible());
    EXPECT_FALSE(general.isVisible());
    EXPECT_TRUE(fermee);
    // No dialog may have been shown during a system shutdown.
    EXPECT_TRUE(Dialogs::history().isEmpty());
    const QStringList lignes = TextFile::loadLines(s.eleve.fichier_eleve);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Séance du Jeudi 10/12/2026 de 10:00:00")));
    // Three answers were typed, so the line counts three.
    EXPECT_EQ(lignes[1], QStringLiteral("\tAPPRENTISSAGE de 10:00:00 à ")
                             + clock.now().time().toString(QStringLiteral("HH:mm:ss"))
                             + QStringLiteral(": 3 répétitions"));
}

TEST_F(TapprentTest, NothingToTrainClosesTheWindowAtOnce)
{
    // With nothing to train the window hides itself, and no session line is written.
    ouvre({});
    EXPECT_TRUE(attend([this] { return !fenetre->isVisible(); }));
    EXPECT_TRUE(s.eleve.lignes_seance.isEmpty());
}

TEST_F(TapprentTest, StepPanelRowsShrinkFromEighteenItemsWithoutPictures)
{
    // The panel is placed in an 800×600 area so its vertical position can be checked.
    QWidget zone;
    zone.resize(800, 600);
    StepPanel panel(&zone);
    QStringList items = Catalogue::liste_produits_tables(QStringLiteral("table_12,table_13,table_14"));
    struct Cas { int n; int h; bool images; };
    // Seventeen rows keep height 32 and the pictures; 18 rows keep height 32 without pictures; 20
    // rows drop to height 29.
    for (const Cas &c : {Cas{17, 32, true}, Cas{18, 32, false}, Cas{20, 29, false}}) {
        SCOPED_TRACE(c.n);
        panel.construit(items, 0, c.n - 1, false);
        EXPECT_EQ(panel.hauteur_ligne(), c.h);
        EXPECT_EQ(zone.findChild<QLabel *>(QStringLiteral("feu_0")) != nullptr, c.images);
        EXPECT_EQ(zone.findChild<QLabel *>(QStringLiteral("batons_0")) != nullptr, c.images);
        // For 17 rows: 33 × 17 + 8 = 569; centred on 200, the top would be 200 − 284, which is
        // clamped to 0.
        EXPECT_EQ(panel.height(), (c.h + 1) * c.n + 8);
        EXPECT_EQ(panel.y(), std::max(200 - panel.height() / 2, 0));
        auto *derniere = panel.findChild<QLabel *>(QStringLiteral("Gradlabel_%1").arg(c.n - 1));
        ASSERT_NE(derniere, nullptr);
        // For 20 rows: 4 + 19 × 30 = 574.
        EXPECT_EQ(derniere->y(), 4 + (c.n - 1) * (c.h + 1));
        // Below 18 rows the font is 20 points; for 20 rows it is 5 × 29 / 8 = 18 in integer
        // division.
        EXPECT_EQ(derniere->font().pointSize(), c.n < 18 ? 20 : 5 * c.h / 8);
    }
}

TEST_F(TapprentTest, ObjectivesKeepOneTableDownAndRewriteTheStudiedProducts)
{
    // The objectives window writes its choices straight into s.
    TObjectifs objectifs(s, env);
    s.objectifs = QStringLiteral("table_carres");
    objectifs.setTypeTables(QStringLiteral("etendues"));
    objectifs.show();
    EXPECT_EQ(objectifs.windowTitle(), QStringLiteral("Objectifs pour les tables étendues"));
    EXPECT_FALSE(objectifs.findChild<QWidget *>("Panel_2_9")->isVisible());
    auto *carres = objectifs.findChild<QToolButton *>("SpeedButton11");
    ASSERT_TRUE(carres->isChecked());
    EXPECT_FALSE(objectifs.findChild<QLabel *>("Label_12")->isEnabled());
    // Clicking the only checked table must leave it checked and the objectives unchanged, so one
    // table stays down.
    QTest::mouseClick(carres, Qt::LeftButton);
    EXPECT_TRUE(carres->isChecked());
    EXPECT_EQ(s.objectifs, QStringLiteral("table_carres"));
    objectifs.hide();

    // A group key counts as its tables.
    s.objectifs = QStringLiteral("tables_classiques");
    s.classement_tables = {"table_3=10", "table_7=50"};
    objectifs.setTypeTables(QStringLiteral("classiques"));
    objectifs.show();
    EXPECT_EQ(objectifs.findChild<QLabel *>("Label1")->text(), QStringLiteral("L'élève Martin Léa"));
    EXPECT_TRUE(objectifs.findChild<QToolButton *>("SpeedButton9")->isChecked());
    // Unticking table 3 leaves seven tables; at eight products each that gives 56 studied
    // products.
    QTest::mouseClick(objectifs.findChild<QToolButton *>("SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(s.objectifs, QStringLiteral("table_2,table_4,table_5,table_6,table_7,table_8,table_9"));
    EXPECT_EQ(s.produits_etudies.size(), 56);
    EXPECT_FALSE(objectifs.findChild<QLabel *>("Label_3")->isEnabled());
    EXPECT_TRUE(Accessibility::fautes(&objectifs).isEmpty()) << Accessibility::fautes(&objectifs).join(u'\n').toStdString();
    // The items are chosen again from the rankings.
    EXPECT_EQ(s.produits_a_memoriser.first(), QStringLiteral("0302"));
}

int main(int argc, char **argv)
{
    // QApplication must exist before any widget is made, so it is built before Google Test starts.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
