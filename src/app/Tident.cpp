/*
 * Runs the pupil's identification as a series of steps: an Identification object holds the current
 * step and the choices, and this dialog only shows that step's controls and passes the child's
 * clicks and keys back to it. Each handler calls one Identification method and then afficheEtape,
 * which hides every control (cacheTout) and shows those of the new step, or accepts the dialog
 * once the step is Terminee. Controls are placed in the 800 × 600 design on the frame's content,
 * and the class and name lists are created on demand and laid out side by side in a scroll area.
 * The m_filtrage flag is shared by the text handlers so that text set by code does not run them
 * again.
 */
#include "app/Tident.h"

#include "core/PupilKey.h"
#include "core/SessionState.h"
#include "platform/LockKeys.h"
#include "widgets/ActivityWindowFrame.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Designed for 800 x 600 like every window of the program.
constexpr int kLargeur = 800;
constexpr int kHauteur = 600;
// Side margin of the lists' scroll area: its width is 800 − 2 × 20 = 760.
constexpr int kMarge = 20;
// Top of the lists' scroll area, just under the row of the class label and panel, which ends at y
// = 50.
constexpr int kHautZone = 64;
// Cap on the scroll area's height: 64 + 440 = 504 leaves room below for the registration line.
constexpr int kHauteurZoneMax = 440;
// Rows of the lists are 28 pixels high (the list heights are 28 x rows + 4)
// and their text 17: at a laptop's scale a row is a target a child hits and
// reads, about 36 pixels high.
constexpr int kHauteurLigne = 28;
constexpr int kPixelsPoliceListe = 17;
// The form of the registration and code steps.
constexpr int kXForm = 200;

} // namespace

