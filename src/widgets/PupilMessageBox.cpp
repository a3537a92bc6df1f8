/*
 * Builds a modal box laid out by hand in design pixels. The text's wrapped size is measured first
 * and fixes the panel, the button row and the box's fixed size. Each button records its own index
 * in m_choix and accepts the dialog. A DesignScaler then shows the whole layout at the scale of
 * the window below. pourEleve decides whether a widget's window is one of these scaled pupil
 * windows.
 */
#include "widgets/PupilMessageBox.h"

#include "widgets/DesignScaler.h"
#include "widgets/PupilLook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widest the text may be, in design pixels; the text is also measured at this wrap width.
constexpr int kLargeurTexte = 460;

} // namespace

PupilMessageBox::PupilMessageBox(QWidget *parent, const QString &titre, const QString &texte,
                                 const QStringList &boutons, int defaut)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BoiteEleve"));
    setWindowTitle(titre);
    setAccessibleName(titre);
    setModal(true);

    auto *fond = new QWidget(this);
    fond->setObjectName(QStringLiteral("fond"));
    PupilLook::habilleMessage(this);
    auto *panneau = new QFrame(fond);
    panneau->setObjectName(QStringLiteral("Panel_message"));
    m_texte = new QLabel(texte, panneau);
    m_texte->setObjectName(QStringLiteral("Texte_message"));
    // Plain text, so a caption that looks like markup is shown as typed.
    m_texte->setTextFormat(Qt::PlainText);
    m_texte->setWordWrap(true);
    m_texte->setAlignment(Qt::AlignCenter);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(20);
    police.setBold(true);
    m_texte->setFont(police);
    m_texte->setStyleSheet(QStringLiteral("color: blue; background: transparent; border: none;"));

    // Laid out once in design pixels; the scaler shows the box at the scale
    // of the window it covers.
    const QFontMetrics mesure(police);
    // Measuring inside a 460-wide rectangle with wrapping gives the height the wrapped lines need;
    // the 10000 height only leaves room.
    const QRect place = mesure.boundingRect(QRect(0, 0, kLargeurTexte, 10000), Qt::AlignCenter | Qt::TextWordWrap,
                                            texte);
    // A short text measuring 120 wide gets 128 and is raised to 260, so the box never shrinks
    // below that; a long one stops at 460 and wraps. Eight pixels of slack keep glyph edges from
    // being clipped.
    const int largeurTexte = std::clamp(place.width() + 8, 260, kLargeurTexte);
    const int hauteurTexte = place.height() + 8;
    const int marge = 18;
    panneau->setGeometry(marge, marge, largeurTexte + 2 * marge, hauteurTexte + 2 * marge);
    m_texte->setGeometry(marge, marge, largeurTexte, hauteurTexte);

    QFont policeBouton(QStringLiteral("Arial"));
    policeBouton.setPixelSize(18);
    policeBouton.setBold(true);
    const int largeurBouton = 130;
    const int hauteurBouton = 46;
    const int ecart = 20;
    const int largeurTotale = largeurTexte + 4 * marge;
    // Two buttons take 2 × 130 + 20 = 280; with a 260-wide text the box is 260 + 72 = 332 wide, so
    // the first button starts at (332 − 280) / 2 = 26.
    const int rangee = int(boutons.size()) * largeurBouton + int(boutons.size() - 1) * ecart;
    // The buttons sit one margin below the panel, whose bottom is at marge + hauteurTexte + 2 ×
    // marge.
    const int hautBoutons = marge + hauteurTexte + 2 * marge + marge;
    for (int i = 0; i < boutons.size(); ++i) {
        auto *b = new QPushButton(boutons.at(i), fond);
        b->setObjectName(QStringLiteral("Bouton_%1").arg(i));
        b->setFont(policeBouton);
        b->setAutoDefault(false);
        b->setGeometry((largeurTotale - rangee) / 2 + i * (largeurBouton + ecart), hautBoutons, largeurBouton,
                       hauteurBouton);
        // Each button reports its own index; a box closed any other way keeps m_choix at −1.
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_choix = i;
            accept();
        });
        m_boutons << b;
    }
    // A box without buttons (a notice that waits for the program) ends below its text.
    const QSize taille(largeurTotale, m_boutons.isEmpty() ? hautBoutons : hautBoutons + hauteurBouton + marge);
    fond->resize(taille);
    setFixedSize(taille);
    if (!m_boutons.isEmpty())
        m_boutons.value(std::clamp(defaut, 0, int(m_boutons.size()) - 1))->setFocus();
    (new DesignScaler(this))->setFollowsParentWindow(true);
}

QString PupilMessageBox::texte() const
{
    return m_texte->text();
}

// Any scaler among the window's descendants is examined, but only one whose root lies in that very
// window counts, so a scaler of a child dialog does not make its parent a pupil window. A null
// widget is no pupil window.
bool PupilMessageBox::pourEleve(const QWidget *widget)
{
    if (!widget)
        return false;
    const QWidget *fenetre = widget->window();
    for (const DesignScaler *scaler : fenetre->findChildren<DesignScaler *>())
        if (scaler->root()->window() == fenetre)
            return true;
    return false;
}
