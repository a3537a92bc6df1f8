/*
 * Builds a modal message box that is shown without blocking; the caller then continues from its
 * signals. montre sets the title, the comment and the button, then shows the box. The stored
 * comment text also serves as the box's state: OK on the first-test text turns it into "PRÊT?", OK
 * on "PRÊT?" hides the button and starts a one-second countdown from 4, and OK on any other text
 * closes the box. Every comment change lays the box out again and goes to the screen reader. On
 * closing, done chooses its signals from the title and the comment.
 */
#include "widgets/Tboite_message.h"

#include "widgets/DesignScaler.h"
#include "widgets/PupilLook.h"
#include "widgets/ScreenReader.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr QChar kCR = QChar(13);
constexpr int kMarge = 16;
// Keeps a usable width for short comments such as one countdown digit.
constexpr int kLargeurPanelMin = 180;

} // namespace

Tboite_message::Tboite_message(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Tboite_message"));
    setModal(true);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("panel1"));
    m_panel->setAccessibleName(QStringLiteral("Cadre du message"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);

    m_commentaireLabel = new QLabel(m_panel);
    m_commentaireLabel->setObjectName(QStringLiteral("Commentaire"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    m_commentaireLabel->setFont(f);
    m_commentaireLabel->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    m_commentaireLabel->setTextFormat(Qt::PlainText);

    m_bouton = new QPushButton(QStringLiteral("OK"), this);
    m_bouton->setObjectName(QStringLiteral("Button_OK"));
    QFont policeBouton(QStringLiteral("Arial"));
    policeBouton.setPixelSize(16);
    policeBouton.setBold(true);
    m_bouton->setFont(policeBouton);
    m_bouton->setDefault(true);
    m_bouton->setAutoDefault(true);
    connect(m_bouton, &QPushButton::clicked, this, &Tboite_message::Button_OKClick);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Tboite_message::Timer1Timer);
    PupilLook::habilleMessage(this);
    // The box is drawn in pixels for the 800 × 600 windows, and shown at the
    // scale of the window it opens over.
    (new DesignScaler(this))->setFollowsParentWindow(true);
}

QString Tboite_message::texte_premier_test()
{
    return QStringLiteral("Tu dois répondre avec le clavier.") + kCR + QStringLiteral(" La vitesse compte!");
}

QString Tboite_message::texte_trop_long()
{
    return QStringLiteral("Trop long") + QStringLiteral("!");
}

QString Tboite_message::texte_pret()
{
    return QStringLiteral("PRÊT?");
}

void Tboite_message::montre(const QString &titre, const QString &commentaire, const QString &bouton)
{
    setWindowTitle(titre);
    setCommentaire(commentaire);
    m_bouton->setText(bouton);
    if (!isVisible())
        show();
}

void Tboite_message::setCommentaire(const QString &commentaire)
{
    m_commentaire = commentaire;
    // The stored texts break lines with a lone CR; the label breaks on LF.
    QString affiche = commentaire;
    affiche.replace(kCR, QLatin1Char('\n'));
    m_commentaireLabel->setText(affiche);
    ajuste_dimensions();
    // The comment changes in place ("PRÊT?", the countdown): it is heard from
    // the control that has the focus, the button, or the panel once the
    // button is hidden.
    ScreenReader::annonce(m_bouton->isHidden() ? static_cast<QWidget *>(m_panel) : m_bouton, affiche.simplified());
}

void Tboite_message::ajuste_dimensions()
{
    m_commentaireLabel->adjustSize();
    const QSize c = enDessin(m_commentaireLabel).size();
    // A label 100 wide gives a panel max(180, 132) = 180 wide; the label is centred across it and
    // placed 16 below its top.
    const int largeurPanel = std::max(kLargeurPanelMin, c.width() + 32);
    const int hauteurPanel = c.height() + 32;
    m_panel->setGeometry(kMarge, kMarge, largeurPanel, hauteurPanel);
    m_commentaireLabel->move((largeurPanel - c.width()) / 2, 16);

    const int largeur = largeurPanel + 2 * kMarge;
    m_bouton->adjustSize();
    // The button is never smaller than 90 × 28, even for "OK".
    const QSize b(std::max(90, enDessin(m_bouton).width()), std::max(28, enDessin(m_bouton).height()));
    // The panel ends at 16 + c.height() + 32, so the button starts 32 below it; for a 20-high
    // label the panel ends at 68 and the button starts at 100.
    const int hautBouton = c.height() + 80;
    m_bouton->setGeometry((largeur - b.width()) / 2, hautBouton, b.width(), b.height());
    // The height fits the button and bottom margin, or the panel and its margins when the button
    // is hidden.
    setFixedSize(largeur, std::max(hautBouton + b.height() + kMarge, kMarge + hauteurPanel + kMarge));
}

void Tboite_message::showEvent(QShowEvent *event)
{
    // A box shown again starts clean: a countdown left running is stopped and the button hidden
    // during a countdown is back.
    m_timer->stop();
    m_bouton->show();
    ajuste_dimensions();
    // A fixed position is relative to the parent and mapped to screen coordinates; without a
    // parent it is used as a screen point.
    if (!m_position.isNull()) {
        const QWidget *p = parentWidget();
        move(p ? p->mapToGlobal(m_position) : m_position);
    } else if (const QWidget *p = parentWidget()) {
        move(p->mapToGlobal(QPoint((p->width() - width()) / 2, (p->height() - height()) / 2)));
    }
    QDialog::showEvent(event);
    // The text is set as the button's description before the button takes the focus, so it is read
    // with the focus.
    ScreenReader::annonce(m_bouton, m_commentaireLabel->text().simplified());
    m_bouton->setFocus();
}

void Tboite_message::Button_OKClick()
{
    // Only the exact fixed texts start the sequence; any other comment makes OK close the box.
    if (m_commentaire == texte_premier_test()) {
        setCommentaire(texte_pret());
        m_bouton->setText(QStringLiteral("OUI"));
    } else if (m_commentaire == texte_pret()) {
        m_bouton->hide();
        setCommentaire(QStringLiteral("4"));
        // The button is hidden, so the focus moves to the panel; the countdown digits are
        // announced from it.
        m_panel->setFocus();
        m_timer->start();
    } else {
        accept();
    }
}

void Tboite_message::Timer1Timer()
{
    // From "4", three ticks show 3, 2 and 1; the fourth tick finds 1 and accepts, so each digit
    // stays one second.
    const int n = m_commentaire.toInt();
    if (n > 1)
        setCommentaire(QString::number(n - 1));
    else
        accept();
}

void Tboite_message::done(int resultat)
{
    // Whatever closes the box (the button, the countdown, Escape, the
    // window's close button), the caller is told what to do next.
    m_timer->stop();
    // A box that is not shown only closes, without telling the caller anything.
    if (!isVisible()) {
        QDialog::done(resultat);
        return;
    }
    // Title and comment are copied before closing, so a slot that shows the box again from the
    // first signal cannot change what the later checks compare.
    const QString titre = windowTitle();
    const QString commentaire = m_commentaire;
    QDialog::done(resultat);
    // The checks are independent: a box whose title and comment both match emits both signals, in
    // this order.
    if (titre == QStringLiteral("Premier test"))
        emit premierTestPret();
    if (commentaire == texte_trop_long())
        emit tropLongFerme();
    if (titre == QStringLiteral("DEUXIÈME CHANCE!"))
        emit deuxiemeChanceFermee();
}