// Builds every control of every step once, then hides them all; nothing is shown until showEvent
// runs the first step.
Tident::Tident(SessionState &state, const Environment &env, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_ident(state)
{
    // Nothing of the identification needs the clock or the system yet; the
    // parameter keeps the constructor in line with the other windows.
    Q_UNUSED(env);
    setObjectName(QStringLiteral("Tident"));
    setWindowTitle(QStringLiteral("Identification"));
    resize(kLargeur, kHauteur);
    // Controls are parented to the frame's content and positioned in the design's coordinates.
    auto *cadre = new ActivityWindowFrame(this, QStringLiteral("fond"), QStringLiteral("Identification"),
                                          ActivityWindowFrame::Ecran::Occupe, QSize(kLargeur, kHauteur),
                                          ActivityWindowFrame::Habit::Peint);
    m_fond = cadre->contenu();
    // hauteurLigne depends on the current scale, so each scale change resets the rows' size hints
    // of every list.
    connect(cadre->scaler(), &DesignScaler::scaleChanged, this, &Tident::metHauteursLignes);

    label_classe = label(QStringLiteral("label_classe"), QStringLiteral("Clique sur ta classe:"), 14);
    label_classe->setGeometry(kMarge, 20, 400, 30);
    PanelClasse = label(QStringLiteral("PanelClasse"), QString(), 12);
    PanelClasse->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelClasse->setAlignment(Qt::AlignCenter);
    PanelClasse->setGeometry(430, 16, 180, 34);
    ButtonChangerClasse = bouton(QStringLiteral("ButtonChangerClasse"), QStringLiteral("Changer  classe"));
    ButtonChangerClasse->setGeometry(620, 16, 160, 34);

    // The scroll area scrolls the class or name lists when their total width passes the 760 pixels
    // of the zone.
    m_zone = new QScrollArea(m_fond);
    m_zone->setObjectName(QStringLiteral("zone_listes"));
    m_zone->setAccessibleName(QStringLiteral("Listes"));
    m_zone->setFrameShape(QFrame::NoFrame);
    m_zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_zone->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_contenu = new QWidget;
    m_contenu->setObjectName(QStringLiteral("contenu_listes"));
    m_zone->setWidget(m_contenu);
    // Not resizable, so m_contenu keeps the size placeListes gives it and the area can scroll over
    // it.
    m_zone->setWidgetResizable(false);
    // Let the window's background show around the lists.
    m_zone->viewport()->setAutoFillBackground(false);
    m_contenu->setAutoFillBackground(false);
    // The lists of classes or names come when a step shows them (liste):
    // a first start at home shows the registration form and none of them.
    ListBox_autre = new QListWidget(m_contenu);
    ListBox_autre->setObjectName(QStringLiteral("ListBox_autre"));
    ListBox_autre->setAccessibleName(QStringLiteral("aucune"));
    ListBox_autre->addItem(Identification::kAucune);
    connect(ListBox_autre, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListBoxClick(ListBox_autre, ListBox_autre->row(item)); });
    // The filter turns Enter and Space on the list into a click on its current row.
    ListBox_autre->installEventFilter(this);

    label_inscription = label(QStringLiteral("label_inscription"), QString(), 12);
    button_inscription = bouton(QStringLiteral("button_inscription"), QStringLiteral("Inscription"));
    Button_oui = bouton(QStringLiteral("Button_oui"), QStringLiteral("Oui"));
    Button_non = bouton(QStringLiteral("Button_non"), QStringLiteral("Non"));

    Label_nom = label(QStringLiteral("Label_nom"), QStringLiteral("Nom de famille:"), 14);
    Label_nom->setGeometry(kXForm, 120, 400, 30);
    Edit_nom = new QLineEdit(m_fond);
    Edit_nom->setObjectName(QStringLiteral("Edit_nom"));
    Edit_nom->setAccessibleName(QStringLiteral("Nom de famille"));
    Edit_nom->setGeometry(kXForm, 152, 400, 38);
    label_prenom = label(QStringLiteral("label_prenom"), QStringLiteral("Prénom:"), 14);
    label_prenom->setGeometry(kXForm, 204, 400, 30);
    Edit_prenom = new QLineEdit(m_fond);
    Edit_prenom->setObjectName(QStringLiteral("Edit_prenom"));
    Edit_prenom->setAccessibleName(QStringLiteral("Prénom"));
    Edit_prenom->setGeometry(kXForm, 236, 400, 38);
    Button_id = bouton(QStringLiteral("Button_id"), QStringLiteral("OK"));
    Button_id->setGeometry(kXForm, 290, 100, 36);
    Button_retour = bouton(QStringLiteral("Button_retour"), QStringLiteral("Retour à la liste"));
    Button_retour->setGeometry(kXForm + 120, 290, 190, 36);

    label_tape_code = label(QStringLiteral("label_tape_code"), QStringLiteral("Tape ton code:"), 14);
    label_tape_code->setGeometry(kXForm, 120, 400, 30);
    Edit_code = new QLineEdit(m_fond);
    Edit_code->setObjectName(QStringLiteral("Edit_code"));
    Edit_code->setAccessibleName(QStringLiteral("Code"));
    Edit_code->setGeometry(kXForm, 152, 110, 44);
    label_code_inconnu = label(QStringLiteral("label_code_inconnu"), QStringLiteral("code inconnu"), 14);
    // Red text for the unknown-code message.
    QPalette rouge = label_code_inconnu->palette();
    rouge.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    label_code_inconnu->setPalette(rouge);
    label_code_inconnu->setGeometry(kXForm + 130, 158, 200, 30);
    Button_code_inconnu = bouton(QStringLiteral("Button_code_inconnu"), QStringLiteral("OK"));
    Button_code_inconnu->setGeometry(kXForm + 340, 156, 80, 36);

    label_code = label(QStringLiteral("label_code"), QStringLiteral("Ton code est:"), 14);
    label_code->setGeometry(kXForm, 350, 400, 30);
    Panel_code = label(QStringLiteral("Panel_code"), QString(), 28);
    Panel_code->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel_code->setAlignment(Qt::AlignCenter);
    Panel_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Panel_code->setGeometry(kXForm, 384, 160, 60);
    label_cahier = label(QStringLiteral("label_cahier"), QStringLiteral("Note-le sur ton cahier"), 14);
    label_cahier->setGeometry(kXForm + 180, 398, 300, 30);
    Button_code = bouton(QStringLiteral("Button_code"), QStringLiteral("OK"));
    Button_code->setGeometry(kXForm, 460, 100, 36);

    connect(ButtonChangerClasse, &QPushButton::clicked, this, &Tident::ButtonChangerClasseClick);
    connect(button_inscription, &QPushButton::clicked, this, &Tident::button_inscriptionClick);
    // "Non" to "Est-ce ton nom?" leads to registration, the same as the Inscription button.
    connect(Button_non, &QPushButton::clicked, this, &Tident::button_inscriptionClick);
    connect(Button_oui, &QPushButton::clicked, this, &Tident::Button_ouiClick);
    connect(Button_id, &QPushButton::clicked, this, &Tident::Button_idClick);
    connect(Button_retour, &QPushButton::clicked, this, &Tident::Button_retourClick);
    connect(Button_code, &QPushButton::clicked, this, &Tident::Button_codeClick);
    connect(Button_code_inconnu, &QPushButton::clicked, this, &Tident::Button_code_inconnuClick);
    // Both name fields share one handler, which filters both and decides whether OK can be
    // pressed.
    connect(Edit_nom, &QLineEdit::textChanged, this, &Tident::Edit_nom_prenomChange);
    connect(Edit_prenom, &QLineEdit::textChanged, this, &Tident::Edit_nom_prenomChange);
    connect(Edit_code, &QLineEdit::textChanged, this, &Tident::Edit_codeChange);
    // The filter gives the fields their Enter, arrow and Tab moves between name, first name and
    // OK.
    Edit_nom->installEventFilter(this);
    Edit_prenom->installEventFilter(this);
    Edit_code->installEventFilter(this);

    cacheTout();
}

