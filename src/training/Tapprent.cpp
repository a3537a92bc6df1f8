/*
 * Runs the learning of the session's products to memorise. A TrainingEngine holds the plan,
 * colours, timing and grading, and this dialog only draws what it decides. A programmatic show
 * builds the plan from the session settings, writes the ordered items back to the session, makes
 * one coloured tile per item, and draws the current step in a StepPanel. The "PRÊT?" button starts
 * the questions. An answer typed to full length, or "je ne sais pas", goes to the engine, and its
 * evaluation shows either a correction with OK or a short pause on Timer1. suite() then follows
 * the engine's choice of what comes next, and every close passes through done().
 */
#include "training/Tapprent.h"

#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "core/StartupLog.h"
#include "training/SelectionBar.h"
#include "training/StepPanel.h"
#include "training/Tchoix_libre.h"
#include "training/Tperfect.h"
#include "widgets/ActivityButton.h"
#include "widgets/ActivityWindowFrame.h"
#include "widgets/AnswerKeyWatch.h"
#include "widgets/ColourLabel.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/EscapeGuard.h"
#include "widgets/Naming.h"
#include "widgets/PaintStamp.h"
#include "widgets/ReturnToMenuButton.h"
#include "widgets/ScreenReader.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>

namespace {

// The shown texts of some labels, in order, as one phrase.
QString texte_lu(std::initializer_list<const QLabel *> labels)
{
    // Hidden labels and labels with only blank text are skipped, and whitespace is collapsed. For
    // example, a hidden Label3 and a Label2 showing "PRÊT?" give just "PRÊT?".
    QStringList textes;
    for (const QLabel *l : labels)
        if (!l->isHidden() && !l->text().trimmed().isEmpty())
            textes << l->text().simplified();
    return textes.join(QLatin1Char(' '));
}

// Timer1 interval in ms until an evaluation sets its own period. demarre_plan puts it back at each
// start.
constexpr int kPeriodeInitiale = 250;
// Used when the session's acceptable time is zero or less.
constexpr int kTempsAcceptableParDefaut = 4;
constexpr int kGaucheQuestion = 330;
constexpr int kHautQuestion = 180;
constexpr int kHauteurQuestion = 52;
constexpr int kEcartBoutons = 27;
const QString kTitrePlusVite = QStringLiteral("Plus vite") + QStringLiteral(" !!!");

} // namespace

Tapprent::Tapprent(SessionState &state, const Environment &env, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_env(env)
    , m_defauts(env)
    , m_clock(&m_defauts.clock())
    , m_moteur(m_defauts.clock(), m_defauts.random())
{
    setObjectName(QStringLiteral("Tapprent"));
    setAccessibleName(QStringLiteral("Apprentissage des tables"));
    setWindowTitle(QStringLiteral("Apprentissage des tables"));
    setModal(true);
    resize(ActivityWindowFrame::kLargeur, ActivityWindowFrame::kHauteur);
    construit();
}

Tapprent::~Tapprent() = default;

// Either pointer may be null. BitBtn2Click and SpeedButton_libreClick check them before use.
void Tapprent::relie(Tchoix_libre *choixLibre, Tperfect *perfect)
{
    m_choixLibre = choixLibre;
    m_perfect = perfect;
}

// Every button starts hidden at a placeholder spot. The code that shows it moves it next to the
// text it goes with.
QPushButton *Tapprent::bouton(const QString &nom, const QString &texte, const QRect &geometrie)
{
    QPushButton *b = bouton_activite(m_fond, nom, texte, geometrie);
    b->hide();
    return b;
}

// Plain text keeps engine strings such as corrections from being read as rich text. adjustSize
// fits the first text, and each later setText is followed by its own adjustSize.
QLabel *Tapprent::etiquette(const QString &nom, const QString &texte, int taille, const QString &couleur)
{
    auto *l = new QLabel(texte, m_fond);
    l->setObjectName(nom);
    l->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(taille);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(couleur));
    l->adjustSize();
    l->hide();
    return l;
}

