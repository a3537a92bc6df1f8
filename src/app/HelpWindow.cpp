#include "app/HelpWindow.h"

#include "widgets/PupilLook.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

static void chargeRessourcesAide()
{
    // The page lives in the widgets library; a static library only keeps it
    // when something asks for it by name.
    Q_INIT_RESOURCE(aide);
}

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
{
    chargeRessourcesAide();
    setObjectName(QStringLiteral("HelpWindow"));
    setAccessibleName(QStringLiteral("Aide"));
    setWindowTitle(QStringLiteral("Aide"));
    resize(640, 520);

    m_texte = new QTextBrowser(this);
    m_texte->setObjectName(QStringLiteral("TexteAide"));
    m_texte->setAccessibleName(QStringLiteral("Texte de l'aide"));
    m_texte->setOpenExternalLinks(false);
    m_texte->setSource(QUrl(QStringLiteral("qrc:/aide/aide.html")));

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *fermer = boutons->button(QDialogButtonBox::Close);
    fermer->setText(QStringLiteral("Fermer"));
    fermer->setObjectName(QStringLiteral("Button_fermer"));
    fermer->setAccessibleName(QStringLiteral("Fermer"));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_texte);
    layout->addWidget(boutons);
    PupilLook::habille(this, this);
}

void HelpWindow::affiche_sommaire()
{
    // Most of the screen and text a child reads from his chair: the box and
    // its text grow with the screen it opens on.
    const QWidget *proprietaire = parentWidget() ? parentWidget() : this;
    if (const QScreen *ecran = proprietaire->screen()) {
        const QRect zone = ecran->availableGeometry();
        resize(std::max(640, zone.width() * 60 / 100), std::max(520, zone.height() * 85 / 100));
        move(zone.center() - rect().center());
        QFont police = m_texte->font();
        police.setPixelSize(std::max(16, zone.height() / 45));
        m_texte->setFont(police);
    }
    m_texte->setSource(QUrl(QStringLiteral("qrc:/aide/aide.html#sommaire")));
    m_texte->scrollToAnchor(QStringLiteral("sommaire"));
    show();
    raise();
    activateWindow();
    m_texte->setFocus();
}
