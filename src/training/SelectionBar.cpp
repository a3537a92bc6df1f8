/*
 * Builds the training window's top bar from tool buttons and labels laid out in 800-wide design
 * pixels, and keeps it as wide as its parent window at the current scale by watching that window's
 * resize events. Each mode or count button first asks SelectionButtons to change the learning
 * objective. Only when that call reports a change does change_produits_a_memoriser ask
 * ItemSelection for a new item list, store it in the session and emit produitsChanges. actualise
 * copies the session back into the checked mode button and the counter, so it runs after every
 * attempt, refused ones included.
 */
#include "training/SelectionBar.h"

#include "core/ItemSelection.h"
#include "core/SelectionButtons.h"
#include "core/SessionState.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/ExclusiveButtons.h"
#include "widgets/PupilLook.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

SelectionBar::SelectionBar(SessionState &state, QWidget *fenetre)
    : QFrame(fenetre)
    , m_state(state)
{
    setObjectName(QStringLiteral("Panel_btn"));
    setAccessibleName(QStringLiteral("Choix des produits"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    // The main window's menu panel: white over the sky, a blue line under it,
    // the main window's bold blue type and rounded buttons.
    setStyleSheet(PupilLook::feuilleDeStyle() + QStringLiteral(R"(
SelectionBar { background: rgba(255, 255, 255, 190); border-bottom: 2px solid #7fb7e6; }
QToolButton { color: #0d3c78; background: white; border: 2px solid #7fb7e6; border-radius: 8px; }
QToolButton:hover { background: #fff3c4; }
QToolButton:focus { border: 3px solid #1e88e5; }
QLabel { color: #0d3c78; background: transparent; }
)"));
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(15);
    police.setBold(true);
    setFont(police);
    // The starting width is the design width; suitLaFenetre replaces it once a scale is set or the
    // window is resized.
    setGeometry(0, 0, 800, kHauteur);
    auto outil = [this](const QString &nom, const QString &texte, const QString &bulle, int x, int largeur) {
        auto *b = new QToolButton(this);
        b->setObjectName(nom);
        b->setText(texte);
        b->setToolTip(bulle);
        // Every control is 4 pixels below the bar's top and 8 pixels shorter than it (44 - 8 =
        // 36), which leaves 4 pixels of bar above and below.
        b->setGeometry(x, 4, largeur, kHauteur - 8);
        // Under a style sheet a control does not inherit its parent's font:
        // each takes the bar's, which the bar's scaler then shows at scale.
        b->setFont(font());
        return b;
    };
    auto etiquette = [this](const QString &nom, const QString &texte, int x, int largeur) {
        auto *l = new QLabel(texte, this);
        l->setObjectName(nom);
        l->setGeometry(x, 4, largeur, kHauteur - 8);
        l->setFont(font());
        return l;
    };
    m_boutonTables = outil(QStringLiteral("SpeedButton_tables"), QStringLiteral("Tables"),
                           QStringLiteral("Tables: choix auto"), 6, 80);
    m_boutonTrous = outil(QStringLiteral("SpeedButton_trous"), QStringLiteral("Produits"),
                          QStringLiteral("Produits: choix auto"), 90, 90);
    // Tables and Produits form a pair; actualise checks exactly one of them from mode_tables.
    rendExclusifs({m_boutonTables, m_boutonTrous});
    auto *libre = outil(QStringLiteral("SpeedButton_libre"), QStringLiteral("Choix libre"),
                        QStringLiteral("Tables: choix libre"), 184, 110);
    etiquette(QStringLiteral("Label1"), QStringLiteral("Nous travaillons actuellement"), 304, 244);
    // The counter stays empty until actualise writes the number of items to learn into it.
    m_label4 = etiquette(QStringLiteral("Label4"), QString(), 548, 40);
    m_label4->setAlignment(Qt::AlignCenter);
    auto *plus = outil(QStringLiteral("SpeedButton1"), QStringLiteral("+"), QStringLiteral("Un de plus"), 590, 36);
    auto *moins = outil(QStringLiteral("SpeedButton10"), QStringLiteral("-"), QStringLiteral("Un de moins"), 630, 36);
    etiquette(QStringLiteral("Label_obj"), QStringLiteral("produits"), 672, 100);

    connect(m_boutonTables, &QToolButton::clicked, this, &SelectionBar::SpeedButton_tablesClick);
    connect(m_boutonTrous, &QToolButton::clicked, this, &SelectionBar::SpeedButton_trousClick);
    connect(libre, &QToolButton::clicked, this, &SelectionBar::SpeedButton_libreClick);
    connect(plus, &QToolButton::clicked, this, &SelectionBar::SpeedButton1Click);
    connect(moins, &QToolButton::clicked, this, &SelectionBar::SpeedButton10Click);

    m_scaler = new DesignScaler(this);
    // Resize events of the window now reach eventFilter, which keeps the bar's width in step with
    // the window.
    fenetre->installEventFilter(this);
}

void SelectionBar::setEchelle(double echelle)
{
    // The scale is set before the width is computed, because suitLaFenetre divides by the new
    // scale.
    m_scaler->setScale(echelle);
    suitLaFenetre();
}

void SelectionBar::suitLaFenetre()
{
    // The design width that the scale shows as wide as the window, never wider.
    if (const QWidget *fenetre = parentWidget())
        resize(std::max(1, int(fenetre->width() / m_scaler->scale())), kHauteur);
}

bool SelectionBar::eventFilter(QObject *objet, QEvent *event)
{
    // Only the parent's own resize matters here; the event is still passed to QFrame and is not
    // consumed.
    if (objet == parentWidget() && event->type() == QEvent::Resize)
        suitLaFenetre();
    return QFrame::eventFilter(objet, event);
}

void SelectionBar::actualise()
{
    m_boutonTables->setChecked(m_state.objectif_apprentissage.mode_tables);
    m_boutonTrous->setChecked(!m_state.objectif_apprentissage.mode_tables);
    // One count feeds both the label and its tooltip, so the two always agree.
    const int n = int(m_state.produits_a_memoriser.size());
    m_label4->setText(QString::number(n));
    m_label4->setToolTip(SelectionButtons::bulle_compteur(n));
}

void SelectionBar::change_produits_a_memoriser()
{
    // The new list comes from the objective as the button handler left it, together with both
    // rankings.
    const QStringList produits = ItemSelection::change_produits_a_memoriser(
        m_state.objectif_apprentissage, m_state.classement_tables, m_state.classement_produits);
    if (produits.isEmpty()) {
        // Nothing left to learn that way: the training keeps its items.
        Dialogs::information(this, QStringLiteral("Apprentissage inutile"), QStringLiteral("Tu sais déjà tes tables!!"));
        // The objective may already hold the button's change, so the buttons are redrawn from the
        // session even though the list was refused.
        actualise();
        return;
    }
    // The list is stored and shown before the signal, so a listener that rebuilds the plan reads
    // the new items.
    m_state.produits_a_memoriser = produits;
    actualise();
    emit produitsChanges();
}

void SelectionBar::SpeedButton_tablesClick()
{
    // A false return means the tables choice made no change, so the item list is left as it is.
    if (SelectionButtons::choix_tables(m_state.objectif_apprentissage, m_state.classement_tables))
        change_produits_a_memoriser();
}

void SelectionBar::SpeedButton_trousClick()
{
    if (SelectionButtons::choix_produits(m_state.objectif_apprentissage))
        change_produits_a_memoriser();
}

void SelectionBar::SpeedButton_libreClick()
{
    // The bar only clears the flag and signals; opening the free-choice window is left to whoever
    // listens to choixLibreDemande.
    m_state.objectif_apprentissage.choix_libre = false;
    emit choixLibreDemande();
}

void SelectionBar::SpeedButton1Click()
{
    // The "+" button passes both rankings, so the added item can be drawn from either one.
    if (SelectionButtons::plus(m_state.objectif_apprentissage, m_state.classement_tables, m_state.classement_produits))
        change_produits_a_memoriser();
}

void SelectionBar::SpeedButton10Click()
{
    // The "-" button passes only the tables ranking.
    if (SelectionButtons::moins(m_state.objectif_apprentissage, m_state.classement_tables))
        change_produits_a_memoriser();
}
