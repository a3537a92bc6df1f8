/*
 * Drives the program's real windows with a manual clock, a seeded random source and a fake system,
 * and checks through the accessibility layer that what a screen reader hears matches what is
 * shown. The first test starts the whole application and fills the registration form from a
 * zero-delay timer. It then polls until the main window is up, draws a graph from set scores,
 * builds every window and runs Accessibility::fautes on each top-level window of the program
 * before closing them all so that app.run() returns. The second plays a full timed test key by key
 * and compares the spoken texts of the question, the second-chance box and the verdict word for
 * word. The third bounds a text-interface query with a watchdog thread.
 */
#include "app/GraphBar.h"
#include "app/TabulonApp.h"
#include "app/Tgeneral.h"
#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "timedtest/Ttest.h"
#include "widgets/Dialogs.h"
#include "widgets/Tboite_message.h"
#include "support/Accessibility.h"
#include "support/FakeSystem.h"
#include "support/Wait.h"

#include <QAccessibleTextInterface>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

// Windows of the toolkit itself (menus, tool tips, the hint bubble) are not
// windows of the program.
bool fenetreDuProgramme(const QWidget *w)
{
    // Popups, tool tips and the desktop are excluded by window type; any class whose name starts
    // with 'Q' is treated as a toolkit class, so only the program's own subclasses are walked.
    const Qt::WindowType genre = w->windowType();
    return genre != Qt::Popup && genre != Qt::ToolTip && genre != Qt::Desktop
           && !QByteArray(w->metaObject()->className()).startsWith('Q');
}

// Builds a graph entry from a date and a score: the day as text, the score as a decimal string and
// an empty third field.
EntreeGraphique entree(const QDate &date, int score)
{
    return {Dates::jour_texte(date), QString::number(score), QString()};
}

} // namespace