void Tapprent::construit()
{
    auto *cadre = new ActivityWindowFrame(this, QStringLiteral("fond"), QStringLiteral("Apprentissage"));
    m_fond = cadre->contenu();
    // The bar is a child of the dialog, not of the scaled design area, so it gets the frame's
    // scale through the connection below.
    m_barre = new SelectionBar(m_state, this);
    // The bar runs across the window's top, outside the design, at its scale.
    connect(cadre->scaler(), &DesignScaler::scaleChanged, m_barre, &SelectionBar::setEchelle);
    // Changing the products to learn throws away the current run and starts a new plan.
    connect(m_barre, &SelectionBar::produitsChanges, this, &Tapprent::reinitialisation_apprentissage);
    connect(m_barre, &SelectionBar::choixLibreDemande, this, &Tapprent::SpeedButton_libreClick);

    m_panel = new StepPanel(m_fond);
    new ReturnToMenuButton(this, m_fond);
    m_labelQuest = etiquette(QStringLiteral("label_quest1"), QString(), 30, QStringLiteral("rgb(0,0,128)"));
    m_labelQuest->move(kGaucheQuestion, kHautQuestion);
    m_maskEdit = new QLineEdit(m_fond);
    nomme(m_maskEdit, QStringLiteral("MaskEdit1"), QStringLiteral("Ta réponse"));
    // Its pattern is set at each question from the answer's length.
    m_validateur = new QRegularExpressionValidator(m_maskEdit);
    m_maskEdit->setValidator(m_validateur);
    m_maskEdit->hide();
    connect(m_maskEdit, &QLineEdit::textChanged, this, &Tapprent::MaskEdit1Change);
    m_touches = new AnswerKeyWatch(this, m_maskEdit, *m_clock);
    // Each paint of the question label while the field is still empty restarts the engine's
    // timing. Once a digit is typed, repaints no longer move the start.
    m_peinte = new PaintStamp(m_labelQuest, *m_clock, [this](qint64) {
        if (m_maskEdit->text().isEmpty())
            m_moteur.question_affichee();
    });
    new EscapeGuard(this);
    connect(m_touches, &AnswerKeyWatch::suppressionDemandee, this, &Tapprent::Button_effacerClick);

    m_jePasse = bouton(QStringLiteral("Button_je_passe"), QStringLiteral("je ne sais pas"), QRect(0, 0, 140, 28));
    connect(m_jePasse, &QPushButton::clicked, this, &Tapprent::Button_je_passeClick);
    m_effacer = bouton(QStringLiteral("Button_effacer"), QStringLiteral("Effacer"), QRect(0, 0, 140, 28));
    connect(m_effacer, &QPushButton::clicked, this, &Tapprent::Button_effacerClick);
    m_labelRep1 = etiquette(QStringLiteral("label_rep1"), QStringLiteral("erreur!"), 20, QStringLiteral("rgb(255,0,0)"));
    m_labelRep1->move(kGaucheQuestion, kHautQuestion + 70);
    m_labelRep2 = etiquette(QStringLiteral("label_rep2"), QString(), 24, QStringLiteral("rgb(0,0,128)"));
    m_labelRep2->move(kGaucheQuestion, kHautQuestion + 110);
    m_ok = bouton(QStringLiteral("ButtonOK"), QStringLiteral("OK"), QRect(0, 0, 60, 34));
    connect(m_ok, &QPushButton::clicked, this, &Tapprent::ButtonOKClick);
    m_commentaire = etiquette(QStringLiteral("label_commentaire"), QString(), 22, QStringLiteral("rgb(0,128,0)"));
    m_commentaire->move(kGaucheQuestion, kHautQuestion + 70);

    m_label2 = etiquette(QStringLiteral("Label2"), QString(), 20, QStringLiteral("rgb(0,0,128)"));
    m_label3 = etiquette(QStringLiteral("Label3"), QString(), 14, QStringLiteral("rgb(0,0,128)"));
    m_bitBtn3 = bouton(QStringLiteral("BitBtn3"), QStringLiteral("OUI"), QRect(0, 0, 80, 34));
    connect(m_bitBtn3, &QPushButton::clicked, this, &Tapprent::BitBtn3Click);

    m_bravo = etiquette(QStringLiteral("label_fin_niv1_a"), QStringLiteral("Bravo!"), 36, QStringLiteral("rgb(0,128,0)"));
    m_bravo->move(kGaucheQuestion, 140);
    m_etapeTerminee = etiquette(QStringLiteral("label_fin_niv1_b"), QStringLiteral("Première étape terminée."), 18,
                                QStringLiteral("rgb(0,0,128)"));
    m_etapeTerminee->move(kGaucheQuestion, 210);
    // Reject goes through done(), so the run is closed like any other close.
    m_retour = bouton(QStringLiteral("BitBtn1"), QStringLiteral("   Retour menu "), QRect(kGaucheQuestion, 280, 170, 36));
    connect(m_retour, &QPushButton::clicked, this, &QDialog::reject);
    m_etapeSuivante = bouton(QStringLiteral("BitBtn2"), QStringLiteral("Etape suivante"),
                             QRect(kGaucheQuestion + 190, 280, 170, 36));
    connect(m_etapeSuivante, &QPushButton::clicked, this, &Tapprent::BitBtn2Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kPeriodeInitiale);
    m_timer1->setTimerType(Qt::PreciseTimer);
    connect(m_timer1, &QTimer::timeout, this, &Tapprent::Timer1Timer);
}

