/*
 * The "tables inversées" dialog: a product value is shown and the pupil fills up to three rows of
 * factor pairs. `Perfectionnement m_jeu` holds the questions, the scoring and the history line,
 * and the dialog mirrors it in widgets built once by `construit`. `initialisation` runs on each
 * application-driven show and on each level change, and `pose_la_question` then fills the fields
 * from the game's current question. OK leads to `evalue_la_reponse`, which either shows a
 * correction, waits `m_timerAffichage` before the next question, or ends the level. At level 3,
 * `m_timerChrono` limits each question. The flags `m_correction` and `m_finDeNiveau` keep the
 * timers, the paint stamp and OK from acting in the wrong phase.
 */
#include "training/Tperfect.h"

#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "training/GameWindow.h"
#include "widgets/ActivityWindowFrame.h"
#include "widgets/AnswerFieldAccessible.h"
#include "widgets/AnswerKeyWatch.h"
#include "widgets/Dialogs.h"
#include "widgets/EscapeGuard.h"
#include "widgets/LevelButton.h"
#include "widgets/LockKeysRestorer.h"
#include "widgets/PaintStamp.h"
#include "widgets/ReturnToMenuButton.h"
#include "widgets/ScoreMeter.h"
#include "widgets/ScreenReader.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// The pause after "OUI!" or "Trop long!" before the next question, and the lifetime of a short
// message, in ms.
constexpr int kDelaiAffichage = 400;
// Rows of fields sit at y = 90, 156 and 222.
constexpr int kHautLignes = 90;
constexpr int kEcartLignes = 66;
const QColor kRouge(255, 0, 0);
const QColor kBleu(0, 0, 255);

// Sizes are in pixels, not points, so the text keeps its size on the drawn 800 × 600 layout.
QFont police(int taille, bool gras = true, const QString &famille = QStringLiteral("Arial"))
{
    QFont f(famille);
    f.setPixelSize(taille);
    f.setBold(gras);
    return f;
}

// Setting both roles lets one helper colour labels (`WindowText`) and line edits (`Text`).
void colore(QWidget *w, const QColor &couleur)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, couleur);
    pal.setColor(QPalette::Text, couleur);
    w->setPalette(pal);
}

} // namespace

