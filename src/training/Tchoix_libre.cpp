/*
 * A modal dialog where the pupil ticks which objective tables to work, with number 11 standing for
 * the squares. The constructor builds one check box per table number in two columns. Each
 * application-driven show reloads the choice model `m_choix` from the session and lays out only
 * the boxes it makes visible. Every click goes through the model, and `montre_choix` then redraws
 * all boxes, the advice colour and the total from it. OK turns the chosen keys into products
 * stored in the session, or rejects when there are none.
 */
#include "training/Tchoix_libre.h"

#include "core/Catalogue.h"
#include "core/SessionState.h"
#include "widgets/DesignScaler.h"
#include "widgets/PupilLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

Tchoix_libre::Tchoix_libre(SessionState &state, const Environment &, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("Tchoix_libre"));
    setAccessibleName(QStringLiteral("Séance de travail: choix libre"));
    setWindowTitle(QStringLiteral("Séance de travail: choix libre"));
    setModal(true);
    setFixedSize(420, 420);
    // Text a child reads without leaning to the screen, set on each control
    // so that each is shown at the scale of the window below.
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(16);
    police.setBold(true);
    setFont(police);

    // Places one box per number down a column starting at y = 16, 30 px apart: the third box of a
    // column sits at y = 76. Number 11 is labelled "Carrés"; every other number takes its name
    // from the catalogue.
    auto ajoute = [this](const QList<int> &numeros, int x) {
        int y = 16;
        for (int n : numeros) {
            const QString texte = n == 11 ? QStringLiteral("Carrés")
                                          : Catalogue::nom_table(Catalogue::cle_table(n), 2);
            auto *c = new QCheckBox(texte, this);
            c->setObjectName(QStringLiteral("CheckBox%1").arg(n));
            c->setGeometry(x, y, 160, 26);
            c->setFont(font());
            // Each handler captures its own table number, so one slot serves every box.
            connect(c, &QCheckBox::clicked, this, [this, n](bool coche) { CheckBox_Click(n, coche); });
            m_cases.insert(n, c);
            y += 30;
        }
    };
    // Classic tables go in the left column (x = 40), extended ones in the right (x = 230).
    ajoute(ObjectiveTables::numeros_classiques(), 40);
    ajoute(ObjectiveTables::numeros_etendus(), 230);

    m_conseil = new QLabel(QStringLiteral("Conseil: travaille une ou deux tables au maximum"), this);
    m_conseil->setObjectName(QStringLiteral("Label_conseil"));
    m_conseil->setGeometry(16, 300, 396, 24);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("Label1"));
    m_total->setGeometry(20, 330, 380, 24);
    // Both labels are bold, so the advice and the total stand out from the box captions.
    QFont gras = m_total->font();
    gras.setBold(true);
    m_conseil->setFont(gras);
    m_total->setFont(gras);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(100, 370, 100, 32);
    ok->setDefault(true);
    ok->setFont(police);
    connect(ok, &QPushButton::clicked, this, &Tchoix_libre::Button1Click);
    auto *annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("Button2"));
    annuler->setGeometry(220, 370, 100, 32);
    annuler->setFont(police);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    PupilLook::habille(this, this);
    // Drawn for the 800 × 600 windows; shown at the scale of the one it opens over.
    (new DesignScaler(this))->setFollowsParentWindow(true);
}

void Tchoix_libre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window.
    // Skipping them keeps the pupil's ticks until the dialog is opened again.
    if (!event->spontaneous())
        FormShow();
}

void Tchoix_libre::FormShow()
{
    // Each opening starts again from the session's objectives and ranking, so clicks from an
    // earlier opening are not kept.
    m_choix.initialise(m_state.objectifs, m_state.classement_tables);
    // The visible boxes stand one under the other, classic tables on the left.
    int yClassiques = 16;
    int yEtendues = 16;
    for (auto it = m_cases.cbegin(); it != m_cases.cend(); ++it) {
        const bool visible = m_choix.visibles().contains(it.key());
        it.value()->setVisible(visible);
        if (!visible)
            continue;
        // Keys below 10 advance the left counter and the others the right one. Visible keys 2, 5
        // and 11 give 2 at y = 16, 5 at y = 46 and 11 at y = 16 in the right column.
        int &y = it.key() < 10 ? yClassiques : yEtendues;
        it.value()->move(enDessin(it.value()).x(), y);
        y += 30;
    }
    m_conseil->setVisible(m_choix.conseil_visible());
    montre_choix();
    // A default with no box gives a null pointer, and the focus then stays where it was.
    if (QCheckBox *c = m_cases.value(m_choix.defaut()))
        c->setFocus();
}

void Tchoix_libre::CheckBox_Click(int numero, bool coche)
{
    // The model may refuse the click or change other ticks, so the click's own state is not
    // trusted on its own.
    m_choix.bascule(numero, coche);
    montre_choix();
}

void Tchoix_libre::montre_choix()
{
    // `setChecked` does not emit `clicked`, so this redraw never calls `CheckBox_Click` back.
    for (auto it = m_cases.cbegin(); it != m_cases.cend(); ++it)
        it.value()->setChecked(m_choix.coches().contains(it.key()));
    m_conseil->setStyleSheet(m_choix.conseil_rouge() ? QStringLiteral("color: rgb(255,0,0);")
                                                     : QStringLiteral("color: rgb(0,0,255);"));
    m_total->setText(m_choix.texte_total());
}

void Tchoix_libre::Button1Click()
{
    // Only the keys the model holds as chosen count, not the boxes' own state.
    const QStringList produits = Catalogue::liste_produits_tables(m_choix.cles());
    // No objective table to choose from: the training keeps what it has.
    if (produits.isEmpty()) {
        reject();
        return;
    }
    // The session is written only on this path. Cancel and the empty case leave the products to
    // memorise untouched.
    m_state.produits_a_memoriser = produits;
    accept();
}
