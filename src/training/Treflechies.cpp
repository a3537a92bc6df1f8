/*
 * A training window with two levels, built on GameWindow, where a game object chooses each
 * question and judges each answer. The constructor places the question, the answer field, an
 * explanation memo, a correction label and an OK button. choisit_question fills the memo with the
 * explanation before showing the question, and traite_reponse reads that memo back when the answer
 * is wrong, so a question must be chosen before its answer is handled. When the game asks for a
 * correction, the window waits for OK, and Button1Click gives the field back and starts a timer
 * for what comes next.
 */
#include "training/Treflechies.h"

#include "core/SessionState.h"
#include "widgets/AnswerField.h"
#include "widgets/LevelButton.h"
#include "widgets/ScoreMeter.h"
#include "widgets/ScreenReader.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The setting's own default when the configuration gave none.
int temps_acceptable(const SessionState &state)
{
    // Zero and negative values both count as unset, so a setting of 0 or -1 gives 4.
    return state.temps_acceptable > 0 ? state.temps_acceptable : 4;
}

} // namespace

Treflechies::Treflechies(SessionState &state, const Environment &env, QWidget *parent)
    : GameWindow(QStringLiteral("Treflechies"), QStringLiteral("Tables Réfléchies"), env, parent)
    , m_state(state)
    , m_jeu(hasard(), temps_acceptable(state))
{
    // These are the only two levels, with indexes 0 and 1.
    ajoute_niveau(QStringLiteral("niveau1"), QStringLiteral("Étape 1"), QStringLiteral("Tables de 0, 1         et 10"),
                  QPoint(200, 20));
    ajoute_niveau(QStringLiteral("niveau2"), QStringLiteral("Étape 2"), QStringLiteral("tables de 11, 20  et 50"),
                  QPoint(420, 20));

    m_question->setGeometry(120, 130, 300, 60);
    m_question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_champ->move(430, 134);
    m_oui->setGeometry(280, 220, 200, 44);
    m_message->setGeometry(280, 274, 200, 44);
    m_score->move(690, 100);

    m_memo = new QPlainTextEdit(m_fond);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("Explication"));
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setGeometry(40, 240, 200, 230);
    QFont memo(QStringLiteral("Arial"));
    memo.setPixelSize(18);
    m_memo->setFont(memo);
    m_memo->hide();

    m_correction = gradLabel(m_fond, QStringLiteral("GradLabel1"), 30, QColor(0, 110, 0));
    m_correction->setGeometry(260, 340, 400, 50);
    m_ok = boutonJeu(m_fond, QStringLiteral("Button1"), QStringLiteral("OK"));
    m_ok->setGeometry(400, 410, 120, 40);
    m_ok->hide();
    connect(m_ok, &QPushButton::clicked, this, &Treflechies::Button1Click);
}

void Treflechies::initialise_jeu()
{
    // The windows are built before the configuration is read: the
    // acceptable time is the one of this opening.
    m_jeu.setSecondesAcceptables(temps_acceptable(m_state));
    affiche_score(0);
    cache_tout();
    // Both levels can be chosen from the start, and the first is made current.
    for (LevelButton *b : m_niveaux)
        b->setEtat(LevelButton::Disponible);
    rend_courant(0);
}

void Treflechies::demarre_niveau(int index)
{
    // Level indexes start at 0 but the game's steps start at 1, so the second button (index 1)
    // starts step 2.
    m_jeu.initialise_etape(index + 1);
    affiche_score(0);
}

void Treflechies::etape_suivante()
{
    // There are only two levels, so the step after the first is always index 1.
    rend_courant(1);
}

void Treflechies::cache_tout()
{
    // The base class hides the shared controls; the memo, the correction and OK belong to this
    // window alone.
    GameWindow::cache_tout();
    m_memo->hide();
    m_correction->hide();
    m_ok->hide();
}

void Treflechies::choisit_question()
{
    // The memo has to be filled here, because traite_reponse reads its text back for the spoken
    // explanation.
    m_jeu.choisit_question(maintenant());
    m_memo->setPlainText(ReasonedTables::explication(m_jeu.etape(), m_jeu.motif()).join(QLatin1Char('\n')));
    m_question->setText(m_jeu.question() + QStringLiteral(" = "));
    const int longueur = m_jeu.round().longueur_attendue();
    // The field is 9 wide plus 39 for each expected digit, so a two-digit answer gives a width of
    // 87.
    m_champ->prepare(longueur, 9 + 39 * longueur);
}

void Treflechies::traite_reponse(const QString &texte)
{
    const ReasonedTables::Suite suite = m_jeu.traite_reponse(texte);
    // The score is refreshed before the branch, so it is updated after a right answer and after a
    // wrong one.
    affiche_score(m_jeu.score());
    if (suite.juste) {
        montre_juste(suite.delaiMs, suite.plusVite);
        return;
    }
    // The explanation that comes with a wrong answer is heard after "NON!".
    const QString explication = m_memo->toPlainText().simplified();
    m_memo->show();
    // With no correction to show, montre_faux handles the feedback and this method leaves the
    // field as it is.
    if (!suite.montreCorrection) {
        montre_faux(explication);
        return;
    }
    // With a correction, the pupil has to press OK to go on, and the field stays disabled until
    // Button1Click.
    m_oui->setText(QStringLiteral("NON!"));
    m_oui->show();
    m_correction->setText(m_jeu.correction());
    m_correction->show();
    m_ok->show();
    // OK takes the focus with everything to hear, before the field goes.
    ScreenReader::annonce(m_ok, m_oui->text() + QLatin1Char(' ') + explication + QLatin1Char(' ')
                                    + m_correction->text().simplified());
    m_ok->setFocus();
    m_champ->setEnabled(false);
}

void Treflechies::Button1Click()
{
    // The field takes the focus before OK goes (see TAdd::Button1Click);
    // its question is told when it comes.
    m_champ->setEnabled(true);
    // The field is enabled but read-only, so no key can change it before AnswerField::prepare
    // makes it writable again.
    m_champ->setReadOnly(true);
    ScreenReader::prendLeFocus(m_champ);
    m_champ->clear();
    m_ok->hide();
    demarre_timer1(500);
}