// `m_hasardPropre` is declared before `m_jeu`, so it already exists when `m_jeu` takes a reference
// to it. The owned clock and random source are created only when the environment lacks them.
Tperfect::Tperfect(SessionState &state, const Environment &env, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_clock(env.clock)
    , m_horlogePropre(env.clock ? nullptr : std::make_unique<SystemClock>())
    , m_hasardPropre(env.random ? nullptr : std::make_unique<SystemRandom>())
    , m_jeu(env.random ? *env.random : *m_hasardPropre)
{
    if (!m_clock)
        m_clock = m_horlogePropre.get();
    setObjectName(QStringLiteral("Tperfect"));
    setModal(true);
    construit();
    new EscapeGuard(this);
}

Tperfect::~Tperfect() = default;

void Tperfect::construit()
{
    m_fond = (new ActivityWindowFrame(this, QStringLiteral("fond"), QStringLiteral("Perfectionnement")))->contenu();
    m_retourMenu = new ReturnToMenuButton(this, m_fond);

    // Three buttons at x = 120, 300 and 480. Each passes its 0-based index, so "Niveau 2" calls
    // `niveauClick(1)`.
    for (int n = 1; n <= 3; ++n) {
        auto *b = new LevelButton(QStringLiteral("Niveau%1").arg(n), QStringLiteral("Niveau %1").arg(n), m_fond);
        b->move(120 + 180 * (n - 1), 12);
        connect(b, &LevelButton::choisi, this, [this, n] { niveauClick(n - 1); });
        m_niveaux << b;
    }

    m_quest1 = labelGras(m_fond, QStringLiteral("label_quest1"), QString(), 44, QRect(40, kHautLignes - 6, 170, 60));
    m_quest1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The question's time (its speed, and at level 3 its clock) starts when
    // it is painted.
    m_peinte = new PaintStamp(m_quest1, *m_clock, [this](qint64 instant) {
        // Repaints during a correction or after the level has ended must not move the question's
        // start time.
        if (m_correction || m_finDeNiveau)
            return;
        m_affichage = instant;
        m_jeu.setAffichage(instant);
        // A running level-3 clock is restarted for a full period from the moment of painting, not
        // from when the question was set.
        if (m_timerChrono->isActive())
            m_timerChrono->start(m_jeu.question().periodeMs);
    });
    // Even k is the first factor and odd k the second, in row k / 2: k = 3 is the second factor of
    // row 2, at x = 340, y = 156.
    for (int k = 0; k < 6; ++k) {
        const int ligne = k / 2;
        auto *c = new QLineEdit(m_fond);
        c->setObjectName(QStringLiteral("MaskEdit%1").arg(k + 1));
        c->setAccessibleName(QStringLiteral("%1 facteur, ligne %2").arg(k % 2 == 0 ? QStringLiteral("Premier")
                                                                                      : QStringLiteral("Second"))
                                 .arg(ligne + 1));
        c->setFont(police(34));
        c->setAlignment(Qt::AlignCenter);
        c->setContextMenuPolicy(Qt::NoContextMenu);
        // At most two digits; the exact length is set per question through `setMaxLength`.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), c));
        c->setGeometry(k % 2 == 0 ? 220 : 340, kHautLignes + kEcartLignes * ligne, 80, 50);
        connect(c, &QLineEdit::textChanged, this, [this, k] { filtre_entree(k); });
        // As the other answer fields: the keypad's digits reach it while a
        // screen reader runs (which takes them for its own commands else),
        // and the reader's text queries cannot freeze the window.
        c->setProperty(AnswerKeyWatch::kChiffresDirects, true);
        AnswerFieldAccessible::installe(c);
        m_champs << c;
    }
    // label_quest2: "×" of row 1; label_quest3 .. 6: "=" and "×" of rows 2 and 3.
    m_signes << labelGras(m_fond, QStringLiteral("label_quest2"), QStringLiteral("×"), 40, QRect(305, kHautLignes, 32, 50));
    // Row 1 gives label_quest3 and label_quest4, row 2 label_quest5 and label_quest6. `m_signes`
    // thus holds ×, =, ×, =, ×, the order `pose_la_question` relies on.
    for (int ligne = 1; ligne <= 2; ++ligne) {
        const int y = kHautLignes + kEcartLignes * ligne;
        m_signes << labelGras(m_fond, QStringLiteral("label_quest%1").arg(2 * ligne + 1), QStringLiteral("="), 40,
                          QRect(185, y, 30, 50));
        m_signes << labelGras(m_fond, QStringLiteral("label_quest%1").arg(2 * ligne + 2), QStringLiteral("×"), 40,
                          QRect(305, y, 32, 50));
    }

    m_ok = new QPushButton(QStringLiteral("OK"), m_fond);
    m_ok->setObjectName(QStringLiteral("Button_OK"));
    m_ok->setFont(police(20));
    m_ok->setGeometry(460, kHautLignes + 4, 90, 44);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &Tperfect::Button_OKClick);

    m_erreurs = labelGras(m_fond, QStringLiteral("label_erreurs"), QString(), 30, QRect(40, 300, 620, 44));
    m_erreurs->setAlignment(Qt::AlignCenter);
    colore(m_erreurs, QColor(160, 0, 0));
    m_fallait = labelGras(m_fond, QStringLiteral("label_fallait"), QStringLiteral("il fallait répondre:"), 20,
                      QRect(40, 350, 300, 30));
    // label_rep1: the value and "="; then each row: factor, "×", factor; label_rep11
    // and label_rep12: the "=" before rows 2 and 3.
    for (int i = 1; i <= 12; ++i) {
        auto *l = labelGras(m_fond, QStringLiteral("label_rep%1").arg(i), QString(), 28, QRect());
        l->setAlignment(Qt::AlignCenter);
        m_reps << l;
    }
    m_reps[0]->setGeometry(40, 384, 110, 40);
    m_reps[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Indices 1–9 hold factor, ×, factor for rows at y = 384, 426 and 468. `m_reps[10]` and
    // `m_reps[11]` are the "=" signs of rows 2 and 3.
    for (int ligne = 0; ligne < 3; ++ligne) {
        const int y = 384 + 42 * ligne;
        m_reps[1 + 3 * ligne]->setGeometry(180, y, 50, 40);
        m_reps[2 + 3 * ligne]->setGeometry(230, y, 30, 40);
        m_reps[3 + 3 * ligne]->setGeometry(260, y, 50, 40);
        if (ligne > 0)
            m_reps[9 + ligne]->setGeometry(150, y, 30, 40);
    }

    m_temps1 = labelGras(m_fond, QStringLiteral("label_temps1"), QStringLiteral("Temps de réponse") + QStringLiteral(":"),
                     18, QRect(40, 556, 190, 30));
    m_temps2 = labelGras(m_fond, QStringLiteral("label_temps2"), QString(), 18, QRect(232, 556, 80, 30));

    m_score = new ScoreMeter(m_fond);
    m_score->setObjectName(QStringLiteral("Image1"));
    m_score->move(700, 70);
    // A fixed-width font keeps the 4-character columns of values aligned.
    m_valeurs = labelGras(m_fond, QStringLiteral("label_valeurs"), QString(), 14, QRect(400, 350, 290, 246));
    m_valeurs->setFont(police(14, true, QStringLiteral("Courier New")));
    m_valeurs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    colore(m_valeurs, kBleu);

    m_suivante = new QPushButton(QStringLiteral("Etape suivante"), m_fond);
    m_suivante->setObjectName(QStringLiteral("BitBtn2"));
    m_suivante->setFont(police(16));
    m_suivante->setGeometry(380, 200, 180, 40);
    connect(m_suivante, &QPushButton::clicked, this, [this] {
        // Capped at 3. The call also drops any level name, so the caption shows the digit again.
        setNiveau(std::min(m_niveau + 1, 3));
        initialisation();
    });
    m_retour = new QPushButton(QStringLiteral("   ") + QStringLiteral("Retour menu "), m_fond);
    m_retour->setObjectName(QStringLiteral("BitBtn1"));
    m_retour->setFont(police(16));
    m_retour->setGeometry(160, 200, 180, 40);
    connect(m_retour, &QPushButton::clicked, this, &QDialog::accept);

    // Every timer is single-shot; each start schedules one event only.
    auto minuterie = [this](const QString &nom) {
        auto *t = new QTimer(this);
        t->setObjectName(nom);
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        return t;
    };
    m_timerAffichage = minuterie(QStringLiteral("Timer_affichage"));
    m_timerAffichage->setInterval(kDelaiAffichage);
    connect(m_timerAffichage, &QTimer::timeout, this, &Tperfect::pose_la_question);
    m_timerChrono = minuterie(QStringLiteral("Timer_chrono"));
    connect(m_timerChrono, &QTimer::timeout, this, &Tperfect::Timer_chronoTimer);
    m_timerSimple = minuterie(QStringLiteral("Timer_affichage_simple"));
    m_timerSimple->setInterval(kDelaiAffichage);
    // Only `affiche_message(..., true)` starts this timer, so only short messages get wiped.
    connect(m_timerSimple, &QTimer::timeout, m_erreurs, &QLabel::clear);
    m_verrouillages = new LockKeysRestorer(this);
}

void Tperfect::setNiveau(int niveau, const QString &nomNiveau)
{
    // Out-of-range requests are pulled in: 0 becomes 1 and 5 becomes 3.
    m_niveau = std::clamp(niveau, 1, 3);
    m_nomNiveau = nomNiveau;
    met_a_jour_legende();
}

void Tperfect::met_a_jour_legende()
{
    const QString niveau = m_nomNiveau.isEmpty() ? QString::number(m_niveau) : m_nomNiveau;
    const QString texte = QStringLiteral("Perfectionnement: les tables inversées (niveau %1)").arg(niveau);
    const EleveState &eleve = m_state.eleve;
    // With no pupil name, the caption is the activity text alone; otherwise the name leads it.
    if (eleve.prenom.isEmpty() && eleve.nom.isEmpty())
        setWindowTitle(texte);
    else
        setWindowTitle(eleve.prenom + QLatin1Char(' ') + eleve.nom + QStringLiteral(". ") + texte);
}

void Tperfect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window-system show, such as restoring after minimising, keeps the question in progress.
    if (event->spontaneous())
        return;
    // The pupil of this opening, not the one there when the window was built.
    met_a_jour_legende();
    initialisation();
}