// Every window the program creates is opened in turn, as it is once a
// pupil's session has started: whatever is shown must be heard the same way.
// Windows added to the program are walked without changing this test.
TEST(Accessibility, EveryWindowOfTheProgramIsHeardAsItIsSeen)
{
    QTemporaryDir programme;
    QTemporaryDir garde;
    ASSERT_TRUE(programme.isValid() && garde.isValid());
    // The clock is fixed on the last day of the graph entries set below, so the day texts of the
    // bars are predictable.
    ManualClock horloge{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    SeededRandom hasard{5};
    FakeSystem systeme;
    Environment env;
    env.clock = &horloge;
    env.random = &hasard;
    env.system = &systeme;
    env.programFolder = programme.path();
    // Switched on before the application is built and off only after run() returns.
    Dialogs::setTestMode(true);

    TabulonApp::Options options;
    options.nomGarde = QStringLiteral("_TabulonAccessibilite");
    options.dossierGarde = garde.path();
    TabulonApp app(env, options);

    QStringList fautes;
    QStringList vues;
    // Records the window's object name, which is checked at the end against the list of windows
    // that must have been opened, and adds its faults.
    const auto examine = [&](QWidget *fenetre) {
        vues << fenetre->objectName();
        fautes += Accessibility::fautes(fenetre);
    };

    // The identification, as a new pupil first sees it; then he registers.
    app.setPremiereFenetre([&](QWidget *fenetre) {
        // The zero-delay timer runs the check once the first window is shown and the event loop
        // turns; fenetre is captured by value because the outer callback's parameter is gone by
        // then.
        QTimer::singleShot(0, fenetre, [&, fenetre] {
            examine(fenetre);
            auto *nom = fenetre->findChild<QLineEdit *>(QStringLiteral("Edit_nom"));
            auto *prenom = fenetre->findChild<QLineEdit *>(QStringLiteral("Edit_prenom"));
            // Without the form the pupil cannot register; the window is closed rather than left
            // open with nothing to drive it.
            if (!nom || !prenom) {
                ADD_FAILURE() << "pas de formulaire d'inscription";
                fenetre->close();
                return;
            }
            QTest::keyClicks(nom, QStringLiteral("dupont"));
            QTest::keyClicks(prenom, QStringLiteral("jean"));
            // Return in the first-name field submits the registration, after which the main window
            // is expected.
            QTest::keyClick(prenom, Qt::Key_Return);
        });
    });

    bool parcouru = false;
    QElapsedTimer depuis;
    depuis.start();
    // Polls every 10 ms. The main window counts as ready only when it is visible with no modal box
    // open. After 20 s without that, the test reports a failure but still closes whatever is open.
    QTimer veille;
    veille.setInterval(10);
    QObject::connect(&veille, &QTimer::timeout, [&] {
        Tgeneral *general = app.general();
        const bool pret = general && general->isVisible() && !QApplication::activeModalWidget();
        if (!pret && depuis.elapsed() < 20000)
            return;
        veille.stop();
        if (pret) {
            // A pupil with a few days of tests: the graph's bars are drawn.
            app.state().eleve.graphique = {entree(QDate(2026, 12, 8), 45), entree(QDate(2026, 12, 9), 85),
                                           entree(QDate(2026, 12, 10), 100)};
            // Redraws the bars from the graph entries just set; the short wait lets layout and
            // painting happen before the bars are read.
            general->affiche_graphique();
            QTest::qWait(20);
            QStringList barres;
            for (GraphBar *barre : general->findChildren<GraphBar *>())
                barres << Accessibility::description(barre);
            // findChildren gives no defined order, so the descriptions are sorted; alphabetically
            // Jeudi comes before Mardi and Mercredi, which is why the expected string is not in
            // date order.
            barres.sort();
            EXPECT_EQ(barres.join(QLatin1Char('|')).toStdString(),
                      std::string("Jeudi 10/12/2026 : 100 %, parfait|Mardi 08/12/2026 : 45 %, très faible|"
                                  "Mercredi 09/12/2026 : 85 %, bien"));
            examine(general);
            // The program builds its windows when first needed: all of them now.
            general->construitFenetres();
            const QList<QWidget *> fenetres = QApplication::topLevelWidgets();
            for (QWidget *fenetre : fenetres) {
                if (fenetre == general || !fenetreDuProgramme(fenetre))
                    continue;
                // A window that was already on screen stays shown; any other is shown only long
                // enough to be examined, then hidden again.
                const bool dejaVue = fenetre->isVisible();
                fenetre->show();
                QTest::qWait(20);
                examine(fenetre);
                if (!dejaVue)
                    fenetre->hide();
            }
            parcouru = true;
        } else {
            ADD_FAILURE() << "la fenêtre principale n'est jamais venue";
        }
        // Every visible dialog is rejected and the main window closed without its question, which
        // ends run() whether or not the walk succeeded.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        if (general) {
            general->setFermetureSansQuestion(true);
            general->close();
        }
    });
    veille.start();
    // A window that opens a box of its own when shown must not hang the walk.
    QTimer surveillance;
    surveillance.setInterval(1000);
    // Checked once a second: after 60 s, a modal dialog still active is reported and rejected, so
    // a box opened by a shown window cannot keep run() from returning.
    QObject::connect(&surveillance, &QTimer::timeout, [&] {
        if (depuis.elapsed() < 60000)
            return;
        if (auto *modale = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "fenêtre modale restée ouverte: " << modale->objectName().toStdString();
            modale->reject();
        }
    });
    surveillance.start();
    // Blocks until the program ends; both timers fire inside its event loop.
    app.run();
    Dialogs::setTestMode(false);

    ASSERT_TRUE(parcouru);
    for (const char *attendue : {"Tident", "Tgeneral", "Ttest", "Tboite_message", "TTexte", "TAboutBox"})
        EXPECT_TRUE(vues.contains(QString::fromLatin1(attendue))) << attendue << " pas ouverte";
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

// Centred in 47 characters, as the second-chance box lays out its lines.
QString centre(const QString &ligne)
{
    // Integer halving drops an odd remainder. "PRÊT?" has 5 characters, giving 21 spaces each side
    // and 47 in all; "Je te pose à nouveau les 2 questions." has 36, giving 5 each side and only
    // 46.
    const QString marge((47 - ligne.size()) / 2, QLatin1Char(' '));
    return marge + ligne + marge;
}

// The pupil's test heard through the accessibility interface: each
// question, the second-chance box and every line of the verdict, with the
// exact texts shown.
TEST(Accessibility, TheTestIsHeardWordForWord)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    Dialogs::setTestMode(true);
    SessionState s;
    s.temps_acceptable = 6;
    s.temps_maximum = 15;
    s.chrono_test_visible = true;
    // Eight tables, 2 to 9, which is the range each parsed question is checked against below.
    s.objectifs = QStringLiteral("table_2,table_3,table_4,table_5,table_6,table_7,table_8,table_9");
    s.produits_etudies = Catalogue::liste_produits_tables(s.objectifs);
    s.dossier_stats_local = dossier.path();
    s.eleve.nom = QStringLiteral("Martin");
    s.eleve.prenom = QStringLiteral("Léa");
    ManualClock horloge;
    SeededRandom hasard{12};
    Environment env;
    env.clock = &horloge;
    env.random = &hasard;

    Ttest test(s, env);
    // The display timer is made to fire after 1 ms so each question appears almost at once; the
    // spy counts recorded answers.
    test.findChild<QTimer *>(QStringLiteral("affiche"))->setInterval(1);
    QSignalSpy reponses(&test, &Ttest::reponseEnregistree);
    test.show();
    auto *question = test.findChild<QLabel *>(QStringLiteral("Label_quest"));
    auto *champ = test.findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
    ASSERT_TRUE(question && champ);

    // 7×2 and 7×3 wrong, twice; everything else right and fast.
    const auto repond = [&] {
        const QString entendu = Accessibility::nom(question);
        EXPECT_EQ(entendu, question->text());
        // A label's changes are not spoken: the question is told again by
        // the answer field, which keeps the focus.
        EXPECT_EQ(Accessibility::description(champ), entendu.trimmed());
        // Drops the last character of the trimmed question, then splits at the multiplication
        // sign: "7×3" followed by one character gives a = 7 and b = 3.
        const QString produit = entendu.trimmed().chopped(1);
        const qsizetype signe = produit.indexOf(QChar(0xD7));
        const int a = produit.left(signe).toInt();
        const int b = produit.mid(signe + 1).toInt();
        EXPECT_TRUE(a >= 2 && a <= 9 && b >= 2 && b <= 9) << entendu.toStdString();
        const bool faux = a == 7 && (b == 2 || b == 3);
        const qsizetype avant = reponses.count();
        // The clock moves 1.2 s before the answer is typed. A wrong answer is the product plus
        // one, so 7×2 gets 15. The lambda waits until the spy has counted one more answer.
        horloge.advanceMs(1200);
        QTest::keyClicks(champ, QString::number(faux ? a * b + 1 : a * b));
        ASSERT_TRUE(attend([&] { return reponses.count() > avant; }));
    };
    for (int n = 0; n < 64; ++n) {
        repond();
        // An ASSERT inside the lambda returns only from the lambda, so the loop checks for a fatal
        // failure after each question and stops there.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "question " << n + 1;
    }

    Tboite_message *boite = test.boiteMessage();
    ASSERT_TRUE(attend([&] { return boite->isVisible(); }));
    auto *commentaire = boite->findChild<QLabel *>(QStringLiteral("Commentaire"));
    auto *oui = boite->findChild<QPushButton *>(QStringLiteral("Button_OK"));
    ASSERT_TRUE(commentaire && oui);
    EXPECT_EQ(Accessibility::nom(commentaire),
              centre(QStringLiteral("Tu as fait 2 erreurs.")) + QLatin1Char('\n')
                  + centre(QStringLiteral("Je te pose à nouveau les 2 questions.")) + QLatin1Char('\n')
                  + QString(47, QLatin1Char(' ')) + QLatin1Char('\n') + centre(QStringLiteral("PRÊT?")));
    EXPECT_EQ(Accessibility::nom(oui), QStringLiteral("OUI"));
    EXPECT_EQ(Accessibility::description(oui),
              QStringLiteral("Tu as fait 2 erreurs. Je te pose à nouveau les 2 questions. PRÊT?"));
    QTest::mouseClick(oui, Qt::LeftButton);
    // The two questions asked again are answered wrong once more, as 7×2 and 7×3 match the same
    // rule.
    for (int n = 0; n < 2; ++n)
        repond();

    ASSERT_TRUE(attend([&] { return test.moteur().termine(); }));
    const struct
    {
        const char *controle;
        const char *entendu;
    } verdict[] = {
        {"Label_tu_sais", "Tu sais tes tables à"},
        {"label_pourcent", "96%"},
        {"Label_apprec", "très bien"},
        {"Label2", "Tu sais "},
        {"Label3", "MAL"},
        {"Label4", "la table de "},
        {"Label5", "7"},
        {"Label6", "Tu sais "},
        {"Label7", "BIEN"},
        {"Label8", "les tables de "},
        {"Label9", "2, 3, 4, 5, 6, 8 et 9."},
        {"Label10", "Conseil: commence par réviser la table de 7."},
        {"Label12", "Pour suivre ce conseil, clique sur \"étape suivante\""},
    };
    // Each verdict label must be visible and be heard exactly as listed, trailing spaces included.
    for (const auto &v : verdict) {
        SCOPED_TRACE(v.controle);
        auto *label = test.findChild<QLabel *>(QString::fromLatin1(v.controle));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(Accessibility::nom(label).toStdString(), std::string(v.entendu));
    }
    // The drawings of the verdict say what they show.
    EXPECT_EQ(Accessibility::description(test.findChild<QLabel *>(QStringLiteral("Image2"))).toStdString(),
              std::string("96 %, réponses fausses ou absentes : 7×2, 7×3"));
    EXPECT_EQ(Accessibility::description(test.findChild<QLabel *>(QStringLiteral("Image1"))).toStdString(),
              std::string("96 %, très bien"));
    // The whole verdict is told by the button that takes the focus.
    EXPECT_EQ(Accessibility::description(test.findChild<QPushButton *>(QStringLiteral("BitBtn2"))).toStdString(),
              std::string("Tu sais tes tables à 96% très bien. Tu sais MAL la table de 7. Tu sais BIEN les tables "
                          "de 2, 3, 4, 5, 6, 8 et 9. Conseil: commence par réviser la table de 7. Pour suivre ce "
                          "conseil, clique sur \"étape suivante\"."));
    // The whole finished test window is checked once more for accessibility faults.
    const QStringList fautes = Accessibility::fautes(&test);
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
    test.hide();
    Dialogs::setTestMode(false);
}