void Tapprent::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a programmatic show builds a plan. Restoring the window from the window system does not
    // restart the training.
    if (!event->spontaneous())
        FormShow();
}

void Tapprent::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide, such as minimising, leaves the timer and key watch running. A
    // programmatic hide stops both.
    if (event->spontaneous())
        return;
    m_timer1->stop();
    m_touches->arrete(true);
}

void Tapprent::FormShow()
{
    m_touches->demarre();
    m_barre->raise();
    const EleveState &e = m_state.eleve;
    setWindowTitle(e.prenom + QLatin1Char(' ') + e.nom + QStringLiteral(": ") + QStringLiteral("Apprentissage des tables")
                   + QLatin1Char('.'));
    demarre_plan();
    // Nothing to train (the callers check first): the window does not stay open empty.
    if (m_moteur.plan().isEmpty()) {
        // Deferred to the event loop, so the close runs after this show has finished.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // A new pupil first gets an explanation box, deferred until the window is up. FormActivate
    // checks that the window is still open and running, because the deferral can outlast a close.
    if (e.eleve_nouveau)
        QTimer::singleShot(0, this, &Tapprent::FormActivate);
    else
        montre_invite(true, false);
}

void Tapprent::FormActivate()
{
    if (!isVisible() || !m_enCours)
        return;
    Dialogs::information(this, QStringLiteral("Apprentissage"),
                         QStringLiteral("Tu vas apprendre en répondant aux questions.") + QLatin1Char('\n')
                             + QStringLiteral("TOUT doit passer au VERT"));
    montre_invite(true, true);
}

void Tapprent::demarre_plan()
{
    TrainingEngine::Reglages r;
    r.ordre = m_state.ordre_rangement_items;
    r.tailleBloc = m_state.nombre_items_par_bloc;
    r.formule = m_state.formule_recursive;
    // For example, a session value of 0 gives 4.
    r.tempsAcceptable = m_state.temps_acceptable > 0 ? m_state.temps_acceptable : kTempsAcceptableParDefaut;
    // The returned notes are messages from building the plan. A log in the program folder is
    // opened only when there is at least one note.
    const QStringList notes = m_moteur.construit_plan(m_state.produits_a_memoriser, r);
    if (!notes.isEmpty()) {
        StartupLog journal = StartupLog::duProgramme(m_env.programFolder);
        for (const QString &note : notes)
            journal.ajoute(note);
    }
    // The items are ordered in place for the whole run.
    m_state.produits_a_memoriser = m_moteur.items();
    // Marks a run to be closed. ferme_apprentissage and FormActivate test it.
    m_enCours = true;
    m_timer1->setInterval(kPeriodeInitiale);
    // Hides every feedback and end-of-step control left from a previous run.
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelRep1, m_labelRep2, m_ok, m_commentaire, m_bravo,
                                                        m_etapeTerminee, m_retour, m_etapeSuivante, m_label2,
                                                        m_label3, m_bitBtn3})
        w->hide();
    m_barre->actualise();
    cree_tuiles();
    // The step is drawn only when the engine reports that one was set up.
    if (m_moteur.initialise_etape())
        affiche_etape();
}