void Tperfect::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Closing stops every timer, then records the level worked. It also undoes the lock-key and
    // answer-key settings that `initialisation` switched on.
    m_timerAffichage->stop();
    m_timerChrono->stop();
    m_timerSimple->stop();
    remet_ligne_historique();
    m_niveauCommence = false;
    m_verrouillages->annule();
    AnswerKeyWatch::fixe_verrouillages_reponse(false);
}

void Tperfect::keyReleaseEvent(QKeyEvent *event)
{
    m_verrouillages->toucheRelachee(event->key());
    QDialog::keyReleaseEvent(event);
}

void Tperfect::remet_ligne_historique()
{
    // Each started level writes at most one line: the flag is cleared below, so a hide after a
    // level switch adds nothing twice.
    if (!m_niveauCommence)
        return;
    const QString ligne = m_jeu.ligne_historique(Dates::heure_texte(m_clock->now().time()));
    // The game returns an empty line when it has nothing to record, and no line is added then.
    if (!ligne.isEmpty())
        m_state.eleve.lignes_seance.append(ligne);
    m_niveauCommence = false;
}

void Tperfect::montre_questions(bool visibles)
{
    m_quest1->setVisible(visibles);
    for (QLineEdit *c : m_champs)
        c->setVisible(visibles);
    for (QLabel *l : m_signes)
        l->setVisible(visibles);
    m_ok->setVisible(visibles);
}