// A reader asking an answer field for the word, the sentence or the line at
// the end of its text gets it at once (Qt's own line edit never answers the
// first two, and the window's thread spins).
TEST(Accessibility, AnAnswerFieldAnswersEveryBoundaryAtTheEndOfItsText)
{
    SessionState s;
    // A single product and one typed digit leave the answer field holding exactly one character,
    // so position 1 is the end of its text.
    s.produits_etudies = {QStringLiteral("0706")};
    ManualClock horloge;
    SeededRandom hasard{3};
    Environment env;
    env.clock = &horloge;
    env.random = &hasard;
    Ttest test(s, env);
    test.show();
    auto *champ = test.findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
    ASSERT_NE(champ, nullptr);
    QTest::keyClicks(champ, QStringLiteral("4"));
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(champ);
    ASSERT_TRUE(interface && interface->textInterface());
    QAccessibleTextInterface *texte = interface->textInterface();

    // A hang is turned into a failure instead of a test that never ends.
    std::promise<void> fini;
    // The future is moved into the thread. If it is not released within 20 s, the process is
    // aborted, because a spinning window thread cannot be stopped from inside the test.
    std::thread garde([attente = fini.get_future()] {
        if (attente.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            fprintf(stderr, "the answer field's text interface did not answer\n");
            std::abort();
        }
    });
    // At the end of "4", every boundary but the character one returns the whole text over 0–1. A
    // character query at the end, or a word query past it, returns empty with -1 for both ends.
    // The outputs start at 7 so an untouched value is caught.
    const struct
    {
        QAccessible::TextBoundaryType limite;
        int position;
        const char *attendu;
        int debut;
        int fin;
    } cas[] = {
        {QAccessible::WordBoundary, 1, "4", 0, 1},     {QAccessible::SentenceBoundary, 1, "4", 0, 1},
        {QAccessible::LineBoundary, 1, "4", 0, 1},     {QAccessible::ParagraphBoundary, 1, "4", 0, 1},
        {QAccessible::NoBoundary, 1, "4", 0, 1},       {QAccessible::WordBoundary, 0, "4", 0, 1},
        {QAccessible::CharBoundary, 0, "4", 0, 1},     {QAccessible::CharBoundary, 1, "", -1, -1},
        {QAccessible::WordBoundary, 2, "", -1, -1},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << "limite " << int(c.limite) << " position " << c.position);
        int debut = 7;
        int fin = 7;
        EXPECT_EQ(texte->textAtOffset(c.position, c.limite, &debut, &fin).toStdString(), std::string(c.attendu));
        EXPECT_EQ(debut, c.debut);
        EXPECT_EQ(fin, c.fin);
    }
    // Releases the watchdog before joining it; without this, join would wait out the 20 s and the
    // thread would abort the run.
    fini.set_value();
    garde.join();
    EXPECT_EQ(texte->characterCount(), 1);
    EXPECT_EQ(Accessibility::nom(champ), QStringLiteral("Ta réponse"));
    test.hide();
}

int main(int argc, char **argv)
{
    // The application object must exist before any widget, and so before any test runs.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