// Every tile gets the same width: the widest product text in 8 pt bold, plus 6 px. Positions come
// from LearningPlan::disposition_tuiles, based on where the blocks end. Existing tiles are reused
// and new ones are made only when the index reaches the list's size. droite ends as the right edge
// of the furthest tile plus 5 px, but never less than the design width.
void Tapprent::cree_tuiles()
{
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(true);
    const QFontMetrics mesure(police);
    const QStringList &items = m_moteur.items();
    int largeur = 0;
    for (const QString &code : items)
        largeur = std::max(largeur, mesure.horizontalAdvance(Catalogue::ecrit_produit(code)) + 6);
    const QList<QPoint> coins = LearningPlan::disposition_tuiles(m_moteur.fins_de_blocs(), largeur);
    int droite = ActivityWindowFrame::kLargeur;
    for (qsizetype i = 0; i < coins.size(); ++i) {
        if (i == m_tuiles.size()) {
            auto *t = new ColourLabel(QString(), m_fond);
            t->setObjectName(QStringLiteral("tuile_%1").arg(i));
            t->setFont(police);
            m_tuiles << t;
        }
        ColourLabel *t = m_tuiles[i];
        t->setText(Catalogue::ecrit_produit(items.at(i)));
        t->setGeometry(QRect(coins[i], QSize(largeur, LearningPlan::kHauteurTuile)));
        t->show();
        droite = std::max(droite, coins[i].x() + largeur + 5);
        actualise_item(int(i));
    }
    // Tiles beyond the current item count are deleted, for example when a new plan has fewer
    // items.
    detruit_tuiles(int(coins.size()));
    // A long list of tiles widens the design area, which stays centred.
    m_fond->resize(droite, ActivityWindowFrame::kHauteur);
}

void Tapprent::detruit_tuiles(int garder)
{
    while (m_tuiles.size() > garder)
        delete m_tuiles.takeLast();
}

// Colours the item's tile if it exists. The panel is updated only for colours other than grey,
// which leaves grey items as the panel already shows them.
void Tapprent::actualise_item(int item)
{
    const TrainingEngine::Couleur c = m_moteur.couleur(item);
    if (item < m_tuiles.size()) {
        m_tuiles[item]->setCouleurs(StepPanel::fond(c), StepPanel::texte(c));
        m_tuiles[item]->setAccessibleDescription(StepPanel::nom_couleur(c));
    }
    if (c != TrainingEngine::Couleur::Gris) {
        m_panel->applique_couleur(item, c);
        m_panel->applique_batons(item, m_moteur.batons(item));
    }
}

void Tapprent::affiche_etape()
{
    for (int i = 0; i < m_tuiles.size(); ++i)
        actualise_item(i);
    // The panel shows the range from the engine's first to last item of the current step, and
    // whether a new block begins.
    m_panel->construit(m_moteur.items(), m_moteur.premier_item(), m_moteur.dernier_item(), m_moteur.nouveau_bloc());
    montre_question(false);
}

