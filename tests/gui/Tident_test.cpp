/*
 * Drives the pupil identification window as a pupil would, by mouse and keyboard, and checks the
 * texts it shows, the size and place of its lists, and the pupil it writes into the shared session
 * state. The fixture builds a school tree in a temporary folder: a school, the year 2007-2008, and
 * two levels holding three classes. It also puts Dialogs in test mode, so questions take the
 * answer queued with setNextAnswer and are listed in history. Each test makes its pupils with
 * eleve, then builds Tident, opens it with ouvre and reaches its widgets by object name. One test
 * checks the application-wide Return key handler on plain widgets.
 */
#include "app/Tident.h"
#include "core/Paths.h"
#include "core/PupilFolders.h"
#include "core/PupilKey.h"
#include "core/SessionState.h"
#include "core/ShellLink.h"
#include "core/TextFile.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/ReturnKey.h"
#include "support/Accessibility.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Gives gtest a printer for QString so a failed comparison shows both values as quoted text; it
// sits in Qt's namespace so argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class TidentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test mode and an empty history are set again for each test, since the history is shared
        // and RegistrationTyping expects it to be empty.
        Dialogs::setTestMode(true);
        Dialogs::clearHistory();
        env.programFolder = Paths::withTrailingSlash(tmp.filePath(u"prog"_qs));
        // School mode with the layout Eleves/Ecole/2007-2008; the window reads the classes from
        // niveaux, and each level becomes one list.
        state.mode_ecole = true;
        state.dossier_eleves = tmp.filePath(u"Eleves"_qs);
        state.nom_etablissement = u"Ecole"_qs;
        state.dossier_etablissement = state.dossier_eleves + u"/Ecole"_qs;
        state.annee_scolaire = u"2007-2008"_qs;
        state.dossier_annee = state.dossier_etablissement + u"/2007-2008"_qs;
        // Each level becomes one list: sixième fills ListBox1 with 61 and 62, cinquième fills
        // ListBox2 with 51, and ListBox3 stays unused.
        state.niveaux = {{u"sixième"_qs, {u"61"_qs, u"62"_qs}}, {u"cinquième"_qs, {u"51"_qs}}};
        ecole = state.dossier_etablissement;
    }

    void TearDown() override { Dialogs::setTestMode(false); }

    // Writes the pupil's one-line history file in the school folder, named after the key
    // (ecole/Dupont Martin_Zoé.txt), and a shell link to it in the year's class folder. ASSERT
    // here ends only this helper; the failure is still recorded for the test.
    void eleve(const QString &cle, const QString &classe, const QString &annee = u"2007-2008"_qs)
    {
        ASSERT_TRUE(TextFile::saveLines(PupilFolders::historyFile(ecole, cle),
                                        {u"Séance du Mardi 14/11/2006 de 10:00:00 à 10:10:00 sur le poste \"PC1\""_qs}));
        ASSERT_TRUE(ShellLink::write(PupilFolders::linkFile(Paths::join(ecole, annee, classe), cle),
                                     PupilFolders::historyFile(ecole, cle)));
    }

    // Finds a child widget by its object name and reports a miss with that name; it then returns
    // null.
    template<typename T>
    T *w(Tident &f, const char *nom)
    {
        T *widget = f.findChild<T *>(QString::fromLatin1(nom));
        EXPECT_NE(widget, nullptr) << nom;
        return widget;
    }

    // Returns the item texts in row order, so comparisons also check the sorting.
    QStringList items(QListWidget *l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t.append(l->item(i)->text());
        return t;
    }

    // Needs exactly one item with that exact text, then clicks its centre in viewport coordinates,
    // where the list takes its mouse events.
    void clique(QListWidget *l, const QString &texte)
    {
        const auto trouves = l->findItems(texte, Qt::MatchExactly);
        ASSERT_EQ(trouves.size(), 1) << texte.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(trouves.first()).center());
    }

    // Shows the window as the main window would, without blocking.
    void ouvre(Tident &f)
    {
        f.show();
        f.activateWindow();
        // Waiting for activation makes the later focus checks and key clicks reach the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    QTemporaryDir tmp;
    Environment env;
    // Tident fills state.eleve with the chosen pupil, and the tests read the result from here
    // after the window closes.
    SessionState state;
    QString ecole;
};

} // namespace