// Creates a bold label on the design at the given point size.
QLabel *Tident::label(const QString &nom, const QString &texte, int taillePoints)
{
    auto *l = new QLabel(texte, m_fond);
    l->setObjectName(nom);
    QFont f = l->font();
    f.setPointSize(taillePoints);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The entry fields' large fonts come when a step shows the field: a font is
// loaded when text is first measured in it, and a start whose step shows no
// field, or not this one, need not pay for it.
void Tident::grandePolice(QLineEdit *champ, int taillePoints)
{
    // Starts from the dialog's font rather than the field's own, so only the size changes.
    QFont f = font();
    f.setPointSize(taillePoints);
    champ->setFont(f);
}

// The 120 × 34 size is a default; callers that place the button set its geometry afterwards.
QPushButton *Tident::bouton(const QString &nom, const QString &texte)
{
    auto *b = new QPushButton(texte, m_fond);
    b->setObjectName(nom);
    QFont f = b->font();
    f.setPointSize(12);
    b->setFont(f);
    b->resize(120, 34);
    return b;
}

// Returns the numbered list (1 for the first), first creating any missing lists in order, hidden
// and wired to ListBoxClick. So m_listes[i] is always "ListBox(i+1)", and liste(3) on an empty set
// creates three lists. numero must be at least 1.
QListWidget *Tident::liste(int numero)
{
    while (m_listes.size() < numero) {
        auto *l = new QListWidget(m_contenu);
        l->setObjectName(QStringLiteral("ListBox%1").arg(m_listes.size() + 1));
        l->setAccessibleName(l->objectName());
        l->hide();
        connect(l, &QListWidget::itemClicked, this, [this, l](QListWidgetItem *item) { ListBoxClick(l, l->row(item)); });
        l->installEventFilter(this);
        m_listes.append(l);
    }
    return m_listes[numero - 1];
}

// Gives 1 for the first list; ListBox_autre or any list not in m_listes gives 0, which callers
// reject with n < 1.
int Tident::numeroListe(const QListWidget *l) const
{
    return int(m_listes.indexOf(const_cast<QListWidget *>(l))) + 1;
}

// Each time the dialog is shown, it is centred and the identification starts again from its first
// step.
void Tident::showEvent(QShowEvent *event)
{
    // In the middle of the screen, where a child looks first.
    if (const QScreen *ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    initialisation();
}

// The same soft sky-to-sand background as the main window behind it, painted
// rather than set by a style sheet: the first window of every start must not
// pay for styling each of its controls.
void Tident::paintEvent(QPaintEvent *event)
{
    // Vertical gradient from light blue at the top to pale sand at the bottom, over the whole
    // dialog.
    QPainter painter(this);
    QLinearGradient degrade(0, 0, 0, height());
    degrade.setColorAt(0, QColor(0xbf, 0xe3, 0xff));
    degrade.setColorAt(1, QColor(0xff, 0xf6, 0xd6));
    painter.fillRect(rect(), degrade);
    QDialog::paintEvent(event);
}

// Escape only acts if retour_liste allows it; otherwise it is swallowed and the dialog stays open.
void Tident::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the window with nobody identified; in the
    // registration form it goes back to the list, as "Retour à la liste".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Button_retourClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Also run by "Changer classe", so that button restarts the whole identification, lock keys
// included, from the start values kept in the session state.
void Tident::initialisation()
{
    setWindowTitle(QStringLiteral("Identification"));
    // Puts the Num Lock and Caps Lock keys back to the states kept in the session state.
    LockKeys::fixe_verrouillages(m_state.verrouillage_num_depart, m_state.verrouillage_maj_depart);
    m_ident.initialisation();
    afficheEtape();
}

// Every fixed control of every step is listed here, so a control added to a step must be added too
// or it stays visible on later steps.
void Tident::cacheTout()
{
    const QList<QWidget *> tous{label_classe, PanelClasse, ButtonChangerClasse, m_zone,
                                label_inscription, button_inscription, Button_oui, Button_non,
                                Label_nom, Edit_nom, label_prenom, Edit_prenom, Button_id, Button_retour,
                                label_tape_code, Edit_code, label_code_inconnu, Button_code_inconnu,
                                label_code, Panel_code, label_cahier, Button_code};
    for (QWidget *w : tous)
        w->hide();
    for (QListWidget *l : std::as_const(m_listes))
        l->hide();
    ListBox_autre->hide();
}

// The single place that turns the Identification step into visible controls; every handler ends
// here.
void Tident::afficheEtape()
{
    using Etape = Identification::Etape;
    if (m_ident.etape() == Etape::Terminee) {
        // Closes the dialog with Accepted once the pupil is identified.
        accept();
        return;
    }
    cacheTout();
    // In school mode the chosen class and its "Changer classe" button stay on every step after the
    // class choice.
    if (m_state.mode_ecole && m_ident.etape() != Etape::ChoixClasse) {
        PanelClasse->setText(m_ident.textePanelClasse());
        PanelClasse->show();
        ButtonChangerClasse->show();
    }
    switch (m_ident.etape()) {
    case Etape::ChoixClasse: afficheClasses(); break;
    case Etape::ChoixNom: demande_nom(); break;
    case Etape::SaisieCode: demande_code(); break;
    case Etape::CodeInconnu: code_inconnu(); break;
    case Etape::Inscription: Inscription(); break;
    case Etape::AffichageCode: afficheCode(); break;
    case Etape::Terminee: break;
    }
}

// Lays out one list per column, left to right with 10 pixels between them, each as wide as its
// longest entry: with 14 pixels a character and a margin of 16, a longest entry of 7 characters
// gives 14 × 7 + 16 = 114. The lists have no scroll bars of their own; the scroll area scrolls the
// whole row.
void Tident::placeListes(const QList<QStringList> &colonnes, int largeurCaractere, int marge, bool avecAutre)
{
    QFont police = font();
    police.setPixelSize(kPixelsPoliceListe);
    int x = 0;
    int hauteur = 0;
    for (int k = 0; k < colonnes.size(); ++k) {
        QListWidget *l = liste(k + 1);
        l->clear();
        l->setFont(police);
        l->setUniformItemSizes(true);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        qsizetype plusLong = 0;
        for (const QString &texte : colonnes[k]) {
            auto *item = new QListWidgetItem(texte, l);
            // The row's size hint uses the row height at the current scale, the value
            // metHauteursLignes recomputes, while the list's geometry below stays in design units.
            item->setSizeHint(QSize(0, hauteurLigne()));
            plusLong = std::max(plusLong, texte.size());
        }
        const int largeur = largeurCaractere * int(plusLong) + marge;
        // Tall enough for every row with no scrolling: 10 entries give 28 × 10 + 4 = 284.
        const int h = kHauteurLigne * int(colonnes[k].size()) + 4;
        l->setGeometry(x, 0, largeur, h);
        // No row is preselected, so Enter or Space before any choice passes row −1, which
        // ListBoxClick ignores.
        l->setCurrentRow(-1);
        l->show();
        x += largeur + 10;
        hauteur = std::max(hauteur, h);
    }
    // Lists left over from a step with more columns are emptied and hidden, but kept for reuse by
    // liste.
    for (int k = int(colonnes.size()); k < m_listes.size(); ++k) {
        m_listes[k]->clear();
        m_listes[k]->hide();
    }
    if (avecAutre) {
        ListBox_autre->setFont(police);
        ListBox_autre->item(0)->setSizeHint(QSize(0, hauteurLigne()));
        ListBox_autre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ListBox_autre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // 30 pixels right of the last list, instead of the usual 10.
        const int largeur = largeurCaractere * int(Identification::kAucune.size()) + marge;
        // The x + 20 here and the usual 10 after the previous list give the 30 pixels.
        ListBox_autre->setGeometry(x + 20, 0, largeur, kHauteurLigne + 4);
        ListBox_autre->setCurrentRow(-1);
        ListBox_autre->show();
        x += 20 + largeur + 10;
        hauteur = std::max(hauteur, kHauteurLigne + 4);
    }
    // x − 10 drops the gap after the last list; the minimum of 1 avoids an empty size.
    m_contenu->resize(std::max(x - 10, 1), std::max(hauteur, 1));

    const int largeurZone = kLargeur - 2 * kMarge;
    const bool defile = m_contenu->width() > largeurZone;
    // When the lists are wider than the zone, the horizontal bar's height is added so that it does
    // not cover the last row.
    const int barre = defile ? m_zone->horizontalScrollBar()->sizeHint().height() : 0;
    m_zone->setGeometry(kMarge, kHautZone, largeurZone, std::min(hauteur + barre + 2, kHauteurZoneMax));
    // Each new layout starts scrolled to the left edge.
    m_zone->horizontalScrollBar()->setValue(0);
    m_zone->show();
}

// The rows grow with the lists' font when the window is shown larger.
int Tident::hauteurLigne() const
{
    // The design's row height of 28 at the scale of the design's content.
    return DesignScaler::scaled(kHauteurLigne, DesignScaler::scaleOf(m_fond));
}

void Tident::metHauteursLignes()
{
    // A copy, so that ListBox_autre can be added without entering m_listes, whose positions match
    // the columns.
    QList<QListWidget *> listes = m_listes;
    listes.append(ListBox_autre);
    for (QListWidget *l : std::as_const(listes))
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSizeHint(QSize(0, hauteurLigne()));
}

void Tident::placeSousListes()
{
    // The registration line follows the lists' actual height: 16 pixels below the bottom of the
    // scroll area, measured in design coordinates.
    const int y = enDessin(m_zone).bottom() + 16;
    label_inscription->setGeometry(kMarge, y, 380, 30);
    button_inscription->setGeometry(kMarge + 390, y - 2, 140, 34);
    // Oui and Non take the place of the Inscription button, at the same x; only one of the two
    // sets is shown.
    Button_oui->setGeometry(kMarge + 390, y - 2, 90, 34);
    Button_non->setGeometry(kMarge + 490, y - 2, 90, 34);
}

// One column per level, in the order of m_state.niveaux: ListBoxClick relies on list k holding the
// classes of level k.
void Tident::afficheClasses()
{
    label_classe->setText(QStringLiteral("Clique sur ta classe:"));
    label_classe->show();
    QList<QStringList> colonnes;
    for (const Niveau &n : m_state.niveaux)
        colonnes.append(n.classes);
    placeListes(colonnes, 14, 16, true);
    for (int k = 0; k < colonnes.size(); ++k)
        m_listes[k]->setAccessibleName(QStringLiteral("Classes de %1").arg(m_state.niveaux[k].nom));
    // With no levels, the focus goes to the "no class" list, the only one shown.
    QListWidget *premiere = colonnes.isEmpty() ? ListBox_autre : m_listes.first();
    premiere->setFocus();
}

// With several names the child clicks their own; with one or none the window asks "Est-ce ton
// nom?", where Oui picks the first name and Non goes to registration.
void Tident::demande_nom()
{
    const QStringList noms = m_ident.nomsAffiches();
    const QList<QStringList> colonnes = Identification::colonnes(noms);
    // The columns come from Identification::colonnes; ListBoxClick turns a column and row back
    // into a name index with kNomsParColonne.
    placeListes(colonnes, 15, 12, false);
    for (int k = 0; k < colonnes.size(); ++k)
        m_listes[k]->setAccessibleName(QStringLiteral("Noms, colonne %1").arg(k + 1));
    placeSousListes();
    if (noms.size() > 1) {
        label_classe->setText(QStringLiteral("Clique sur ton nom:"));
        label_classe->show();
        label_inscription->setText(QStringLiteral("Pas dans la liste? Clique ici:"));
        label_inscription->show();
        button_inscription->show();
        m_listes.first()->setFocus();
    } else {
        label_inscription->setText(QStringLiteral("Est-ce ton nom?"));
        label_inscription->show();
        Button_oui->show();
        Button_non->show();
        Button_oui->setFocus();
    }
}

void Tident::demande_code()
{
    label_tape_code->show();
    m_filtrage = true;
    // Cleared under m_filtrage, so emptying the field does not run Edit_codeChange.
    Edit_code->clear();
    m_filtrage = false;
    grandePolice(Edit_code, 20);
    // Enabled again because the unknown-code step disables it.
    Edit_code->setEnabled(true);
    Edit_code->show();
    label_inscription->setText(QStringLiteral("Si tu ne sais pas ton code, clique ici:"));
    // The registration line is placed on the code form here, not under the lists as
    // placeSousListes places it.
    label_inscription->setGeometry(kXForm, 230, 380, 30);
    button_inscription->setGeometry(kXForm + 390, 228, 140, 34);
    label_inscription->show();
    button_inscription->show();
    Edit_code->setFocus();
}

// The wrong code stays visible in the disabled field; OK goes back to code entry.
void Tident::code_inconnu()
{
    grandePolice(Edit_code, 20);
    Edit_code->show();
    Edit_code->setEnabled(false);
    label_code_inconnu->show();
    Button_code_inconnu->show();
    Button_code_inconnu->setFocus();
}

void Tident::Inscription()
{
    // Cleared under m_filtrage so that the handler does not run on the emptied fields.
    m_filtrage = true;
    Edit_nom->clear();
    Edit_prenom->clear();
    m_filtrage = false;
    // Writable again, since the code step sets both fields read-only.
    Edit_nom->setReadOnly(false);
    Edit_prenom->setReadOnly(false);
    grandePolice(Edit_nom, 16);
    grandePolice(Edit_prenom, 16);
    Label_nom->show();
    Edit_nom->show();
    label_prenom->show();
    Edit_prenom->show();
    // OK stays disabled until both fields are long enough (Edit_nom_prenomChange).
    Button_id->setEnabled(false);
    Button_id->show();
    // "Retour à la liste" only when there is a list of pupils to go back to.
    Button_retour->setVisible(!m_ident.listeEleves().isEmpty());
    Edit_nom->setFocus();
}

// Shows the registered name read-only together with the pupil's new code, which can be selected
// with the mouse.
void Tident::afficheCode()
{
    grandePolice(Edit_nom, 16);
    grandePolice(Edit_prenom, 16);
    Label_nom->show();
    Edit_nom->show();
    label_prenom->show();
    Edit_prenom->show();
    Edit_nom->setReadOnly(true);
    Edit_prenom->setReadOnly(true);
    Panel_code->setText(m_state.eleve.code_eleve);
    label_code->show();
    Panel_code->show();
    label_cahier->show();
    Button_code->show();
    Button_code->setFocus();
}

// A row of −1 (no current row) is ignored. In the class step, list n and row r choose class r of
// level n; in the name step, the index is (n − 1) × kNomsParColonne + r, so row 2 of the second
// column is kNomsParColonne + 2. Clicks outside these two steps do nothing.
void Tident::ListBoxClick(QListWidget *l, int ligne)
{
    if (ligne < 0)
        return;
    using Etape = Identification::Etape;
    if (m_ident.etape() == Etape::ChoixClasse) {
        if (l == ListBox_autre) {
            m_ident.choisit_aucune();
        } else {
            const int n = numeroListe(l);
            // Rejects rows and lists that no longer match the levels.
            if (n < 1 || n > m_state.niveaux.size() || ligne >= m_state.niveaux[n - 1].classes.size())
                return;
            m_ident.choisit_classe(m_state.niveaux[n - 1].classes[ligne]);
        }
    } else if (m_ident.etape() == Etape::ChoixNom) {
        const int n = numeroListe(l);
        if (n < 1)
            return;
        m_ident.choisit_eleve((n - 1) * Identification::kNomsParColonne + ligne);
    } else {
        return;
    }
    afficheEtape();
}

void Tident::ButtonChangerClasseClick()
{
    initialisation();
}

void Tident::button_inscriptionClick()
{
    // Run by both Inscription and Non.
    m_ident.demande_inscription();
    afficheEtape();
}

void Tident::Button_ouiClick()
{
    // Index 0 is the single name shown with "Est-ce ton nom?"; the view changes only if the choice
    // succeeds.
    if (m_ident.choisit_eleve(0))
        afficheEtape();
}

void Tident::Button_idClick()
{
    // Checks the button is enabled before acting, since this is also reached from Enter in the
    // first-name field.
    if (!Button_id->isEnabled())
        return;
    QString erreur;
    // Lets the registration ask the child yes/no questions in a dialog over this window.
    const auto question = [this](const QString &titre, const QString &texte) {
        return Dialogs::question(this, titre, texte);
    };
    if (!m_ident.inscription(Edit_nom->text(), Edit_prenom->text(), question, &erreur)) {
        // On failure, the reason from the registration is shown and the child returns to the name
        // field.
        Dialogs::warning(this, QStringLiteral("Inscription"), erreur);
        Edit_nom->setFocus();
        return;
    }
    afficheEtape();
}

void Tident::Button_retourClick()
{
    if (m_ident.retour_liste())
        afficheEtape();
}

void Tident::Button_codeClick()
{
    m_ident.fin_affichage_code();
    afficheEtape();
}

void Tident::Button_code_inconnuClick()
{
    m_ident.demande_code();
    afficheEtape();
}

// Filters both fields whichever one changed. setText fires textChanged again, and m_filtrage stops
// that nested call; the cursor is moved to the end of the filtered text.
void Tident::Edit_nom_prenomChange()
{
    if (m_filtrage)
        return;
    m_filtrage = true;
    for (QLineEdit *e : {Edit_nom, Edit_prenom}) {
        const QString propre = PupilKey::filterName(e->text());
        if (propre != e->text()) {
            e->setText(propre);
            e->setCursorPosition(int(propre.size()));
        }
    }
    m_filtrage = false;
    // OK becomes available only when both fields are long enough.
    Button_id->setEnabled(Identification::champSuffisant(Edit_nom->text())
                          && Identification::champSuffisant(Edit_prenom->text()));
}

// The code is checked as soon as it has four characters after filtering, with no Enter needed.
void Tident::Edit_codeChange()
{
    if (m_filtrage)
        return;
    const QString propre = PupilKey::filterCode(Edit_code->text());
    if (propre != Edit_code->text()) {
        m_filtrage = true;
        Edit_code->setText(propre);
        Edit_code->setCursorPosition(int(propre.size()));
        m_filtrage = false;
    }
    // The step check keeps a text change outside code entry, such as in the unknown-code step,
    // from running a check.
    if (propre.size() == 4 && m_ident.etape() == Identification::Etape::SaisieCode) {
        m_ident.verifie_code(propre);
        afficheEtape();
    }
}

// Acts only on key presses; every other event goes on to the dialog.
bool Tident::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int touche = static_cast<QKeyEvent *>(event)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;

    if (auto *l = qobject_cast<QListWidget *>(watched)) {
        // Enter and Space choose the current row; the other keys return false so the list keeps
        // its own arrow navigation.
        if (entree || touche == Qt::Key_Space) {
            ListBoxClick(l, l->currentRow());
            return true;
        }
        return false;
    }
    // In the family name field, Enter, Down and Tab all move to the first name.
    if (watched == Edit_nom && (entree || touche == Qt::Key_Down || touche == Qt::Key_Tab)) {
        Edit_prenom->setFocus();
        return true;
    }
    if (watched == Edit_prenom) {
        // Tab reaches OK once it can be pressed, so that every button of the
        // window is on the Tab path.
        if (touche == Qt::Key_Tab && Button_id->isEnabled() && Button_id->isVisible()) {
            Button_id->setFocus();
            return true;
        }
        if (touche == Qt::Key_Up || touche == Qt::Key_Tab) {
            Edit_nom->setFocus();
            return true;
        }
        // Enter submits only when OK can be pressed; it is consumed in either case.
        if (entree) {
            if (Button_id->isEnabled() && Button_id->isVisible())
                Button_idClick();
            return true;
        }
    }
    // Enter in the code field must not reach a default button of the window.
    if (watched == Edit_code && entree)
        return true;
    return QDialog::eventFilter(watched, event);
}