// The "PRÊT?" prompt: beside the panel, with Label3 above it for a new pupil.
void Tapprent::montre_invite(bool premiere, bool avecLabel3)
{
    // Placed 60 px right of the panel, in design coordinates taken through enDessin.
    const int x = enDessin(m_panel).x() + enDessin(m_panel).width() + 60;
    const int haut = enDessin(m_panel).y();
    m_label3->setText(QStringLiteral("On commence quand tu veux."));
    m_label3->adjustSize();
    m_label3->move(x, haut);
    // Label3 is shown only when both flags are set, which FormActivate does for a new pupil. PRÊT?
    // then moves 24 px down to sit under it.
    m_label3->setVisible(premiere && avecLabel3);
    QFont f = m_label2->font();
    f.setPointSize(20);
    m_label2->setFont(f);
    m_label2->setText(QStringLiteral("PRÊT?"));
    m_label2->adjustSize();
    m_label2->move(x, m_label3->isVisible() ? haut + 24 : haut);
    m_label2->show();
    m_bitBtn3->setText(QStringLiteral("OUI"));
    // OUI goes at least 100 px right of x, or 8 px past the end of the PRÊT? text, whichever is
    // further right.
    m_bitBtn3->move(std::max(x + 100, enDessin(m_label2).right() + 8), enDessin(m_label2).y() + 3);
    m_bitBtn3->show();
    // What is to be learnt is drawn in the panel: it is heard with the prompt.
    ScreenReader::annonce(m_bitBtn3, m_panel->texte_lu() + QStringLiteral(". ") + texte_lu({m_label3, m_label2}));
    m_bitBtn3->setFocus();
}

void Tapprent::montre_question(bool visible)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelQuest, m_maskEdit, m_jePasse, m_effacer})
        w->setVisible(visible);
}

// The question takes the focus before the button that led to it goes, which
// would hand it to the next control and have a screen reader read that one.
void Tapprent::BitBtn3Click()
{
    // Starts the questions, then hides the panel's answers and shows its sticks.
    m_moteur.debut_questionnement();
    m_panel->montre_reponses(false);
    m_panel->montre_batons(true);
    pose_la_question();
    for (QWidget *w : std::initializer_list<QWidget *>{m_label2, m_label3, m_bitBtn3})
        w->hide();
}

// The engine gives the question, and its answer length is kept for MaskEdit1Change. The field is
// cleared with its signals blocked, so the clearing does not count as an answer change. For a
// length of 2, the validator allows "[0-9]{0,2}" and the field is 30 + 30 × 2 = 90 px wide.
void Tapprent::pose_la_question()
{
    const TrainingEngine::Question q = m_moteur.pose_la_question();
    m_longueur = q.longueur;
    montre_question(true);
    ScreenReader::prendLeFocus(m_maskEdit);
    {
        const QSignalBlocker bloque(m_maskEdit);
        m_maskEdit->clear();
    }
    m_maskEdit->setReadOnly(false);
    m_validateur->setRegularExpression(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(q.longueur)));
    m_labelQuest->setText(q.texte);
    m_labelQuest->adjustSize();
    // The width comes from the text and the height is fixed, so the field and buttons line up with
    // it.
    m_labelQuest->resize(enDessin(m_labelQuest).width(), kHauteurQuestion);
    const QRect question = enDessin(m_labelQuest);
    m_maskEdit->setGeometry(question.right() + 1, question.y(), 30 + 30 * q.longueur, kHauteurQuestion);
    const int xBoutons = enDessin(m_maskEdit).right() + kEcartBoutons;
    // The two buttons are stacked right of the field: the pass button 4 px above the question's
    // top, and erase 28 px below it.
    m_jePasse->move(xBoutons, question.y() - 4);
    m_effacer->move(xBoutons, question.y() + 28);
    m_jePasse->show();
    m_effacer->show();
    // A field that has just taken the focus is read with its question; one
    // that kept it tells the question as a change: heard once either way,
    // whatever time the reader takes to read the field.
    ScreenReader::annonce(m_maskEdit, q.texte.trimmed());
    // The time starts when the pupil can read the question: at its paint.
    m_moteur.question_affichee();
    // PaintStamp fires again on the question's next paint while the field is empty (see
    // construit).
    m_peinte->arme();
    m_touches->prend_instant();
}