TEST_F(TidentTest, ClassClickThenNameClick)
{
    eleve(u"Martin_Léa"_qs, u"61"_qs);
    eleve(u"Dupont Martin_Zoé"_qs, u"61"_qs);
    Tident f(state, env);
    ouvre(f);
    EXPECT_EQ(f.windowTitle(), u"Identification"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_classe")->text(), u"Clique sur ta classe:"_qs);
    auto *l1 = w<QListWidget>(f, "ListBox1");
    auto *l2 = w<QListWidget>(f, "ListBox2");
    auto *autre = w<QListWidget>(f, "ListBox_autre");
    // Level lists hold class names; the extra list offers only aucune.
    EXPECT_EQ(items(l1), (QStringList{u"61"_qs, u"62"_qs}));
    EXPECT_EQ(items(l2), QStringList{u"51"_qs});
    EXPECT_EQ(items(autre), QStringList{u"aucune"_qs});
    const auto *l3 = f.findChild<QListWidget *>(u"ListBox3"_qs);
    // With two levels there is no third list, or it is hidden.
    EXPECT_TRUE(!l3 || !l3->isVisible());
    // 14 x longest + 16 wide, 28 x rows + 4 high (rows a child hits at a
    // laptop's scale), 10 apart, "aucune" 30 apart. In design pixels: the
    // window shows them at its scale.
    EXPECT_EQ(enDessin(l1), QRect(0, 0, 44, 60));
    // With the scale from the existing comment, the second list starts at 44 + 10 = 54. It holds
    // one row, so it is 28 + 4 = 32 high.
    EXPECT_EQ(enDessin(l2), QRect(54, 0, 44, 32));
    EXPECT_EQ(enDessin(autre).left(), enDessin(l2).right() + 1 + 30);
    EXPECT_FALSE(w<QLabel>(f, "PanelClasse")->isVisible());

    clique(l1, u"61"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_classe")->text(), u"Clique sur ton nom:"_qs);
    EXPECT_EQ(w<QLabel>(f, "PanelClasse")->text(), u" Classe: 61 "_qs);
    EXPECT_TRUE(w<QPushButton>(f, "ButtonChangerClasse")->isVisible());
    EXPECT_EQ(w<QPushButton>(f, "ButtonChangerClasse")->text(), u"Changer  classe"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_inscription")->text(), u"Pas dans la liste? Clique ici:"_qs);
    EXPECT_TRUE(w<QPushButton>(f, "button_inscription")->isVisible());
    EXPECT_FALSE(autre->isVisible());
    // The names are sorted, and the underscore of each key is shown as a space.
    EXPECT_EQ(items(l1), (QStringList{u"Dupont Martin Zoé"_qs, u"Martin Léa"_qs}));
    // The name list widens to 15 per character of the longest name, plus 12: Dupont Martin Zoé has
    // 17 characters, giving 267.
    EXPECT_EQ(enDessin(l1).width(), 15 * 17 + 12);

    // The class folder goes away before the name is clicked: the history
    // file lies in the school folder, so the pupil is still found.
    ASSERT_TRUE(QDir(state.dossier_annee + u"/61"_qs).removeRecursively());
    clique(l1, u"Dupont Martin Zoé"_qs);
    EXPECT_FALSE(f.isVisible());
    // One click on a name accepts the window. The level is found from the class through niveaux.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Dupont Martin_Zoé"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Dupont Martin_Zoé.txt"_qs);
    EXPECT_EQ(state.eleve.classe, u"61"_qs);
    EXPECT_EQ(state.eleve.niveau, u"sixième"_qs);
}

TEST_F(TidentTest, KeyboardOnlyAndSingleName)
{
    eleve(u"Martin_Léa"_qs, u"62"_qs);
    Tident f(state, env);
    ouvre(f);
    auto *l1 = w<QListWidget>(f, "ListBox1");
    ASSERT_TRUE(l1->hasFocus());
    // Two Downs end on 62, the second row, and Return picks the class just as a click would.
    QTest::keyClick(l1, Qt::Key_Down);
    QTest::keyClick(l1, Qt::Key_Down);
    QTest::keyClick(l1, Qt::Key_Return);
    EXPECT_EQ(w<QLabel>(f, "PanelClasse")->text(), u" Classe: 62 "_qs);
    EXPECT_FALSE(w<QLabel>(f, "label_classe")->isVisible());
    // With a single pupil in the class, the window asks to confirm the name with Oui and Non
    // instead of showing a list.
    EXPECT_EQ(w<QLabel>(f, "label_inscription")->text(), u"Est-ce ton nom?"_qs);
    auto *oui = w<QPushButton>(f, "Button_oui");
    EXPECT_TRUE(oui->isVisible());
    EXPECT_TRUE(w<QPushButton>(f, "Button_non")->isVisible());
    EXPECT_FALSE(w<QPushButton>(f, "button_inscription")->isVisible());
    // Heard as shown, after the texts changed.
    EXPECT_EQ(Accessibility::nom(w<QLabel>(f, "label_inscription")), u"Est-ce ton nom?"_qs);
    EXPECT_EQ(Accessibility::nom(w<QLabel>(f, "PanelClasse")), u" Classe: 62 "_qs);
    // fautes lists the window's accessibility faults; they are joined so that each one shows in
    // the failure message.
    EXPECT_TRUE(Accessibility::fautes(&f).isEmpty()) << Accessibility::fautes(&f).join(u'\n').toStdString();
    ASSERT_TRUE(oui->hasFocus());
    QTest::keyClick(oui, Qt::Key_Space);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Martin_Léa"_qs);
}

TEST_F(TidentTest, RegistrationTyping)
{
    Tident f(state, env);
    ouvre(f);
    // 62 has no pupils, so the window goes straight to the registration form.
    clique(w<QListWidget>(f, "ListBox1"), u"62"_qs);   // empty class: straight to registration
    auto *nom = w<QLineEdit>(f, "Edit_nom");
    auto *prenom = w<QLineEdit>(f, "Edit_prenom");
    auto *ok = w<QPushButton>(f, "Button_id");
    ASSERT_TRUE(nom->isVisible());
    ASSERT_TRUE(nom->hasFocus());
    EXPECT_EQ(w<QLabel>(f, "Label_nom")->text(), u"Nom de famille:"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_prenom")->text(), u"Prénom:"_qs);
    EXPECT_FALSE(ok->isEnabled());

    QTest::keyClicks(nom, u"  o'neil2"_qs);
    // Typing drops the leading spaces, the apostrophe and the digit, and makes the first letter a
    // capital.
    EXPECT_EQ(nom->text(), u"Oneil"_qs);
    nom->clear();
    nom->insert(u"12_dup😀ont"_qs);                       // pasted
    EXPECT_EQ(nom->text(), u"Dupont"_qs);
    // Pasted text is filtered the same way, and the cursor ends after the six kept letters.
    EXPECT_EQ(nom->cursorPosition(), 6);
    QTest::keyClick(nom, Qt::Key_Return);
    ASSERT_TRUE(prenom->hasFocus());
    QTest::keyClicks(prenom, u"j"_qs);
    // After the j, one more Return must leave the window open, since OK stays disabled with a
    // one-letter first name.
    EXPECT_FALSE(ok->isEnabled()) << "one letter is not a first name";
    QTest::keyClick(prenom, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClicks(prenom, u"ean--pierre"_qs);
    // Typing after the j collapses the doubled hyphen and gives each part a capital.
    EXPECT_EQ(prenom->text(), u"Jean-Pierre"_qs);
    EXPECT_TRUE(ok->isEnabled());
    // Up and Tab move between the two fields; Return in the first-name field accepts once OK is
    // enabled.
    QTest::keyClick(prenom, Qt::Key_Up);
    EXPECT_TRUE(nom->hasFocus());
    QTest::keyClick(nom, Qt::Key_Tab);
    EXPECT_TRUE(prenom->hasFocus());
    QTest::keyClick(prenom, Qt::Key_Return);

    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Dupont_Jean-Pierre"_qs);
    EXPECT_EQ(state.eleve.nom, u"Dupont"_qs);
    EXPECT_EQ(state.eleve.prenom, u"Jean-Pierre"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Dupont_Jean-Pierre.txt"_qs);
    // A new pupil with no earlier match causes no question, and no history file is created here.
    EXPECT_TRUE(Dialogs::history().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(state.eleve.fichier_eleve)) << "the identification writes nothing";
}

// Keyboard only: Tab reaches OK once it can be pressed (before, it goes back
// to the family name), and Return presses the focused button.
TEST_F(TidentTest, TabReachesOkAndReturnPressesIt)
{
    installeToucheEntree(*qApp);
    Tident f(state, env);
    ouvre(f);
    clique(w<QListWidget>(f, "ListBox1"), u"62"_qs);
    auto *nom = w<QLineEdit>(f, "Edit_nom");
    auto *prenom = w<QLineEdit>(f, "Edit_prenom");
    auto *ok = w<QPushButton>(f, "Button_id");
    QTest::keyClicks(nom, u"Dupont"_qs);
    QTest::keyClick(nom, Qt::Key_Tab);
    ASSERT_TRUE(prenom->hasFocus());
    QTest::keyClick(prenom, Qt::Key_Tab);
    // A disabled button is skipped by Tab, so focus wraps back to the family name.
    EXPECT_TRUE(nom->hasFocus()) << "OK cannot be pressed yet";
    QTest::keyClick(nom, Qt::Key_Tab);
    QTest::keyClicks(prenom, u"Jean"_qs);
    QTest::keyClick(prenom, Qt::Key_Tab);
    ASSERT_TRUE(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Dupont_Jean"_qs);
}

// Return and the keypad's Enter press the focused button in any window, as
// Space does: a push button, the main window's tool buttons; not a disabled
// one, not with Ctrl held, and not a check box (Return in a box is its
// default button's).
TEST(ReturnKey, PressesTheFocusedButtonInAnyWindow)
{
    installeToucheEntree(*qApp);
    QWidget fenetre;
    auto *premier = new QPushButton(u"Premier"_qs, &fenetre);
    auto *outil = new QToolButton(&fenetre);
    outil->setText(u"Perfectionnement"_qs);
    outil->setFocusPolicy(Qt::StrongFocus);
    auto *caseACocher = new QCheckBox(u"Son"_qs, &fenetre);
    auto *second = new QPushButton(u"Second"_qs, &fenetre);
    outil->move(0, 80);
    caseACocher->move(0, 120);
    second->move(0, 40);
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    // Each case gives a key, its modifiers, whether the button is enabled and how many presses are
    // expected; the check box always expects none.
    const struct
    {
        const char *nom;
        int touche;
        Qt::KeyboardModifiers modificateurs;
        bool actif;
        int attendus;
    } cas[] = {
        {"Entrée", Qt::Key_Return, Qt::NoModifier, true, 1},
        {"Entrée du pavé", Qt::Key_Enter, Qt::KeypadModifier, true, 1},
        {"bouton grisé", Qt::Key_Return, Qt::NoModifier, false, 0},
        {"Ctrl+Entrée", Qt::Key_Return, Qt::ControlModifier, true, 0},
        {"autre touche", Qt::Key_A, Qt::NoModifier, true, 0},
    };
    // The same cases run on a push button, a tool button given strong focus and a check box.
    for (QAbstractButton *bouton : std::initializer_list<QAbstractButton *>{second, outil, caseACocher}) {
        const bool cochable = bouton == caseACocher;
        for (const auto &c : cas) {
            SCOPED_TRACE(bouton->text().toStdString() + " " + c.nom);
            int premiers = 0;
            int pressions = 0;
            // premier must never fire: Return must press the focused button only, not the first or
            // default one.
            const auto a = QObject::connect(premier, &QPushButton::clicked, [&] { ++premiers; });
            const auto b = QObject::connect(bouton, &QAbstractButton::clicked, [&] { ++pressions; });
            bouton->setEnabled(true);
            // The button is enabled before setFocus because a disabled widget cannot take focus;
            // it is then disabled for the grey case.
            bouton->setFocus();
            bouton->setEnabled(c.actif);
            // A disabled button gets no key events, so the key goes to the window instead.
            QTest::keyClick(c.actif ? static_cast<QWidget *>(bouton) : &fenetre, Qt::Key(c.touche), c.modificateurs);
            EXPECT_EQ(pressions, cochable ? 0 : c.attendus);
            EXPECT_EQ(premiers, 0);
            // The lambdas capture this loop's counters by reference, so they are disconnected
            // before the counters go out of scope.
            QObject::disconnect(a);
            QObject::disconnect(b);
        }
    }
}

TEST_F(TidentTest, TheRegistrationFormLeadsBackToTheListByButtonOrEscape)
{
    eleve(u"Martin_Léa"_qs, u"61"_qs);
    eleve(u"Durand_Paul"_qs, u"61"_qs);
    Tident f(state, env);
    ouvre(f);
    clique(w<QListWidget>(f, "ListBox1"), u"61"_qs);
    auto *retour = w<QPushButton>(f, "Button_retour");
    auto *nom = w<QLineEdit>(f, "Edit_nom");
    // Runs once with the button and once with Escape. The form must drop the typed text and show
    // the class's names again each time.
    for (const bool parEchap : {false, true}) {
        SCOPED_TRACE(parEchap ? "Echap" : "bouton");
        QTest::mouseClick(w<QPushButton>(f, "button_inscription"), Qt::LeftButton);
        ASSERT_TRUE(nom->isVisible());
        EXPECT_TRUE(retour->isVisible());
        EXPECT_EQ(retour->text(), u"Retour à la liste"_qs);
        QTest::keyClicks(nom, u"Erreur"_qs);
        if (parEchap)
            QTest::keyClick(nom, Qt::Key_Escape);
        else
            QTest::mouseClick(retour, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(nom->isVisible());
        EXPECT_FALSE(retour->isVisible());
        EXPECT_EQ(w<QLabel>(f, "label_classe")->text(), u"Clique sur ton nom:"_qs);
        EXPECT_EQ(items(w<QListWidget>(f, "ListBox1")), (QStringList{u"Durand Paul"_qs, u"Martin Léa"_qs}));
    }
    // An empty class has no list to go back to: the form is the only way on.
    QTest::mouseClick(w<QPushButton>(f, "ButtonChangerClasse"), Qt::LeftButton);
    clique(w<QListWidget>(f, "ListBox1"), u"62"_qs);
    ASSERT_TRUE(nom->isVisible());
    EXPECT_FALSE(retour->isVisible());
    QTest::keyClick(nom, Qt::Key_Escape);
    EXPECT_TRUE(nom->isVisible());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(TidentTest, FormerPupilYes)
{
    // The earlier pupil is in last year's 61, while the new registration is in 62.
    eleve(u"Dupont_Jean"_qs, u"61"_qs, u"2006-2007"_qs);
    Tident f(state, env);
    ouvre(f);
    clique(w<QListWidget>(f, "ListBox1"), u"62"_qs);
    // The typed family name dupon is not the earlier Dupont, yet the question is still asked.
    QTest::keyClicks(w<QLineEdit>(f, "Edit_nom"), u"dupon"_qs);
    QTest::keyClicks(w<QLineEdit>(f, "Edit_prenom"), u"jean"_qs);
    Dialogs::setNextAnswer(true);
    QTest::mouseClick(w<QPushButton>(f, "Button_id"), Qt::LeftButton);
    ASSERT_EQ(Dialogs::history().size(), 1);
    EXPECT_EQ(Dialogs::history()[0].kind, u"question"_qs);
    EXPECT_EQ(Dialogs::history()[0].title, u"Ancien élève?"_qs);
    EXPECT_EQ(Dialogs::history()[0].text, u"Etais-tu en 61 l'année dernière?"_qs);
    // Yes takes the earlier key and history file, but keeps the class just chosen.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Dupont_Jean"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Dupont_Jean.txt"_qs);
    EXPECT_EQ(state.eleve.classe, u"62"_qs);
}

TEST_F(TidentTest, CodeEntryWrongThenRight)
{
    state.identification_par_code = true;
    eleve(u"Martin_Léa"_qs, u"61"_qs);
    eleve(u"Dupont_Jean"_qs, u"61"_qs);
    Tident f(state, env);
    ouvre(f);
    clique(w<QListWidget>(f, "ListBox1"), u"61"_qs);
    auto *code = w<QLineEdit>(f, "Edit_code");
    ASSERT_TRUE(code->isVisible());
    ASSERT_TRUE(code->hasFocus());
    // In code mode the name list is replaced by a code field.
    EXPECT_FALSE(w<QListWidget>(f, "ListBox1")->isVisible());
    EXPECT_EQ(w<QLabel>(f, "label_tape_code")->text(), u"Tape ton code:"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_inscription")->text(), u"Si tu ne sais pas ton code, clique ici:"_qs);

    QTest::keyClicks(code, u"Z9Z9Z"_qs);
    // The field lowers and filters what is typed: five keys leave zz9z. No pupil has that code, so
    // the field is locked and focus goes to the return button.
    EXPECT_EQ(code->text(), u"zz9z"_qs);
    auto *inconnu = w<QLabel>(f, "label_code_inconnu");
    auto *retour = w<QPushButton>(f, "Button_code_inconnu");
    EXPECT_TRUE(inconnu->isVisible());
    EXPECT_EQ(inconnu->text(), u"code inconnu"_qs);
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(w<QPushButton>(f, "button_inscription")->isVisible());
    ASSERT_TRUE(retour->hasFocus());
    QTest::keyClick(retour, Qt::Key_Space);

    // Space on the return button unlocks the field, empties it and gives it focus again.
    ASSERT_TRUE(code->isEnabled());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(code->hasFocus());
    EXPECT_FALSE(inconnu->isVisible());
    // The right code, typed in capitals, accepts the window at once, without Return.
    QTest::keyClicks(code, PupilKey::pupilCode(u"Martin_Léa"_qs).toUpper());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Martin_Léa"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, ecole + u"/Martin_Léa.txt"_qs);
}

TEST_F(TidentTest, RegistrationShowsTheCode)
{
    state.identification_par_code = true;
    eleve(u"Dupont_Jean"_qs, u"61"_qs);
    Tident f(state, env);
    ouvre(f);
    clique(w<QListWidget>(f, "ListBox1"), u"61"_qs);
    QTest::mouseClick(w<QPushButton>(f, "button_inscription"), Qt::LeftButton);
    QTest::keyClicks(w<QLineEdit>(f, "Edit_nom"), u"dupont"_qs);
    QTest::keyClicks(w<QLineEdit>(f, "Edit_prenom"), u"jane"_qs);
    // No to the former-pupil question makes this a new pupil, who is then shown a code instead of
    // the window closing.
    Dialogs::setNextAnswer(false);      // not the former Dupont Jean
    QTest::keyClick(w<QLineEdit>(f, "Edit_prenom"), Qt::Key_Return);
    ASSERT_TRUE(f.isVisible());
    auto *panel = w<QLabel>(f, "Panel_code");
    ASSERT_TRUE(panel->isVisible());
    // Jean already has Jane's plain code: she is given the next one.
    EXPECT_EQ(panel->text(), PupilKey::pupilCode(u"Dupont_Jane "_qs));
    EXPECT_EQ(w<QLabel>(f, "label_code")->text(), u"Ton code est:"_qs);
    EXPECT_EQ(w<QLabel>(f, "label_cahier")->text(), u"Note-le sur ton cahier"_qs);
    EXPECT_FALSE(w<QPushButton>(f, "Button_id")->isVisible());
    EXPECT_EQ(Accessibility::nom(panel), panel->text());
    EXPECT_TRUE(Accessibility::fautes(&f).isEmpty()) << Accessibility::fautes(&f).join(u'\n').toStdString();
    auto *ok = w<QPushButton>(f, "Button_code");
    ASSERT_TRUE(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The code shown is the one stored for the pupil.
    EXPECT_EQ(state.eleve.code_eleve, panel->text());
}

TEST_F(TidentTest, LargeSchoolsLoseNobody)
{
    // Ten levels of one class each, so the window needs a tenth class list.
    state.niveaux.clear();
    for (int n = 1; n <= 10; ++n)
        state.niveaux.append({QStringLiteral("niveau%1").arg(n), {QStringLiteral("C%1").arg(n)}});
    // 130 pupils in class C10: nine columns, the last with 10 names.
    for (int i = 0; i < 130; ++i)
        eleve(QStringLiteral("Eleve_N%1").arg(QChar(u'a' + i / 26)) + QChar(u'a' + i % 26), u"C10"_qs);
    Tident f(state, env);
    ouvre(f);
    auto *l10 = f.findChild<QListWidget *>(u"ListBox10"_qs);
    ASSERT_NE(l10, nullptr);
    EXPECT_TRUE(l10->isVisible());
    EXPECT_EQ(items(l10), QStringList{u"C10"_qs});
    l10->setFocus();
    // C10 is the only entry, so one Down makes it current.
    QTest::keyClick(l10, Qt::Key_Down);
    QTest::keyClick(l10, Qt::Key_Return);

    int total = 0;
    for (int n = 1; n <= 9; ++n) {
        auto *l = f.findChild<QListWidget *>(QStringLiteral("ListBox%1").arg(n));
        ASSERT_NE(l, nullptr) << n;
        // Names fill columns of 15: eight full columns hold 120, and the ninth holds the last 10.
        EXPECT_EQ(l->count(), n < 9 ? 15 : 10) << n;
        total += l->count();
    }
    EXPECT_EQ(total, 130);
    // The class lists are hidden once the names are shown.
    EXPECT_FALSE(l10->isVisible());
    auto *l9 = f.findChild<QListWidget *>(u"ListBox9"_qs);
    l9->setFocus();
    // Row 9 of the ninth column is name 120 + 10 = 130, the last one in sorted order.
    l9->setCurrentRow(9);
    QTest::keyClick(l9, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(state.eleve.cle_eleve, u"Eleve_Nez"_qs);
}

TEST_F(TidentTest, ChangeClassAndHomeMode)
{
    eleve(u"Martin_Léa"_qs, u"61"_qs);
    {
        // Built in a block so this window is destroyed before the home-mode one is built on the
        // same state.
        Tident f(state, env);
        ouvre(f);
        clique(w<QListWidget>(f, "ListBox1"), u"61"_qs);
        QTest::mouseClick(w<QPushButton>(f, "ButtonChangerClasse"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "label_classe")->text(), u"Clique sur ta classe:"_qs);
        // Changing class clears the class already chosen in state.
        EXPECT_TRUE(state.eleve.classe.isEmpty());
        clique(w<QListWidget>(f, "ListBox_autre"), u"aucune"_qs);
        EXPECT_EQ(w<QLabel>(f, "PanelClasse")->text(), u" Classe: aucune "_qs);
        // aucune has no pupils, so it leads straight to registration.
        EXPECT_TRUE(w<QLineEdit>(f, "Edit_nom")->isVisible()) << "nobody without a class yet";
    }
    // In home mode the pupils are plain files in the pupils folder, with no school, year or class
    // folders.
    state.mode_ecole = false;
    ASSERT_TRUE(TextFile::saveLines(state.dossier_eleves + u"/Petit_Paul.txt"_qs, {}));
    ASSERT_TRUE(TextFile::saveLines(state.dossier_eleves + u"/Petit_Lou.txt"_qs, {}));
    Tident f(state, env);
    ouvre(f);
    EXPECT_FALSE(w<QLabel>(f, "PanelClasse")->isVisible());
    EXPECT_FALSE(w<QPushButton>(f, "ButtonChangerClasse")->isVisible());
    auto *l1 = w<QListWidget>(f, "ListBox1");
    // Names come from the file names, with the underscore shown as a space and in sorted order.
    EXPECT_EQ(items(l1), (QStringList{u"Petit Lou"_qs, u"Petit Paul"_qs}));
    clique(l1, u"Petit Paul"_qs);
    EXPECT_EQ(state.eleve.fichier_eleve, state.dossier_eleves + u"/Petit_Paul.txt"_qs);
    EXPECT_TRUE(state.eleve.classe.isEmpty());
}

int main(int argc, char **argv)
{
    // The QApplication must exist before any widget is built. It also removes the Qt options it
    // knows from argv before gtest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