void Tperfect::niveauClick(int index)
{
    setNiveau(index + 1);
    initialisation();
}

void Tperfect::initialisation()
{
    // A level left for another one is recorded like a closed window: each
    // level worked gets its own line, not only the one open at the close.
    remet_ligne_historique();
    AnswerKeyWatch::fixe_verrouillages_reponse(true);
    m_timerAffichage->stop();
    m_timerChrono->stop();
    m_finDeNiveau = false;
    montre_questions(true);
    cache_correction();
    m_erreurs->clear();
    m_suivante->hide();
    m_retour->hide();
    m_retourMenu->setAccessibleDescription(QString());
    m_score->affiche_score(0);

    // The products under study take priority; the whole list is used only when none are studied.
    const QStringList produits = m_state.produits_etudies.isEmpty() ? m_state.liste_produits : m_state.produits_etudies;
    m_jeu.initialisation(produits, m_niveau, Dates::heure_texte(m_clock->now().time()),
                         m_state.perfectionnement_temps_initial, m_state.perfectionnement_temps_final);
    // The game can settle on another level than the one asked for, and the caption and buttons
    // follow it.
    if (m_jeu.niveau() != m_niveau)
        setNiveau(m_jeu.niveau());
    m_niveauCommence = true;
    // The squares have no level 1: one factor given would give the other away.
    const bool carres = Catalogue::tables_des_produits(produits) == QStringLiteral("table_carres");
    for (int i = 0; i < m_niveaux.size(); ++i) {
        if (i == m_niveau - 1)
            m_niveaux[i]->setEtat(LevelButton::Courant);
        else
            m_niveaux[i]->setEtat(i == 0 && carres ? LevelButton::Indisponible : LevelButton::Disponible);
    }
    // The time labels matter only on the timed level.
    m_temps1->setVisible(m_niveau == 3);
    m_temps2->setVisible(m_niveau == 3);

    QStringList valeurs;
    QString ligne;
    // Each question's first four characters are read as a number and right-aligned in 4 columns, 8
    // to a line: 20 questions give lines of 8, 8 and 4.
    for (int i = 0; i < m_jeu.questions().size(); ++i) {
        ligne += QStringLiteral("%1").arg(m_jeu.questions()[i].left(4).toInt(), 4);
        if (i % 8 == 7 || i == m_jeu.questions().size() - 1) {
            valeurs << ligne;
            ligne.clear();
        }
    }
    m_valeurs->setText(valeurs.join(QLatin1Char('\n')));
    // With no questions, only the message and the return button are left, and the focus goes to
    // that button.
    if (m_jeu.nombre_questions() == 0) {
        montre_questions(false);
        m_erreurs->setText(QStringLiteral("Aucun produit à travailler."));
        m_retour->show();
        ScreenReader::annonce(m_retour, m_erreurs->text());
        m_retour->setFocus();
        return;
    }
    pose_la_question();
}