void Tapprent::MaskEdit1Change(const QString &texte)
{
    // The instant is taken on every change, even the ones ignored just below.
    const qint64 instant = m_touches->prend_instant();
    // Empty text, as after Effacer, and a read-only field after grading are both ignored.
    if (texte.isEmpty() || m_maskEdit->isReadOnly())
        return;
    // For a length of 2, typing "5" reports the first digit and "56" is graded. The validator
    // keeps the text from growing past that length.
    if (texte.size() == 1)
        m_moteur.premier_chiffre(instant);
    if (texte.size() == m_longueur)
        traite(m_moteur.traite_la_reponse(texte));
}

void Tapprent::Button_je_passeClick()
{
    traite(m_moteur.je_passe(m_clock->monotonicMs()));
}

void Tapprent::Button_effacerClick()
{
    // Erasing is refused once the answer has been graded.
    if (m_maskEdit->isReadOnly())
        return;
    m_maskEdit->clear();
    m_maskEdit->setFocus();
}

void Tapprent::traite(const TrainingEngine::Evaluation &e)
{
    // The field stays read-only from grading until pose_la_question makes it writable again.
    m_maskEdit->setReadOnly(true);
    // The "faster" box is modal and comes before the tile takes its new colour.
    if (e.exigence_nouvelle)
        Dialogs::information(this, kTitrePlusVite,
                             QStringLiteral("Il faut répondre plus VITE ") + QLatin1Char('\n')
                                 + QStringLiteral(" pour passer au VERT"));
    actualise_item(m_moteur.item_courant());
    // Wrong answer: the correction is shown with OK beside it. "erreur!" appears only when
    // e.saisie is set. No timer starts, so the run waits for OK.
    if (!e.juste) {
        m_labelRep2->setText(e.correction);
        m_labelRep2->adjustSize();
        m_labelRep2->show();
        m_ok->move(enDessin(m_labelRep2).right() + 15, enDessin(m_labelRep2).y());
        m_ok->setEnabled(true);
        m_ok->show();
        m_labelRep1->setVisible(e.saisie);
        ScreenReader::annonce(m_ok, texte_lu({m_labelRep1, m_labelRep2}));
        m_ok->setFocus();
        // Gone once OK has the focus: "je ne sais pas" would hand it on.
        m_jePasse->hide();
        m_effacer->hide();
        return;
    }
    m_jePasse->hide();
    m_effacer->hide();
    if (e.montrer_commentaire) {
        m_commentaire->setText(e.commentaire);
        m_commentaire->adjustSize();
        m_commentaire->show();
        ScreenReader::annonce(m_maskEdit, e.commentaire);
    }
    // Right answer: after e.periode ms, Timer1Timer hands on to the next step.
    m_timer1->setInterval(e.periode);
    m_timer1->start();
}

void Tapprent::Timer1Timer()
{
    // Stopping at the first timeout makes the timer fire once per answer.
    m_timer1->stop();
    m_commentaire->hide();
    m_jePasse->show();
    m_effacer->show();
    suite(m_moteur.suite_apres_bonne_reponse());
}

void Tapprent::ButtonOKClick()
{
    m_labelRep1->hide();
    m_labelRep2->hide();
    // What follows takes the focus before OK goes (see BitBtn3Click).
    suite(m_moteur.choisit_la_question());
    m_ok->hide();
    m_ok->setEnabled(false);
}

void Tapprent::suite(TrainingEngine::Suite s)
{
    switch (s) {
    case TrainingEngine::Suite::Question:
        pose_la_question();
        break;
    case TrainingEngine::Suite::FinPassage:
        montre_fin_passage();
        break;
    // A new step is drawn, then the prompt is shown again without Label3.
    case TrainingEngine::Suite::NouvelleEtape:
        affiche_etape();
        montre_invite(false, false);
        break;
    case TrainingEngine::Suite::Fin:
        fin_apprentissage();
        break;
    }
}

// Shows the result of a pass over the step's items: icons in the panel and an error count beside
// it. For example, 0 gives "Tout juste", 1 gives "1 erreur" and 3 gives "3 erreurs". Its OK reuses
// BitBtn3, so clicking it starts the questions again through BitBtn3Click.
void Tapprent::montre_fin_passage()
{
    QList<bool> justes;
    for (int i = m_moteur.premier_item(); i <= m_moteur.dernier_item(); ++i)
        justes << m_moteur.statut_ok(i);
    const int erreurs = m_moteur.erreurs_passage();
    montre_question(false);
    m_panel->montre_icones(justes);
    const int x = enDessin(m_panel).x() + enDessin(m_panel).width() + 60;
    m_label3->setText(erreurs == 0 ? QStringLiteral("Tout juste")
                                   : erreurs == 1 ? QStringLiteral("1 erreur")
                                                  : QString::number(erreurs) + QLatin1Char(' ') + QStringLiteral("erreurs"));
    m_label3->adjustSize();
    m_label3->move(x, enDessin(m_panel).y());
    m_label3->show();
    QFont f = m_label2->font();
    f.setPointSize(12);
    m_label2->setFont(f);
    m_label2->setText(erreurs == 0 ? QStringLiteral("Maintenant, dans le désordre.") : QStringLiteral("On recommence"));
    m_label2->adjustSize();
    m_label2->move(x, enDessin(m_label3).y() + 24);
    m_label2->show();
    m_bitBtn3->setText(QStringLiteral("OK"));
    // OK is centred under Label2's text, 30 px below its top.
    m_bitBtn3->move(enDessin(m_label2).x() + (enDessin(m_label2).width() - enDessin(m_bitBtn3).width()) / 2, enDessin(m_label2).y() + 30);
    m_bitBtn3->show();
    ScreenReader::annonce(m_bitBtn3, texte_lu({m_label3, m_label2}));
    m_bitBtn3->setFocus();
}

void Tapprent::fin_apprentissage()
{
    montre_question(false);
    m_labelRep1->hide();
    m_bravo->show();
    m_etapeTerminee->show();
    m_retour->show();
    m_etapeSuivante->show();
    ScreenReader::annonce(m_etapeSuivante, texte_lu({m_bravo, m_etapeTerminee}));
    m_etapeSuivante->setFocus();
    // Records in the session that the learning objective is done.
    m_state.objectif_apprentissage.apprentissage_termine = true;
}

void Tapprent::remet_ligne_historique()
{
    // The engine's history line is added to the session only when it is not empty.
    const QString ligne = m_moteur.prend_ligne_historique();
    if (!ligne.isEmpty())
        m_state.eleve.lignes_seance << ligne;
}

void Tapprent::ferme_apprentissage()
{
    // Keeps a second close from destroying the panel or adding the history line again.
    if (!m_enCours)
        return;
    m_enCours = false;
    m_timer1->stop();
    // The tiles wait hidden for the next opening, which then only relabels them.
    for (ColourLabel *t : std::as_const(m_tuiles))
        t->hide();
    m_panel->detruit();
    remet_ligne_historique();
}

// A run in progress is closed here without hiding its tiles, because the new plan relabels them in
// cree_tuiles.
void Tapprent::reinitialisation_apprentissage()
{
    m_timer1->stop();
    if (m_enCours) {
        m_panel->detruit();
        remet_ligne_historique();
    }
    demarre_plan();
    montre_invite(true, false);
}

// Every close, whether accept, reject or the return button, first ends the run.
void Tapprent::done(int resultat)
{
    ferme_apprentissage();
    QDialog::done(resultat);
}

void Tapprent::BitBtn2Click()
{
    // This dialog closes before level 1 of Tperfect is opened modally in its place.
    done(QDialog::Accepted);
    if (!m_perfect)
        return;
    // The caption keeps the pupil's name in front, as every level's does.
    m_perfect->setNiveau(1, QStringLiteral("'facile'"));
    m_perfect->exec();
}

void Tapprent::SpeedButton_libreClick()
{
    // The plan restarts only when the free choice is accepted.
    if (m_choixLibre && m_choixLibre->exec() == QDialog::Accepted)
        reinitialisation_apprentissage();
}