void Tperfect::pose_la_question()
{
    m_timerAffichage->stop();
    cache_correction();
    m_erreurs->clear();
    const Perfectionnement::Question q = m_jeu.pose_la_question(0);
    const int n = int(q.paires.size());
    // The field where the answer starts takes the focus before the fields
    // change (see ScreenReader::prendLeFocus); a given first factor starts
    // it on the second field.
    QLineEdit *premier = champ(q.donnes.value(0, -1) == 0 ? 1 : 0);
    premier->setEnabled(true);
    premier->show();
    ScreenReader::prendLeFocus(premier);
    m_quest1->setText(QString::number(q.valeur) + QLatin1Char('='));
    for (int k = 0; k < 6; ++k) {
        QLineEdit *c = m_champs[k];
        const int ligne = k / 2;
        const bool visible = ligne < n;
        // Signals are blocked so that clearing and filling the fields do not run `filtre_entree`.
        const QSignalBlocker silence(c);
        c->clear();
        c->setReadOnly(false);
        c->setEnabled(true);
        colore(c, Qt::black);
        c->setVisible(visible);
        if (!visible)
            continue;
        const QString attendu = k % 2 == 0 ? q.paires[ligne].a : q.paires[ligne].b;
        // The length of the expected factor caps the field, and a full field moves the focus on.
        c->setMaxLength(int(attendu.size()));
        c->setProperty("masque", attendu.size() == 1 ? QStringLiteral("9;0;?") : QStringLiteral("99;0;?"));
        // The row's given factor (0 first, 1 second) is written in and locked.
        if (q.donnes.value(ligne, -1) == k % 2) {
            c->setText(attendu);
            c->setReadOnly(true);
        }
    }
    for (int i = 0; i < m_signes.size(); ++i)
        m_signes[i]->setVisible(i == 0 || (i + 1) / 2 < n);
    m_ok->show();
    m_ok->setEnabled(true);
    if (m_niveau == 3) {
        m_timerChrono->setInterval(q.periodeMs);
        // Whole seconds are shown: 7500 ms reads "7 s".
        m_temps2->setText(QString::number(q.periodeMs / 1000) + QStringLiteral(" s"));
        m_timerChrono->start();
    }
    // The start time is provisional: once armed, the paint stamp replaces it with the moment the
    // label is actually drawn.
    m_affichage = m_clock->monotonicMs();
    m_jeu.setAffichage(m_affichage);
    m_peinte->arme();
    // The number to split is drawn on a label: a screen reader hears it from
    // the field where the answer starts, with its focus or as a change when
    // it kept it: once either way. What the last answer left on other
    // controls is not heard again.
    for (QWidget *w : std::initializer_list<QWidget *>{m_champs[0], m_champs[1], m_champs[2], m_champs[3],
                                                        m_champs[4], m_champs[5], m_ok, m_suivante})
        if (w != premier)
            w->setAccessibleDescription(QString());
    ScreenReader::annonce(premier, texte_question());
    emit questionPosee();
}

QString Tperfect::texte_question() const
{
    // "12= ? × ? = 3 × ?": the value, then each row to fill, a given factor
    // as shown and a factor to type as a question mark.
    QStringList lignes;
    for (int ligne = 0; ligne < 3; ++ligne) {
        const QLineEdit *a = m_champs[2 * ligne];
        const QLineEdit *b = m_champs[2 * ligne + 1];
        // Rows are visible from the top down, so the first hidden row ends the question.
        if (!a->isVisibleTo(m_fond))
            break;
        const auto facteur = [](const QLineEdit *c) {
            // A read-only field with text is a given factor; anything else is read as "?".
            return c->isReadOnly() && !c->text().isEmpty() ? c->text() : QStringLiteral("?");
        };
        lignes << facteur(a) + QStringLiteral(" × ") + facteur(b);
    }
    return m_quest1->text() + QLatin1Char(' ') + lignes.join(QStringLiteral(" = "));
}

QString Tperfect::texte_correction() const
{
    QStringList textes;
    // `isHidden` tests only the label's own state, so the text is right even when the window is
    // not on screen.
    if (!m_fallait->isHidden())
        textes << m_fallait->text();
    textes << m_reps[0]->text();
    QStringList lignes;
    for (int ligne = 0; ligne < 3; ++ligne)
        if (!m_reps[1 + 3 * ligne]->isHidden())
            lignes << m_reps[1 + 3 * ligne]->text() + QStringLiteral(" × ") + m_reps[3 + 3 * ligne]->text();
    textes << lignes.join(QStringLiteral(" = "));
    return textes.join(QLatin1Char(' '));
}

void Tperfect::filtre_entree(int index)
{
    QLineEdit *c = champ(index);
    const QString texte = c->text();
    // Given and graded fields are read-only and are not filtered, nor are empty ones.
    if (c->isReadOnly() || texte.isEmpty())
        return;
    const bool unChiffre = c->maxLength() == 1;
    // A lone "1" in a one-digit field is wiped and refused with a short message.
    if (unChiffre && texte == QStringLiteral("1")) {
        const QSignalBlocker silence(c);
        c->clear();
        affiche_message(QStringLiteral("1 interdit") + QStringLiteral(" !"), true);
        ScreenReader::annonceAuFocus(this, m_erreurs->text());
        return;
    }
    // The field is not full yet: the focus stays.
    if (texte.size() < c->maxLength())
        return;
    // The focus goes to the next field still to fill; if none is left, it goes to OK.
    for (int k = index + 1; k < m_champs.size(); ++k) {
        QLineEdit *suivant = m_champs[k];
        if (suivant->isVisibleTo(m_fond) && !suivant->isReadOnly() && suivant->text().isEmpty()) {
            suivant->setFocus();
            return;
        }
    }
    m_ok->setFocus();
}

void Tperfect::affiche_message(const QString &texte, bool court)
{
    m_erreurs->setText(texte);
    // Only a short message is wiped: a later one stays as long as it is meant to.
    if (court)
        m_timerSimple->start();
    else
        m_timerSimple->stop();
}

void Tperfect::Button_OKClick()
{
    // The answer time is read first, and the clock stops before the message box, so the clock
    // cannot fire while it is open.
    const qint64 reponse = m_clock->monotonicMs();
    m_timerChrono->stop();
    // OK does nothing after the level ends or during the pause before the next question.
    if (m_finDeNiveau || m_timerAffichage->isActive())
        return;
    // During a correction, OK moves on to the next question.
    if (m_correction) {
        pose_la_question();
        return;
    }
    for (QLineEdit *c : m_champs)
        if (c->isVisibleTo(m_fond) && c->text().isEmpty()) {
            Dialogs::information(this, QStringLiteral("Perfectionnement"),
                                 QStringLiteral("Réponse incomplète") + QStringLiteral("!"));
            // The clock goes on with what was left, the time of the message included.
            if (m_niveau == 3)
                reprend_chrono();
            return;
        }
    // The answer time is recorded only for a complete answer.
    m_jeu.setReponse(reponse);
    evalue_la_reponse();
}

void Tperfect::evalue_la_reponse()
{
    QStringList champs;
    // Visible fields are the leading ones, so `champsFaux[k]` matches `m_champs[k]`.
    for (QLineEdit *c : m_champs)
        if (c->isVisibleTo(m_fond))
            champs << c->text();
    const Perfectionnement::Resultat r = m_jeu.evalue_la_reponse(champs, m_jeu.reponse());
    for (int k = 0; k < r.champsFaux.size(); ++k) {
        colore(m_champs[k], r.champsFaux[k] ? kRouge : QColor(Qt::black));
        m_champs[k]->setReadOnly(true);
    }
    // The level's last right answer fills the meter completely.
    m_score->affiche_score(r.finDeNiveau ? 100 : m_jeu.score());
    if (r.juste) {
        if (r.finDeNiveau) {
            fin_de_niveau();
            return;
        }
        affiche_message(QStringLiteral("oui").toUpper() + QStringLiteral("!"), false);
        ScreenReader::annonceAuFocus(this, m_erreurs->text());
        // The next question comes after the pause through `pose_la_question`.
        m_timerAffichage->start();
        return;
    }
    if (r.erreurs == 0)
        affiche_message(QStringLiteral("non") + QStringLiteral("!"), false);
    else if (r.erreurs == 1)
        affiche_message(QStringLiteral("1 ") + QStringLiteral("erreur") + QStringLiteral(" !"), false);
    else
        affiche_message(QString::number(r.erreurs) + QLatin1Char(' ') + QStringLiteral("erreurs") + QStringLiteral(" !"),
                        false);
    affiche_correction(r);
    // Wrong, then what had to be answered, heard from OK.
    ScreenReader::annonce(m_ok, m_erreurs->text() + QLatin1Char(' ') + texte_correction());
    m_ok->setFocus();
}

void Tperfect::affiche_correction(const Perfectionnement::Resultat &r)
{
    // Raising `m_correction` holds back the paint stamp and the clock, and makes OK move on.
    m_correction = true;
    m_fallait->setVisible(r.autreFactorisation);
    m_reps[0]->setText(QString::number(m_jeu.question().valeur) + QLatin1Char('='));
    m_reps[0]->show();
    for (int ligne = 0; ligne < r.attendus.size(); ++ligne) {
        QLabel *a = m_reps[1 + 3 * ligne];
        QLabel *fois = m_reps[2 + 3 * ligne];
        QLabel *b = m_reps[3 + 3 * ligne];
        a->setText(r.attendus[ligne].a);
        fois->setText(QStringLiteral("×"));
        b->setText(r.attendus[ligne].b);
        // Rows past the end of `champsFaux` read as false and are shown blue.
        colore(a, r.champsFaux.value(2 * ligne) ? kRouge : kBleu);
        colore(fois, kBleu);
        colore(b, r.champsFaux.value(2 * ligne + 1) ? kRouge : kBleu);
        for (QLabel *l : {a, fois, b})
            l->show();
        if (ligne > 0) {
            m_reps[9 + ligne]->setText(QStringLiteral("="));
            colore(m_reps[9 + ligne], kBleu);
            m_reps[9 + ligne]->show();
        }
    }
}

void Tperfect::cache_correction()
{
    m_correction = false;
    m_fallait->hide();
    for (QLabel *l : m_reps) {
        l->clear();
        l->hide();
    }
}

void Tperfect::reprend_chrono()
{
    // Time left is the start plus the period minus now, clamped to 0 through the period. With a
    // start at 10000 ms and a period of 8000: at 15000, 3000 ms are left; at 19000, the result of
    // -1000 becomes 0 and the timer fires at once.
    const qint64 reste = m_affichage + m_jeu.question().periodeMs - m_clock->monotonicMs();
    m_timerChrono->start(int(std::clamp<qint64>(reste, 0, m_jeu.question().periodeMs)));
}

void Tperfect::Timer_chronoTimer()
{
    m_timerChrono->stop();
    // A timeout that arrives after a correction or the end of the level changes nothing.
    if (m_correction || m_finDeNiveau)
        return;
    // An overrun counts like an answer: the score changes, the fields lock, and the next question
    // follows the pause.
    m_jeu.temps_depasse();
    m_score->affiche_score(m_jeu.score());
    for (QLineEdit *c : m_champs)
        c->setReadOnly(true);
    affiche_message(QStringLiteral("Trop long") + QStringLiteral("!"), false);
    ScreenReader::annonceAuFocus(this, m_erreurs->text());
    m_timerAffichage->start();
}

void Tperfect::fin_de_niveau()
{
    m_finDeNiveau = true;
    m_timerChrono->stop();
    // The control that will hold the focus takes it, with the message to
    // hear, before the question's fields go (which would hand it on).
    if (m_niveau < 3) {
        // Levels 1 and 2 offer the next level or the return. After level 3, only the return to the
        // menu takes the focus.
        m_retour->show();
        m_suivante->show();
        affiche_message(QStringLiteral("Bravo").toUpper() + QStringLiteral("!"), false);
        ScreenReader::annonce(m_suivante, m_erreurs->text());
        m_suivante->setFocus();
    } else {
        m_retour->hide();
        m_suivante->hide();
        m_temps1->hide();
        m_temps2->hide();
        affiche_message(QStringLiteral("Félicitations") + QStringLiteral("!!!"), false);
        ScreenReader::annonce(m_retourMenu, m_erreurs->text());
        m_retourMenu->setFocus();
    }
    // The question fields go only after the focus has moved, and the game is told about the end
    // last.
    montre_questions(false);
    cache_correction();
    m_jeu.fin_de_niveau();
    emit niveauTermine();
}
