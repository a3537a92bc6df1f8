/*
 * Makes a menu tile that sits at a fixed place in the design area. A click closes the activity
 * dialog through its ordinary close path. Return and Enter click it when it has the focus; held
 * keys press it only once.
 */
#include "widgets/ReturnToMenuButton.h"

#include "widgets/TileIcon.h"

#include <QDialog>
#include <QKeyEvent>

ReturnToMenuButton::ReturnToMenuButton(QDialog *activite, QWidget *fond)
    : QToolButton(fond)
{
    setObjectName(QStringLiteral("Button_retour_menu"));
    setText(QStringLiteral("Retour\nau menu"));
    setToolTip(QStringLiteral("Retour au menu"));
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(14);
    police.setBold(true);
    setFont(police);
    setIcon(tuileIcone(QColor(0x1e, 0x88, 0xe5), QStringLiteral("⌂"), 17));
    setIconSize(QSize(44, 36));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    setStyleSheet(QStringLiteral(
        "QToolButton { color: #0d3c78; background: rgba(255, 255, 255, 200); border: 2px solid #7fb7e6; "
        "border-radius: 10px; padding: 2px; }"
        "QToolButton:hover { background: #fff3c4; }"
        "QToolButton:pressed { background: #ffe082; border-color: #ffb300; }"
        "QToolButton:focus { border: 3px solid #1e88e5; }"));
    // These are design-pixel coordinates in the activity's design area, the same for every
    // activity.
    setGeometry(kGauche, kHaut, kLargeur, kHauteur);
    // The close box's own road: the window's close handling records the work.
    connect(this, &QToolButton::clicked, activite, &QWidget::close);
}

void ReturnToMenuButton::keyPressEvent(QKeyEvent *event)
{
    // The key is handled here as well as by any application-wide filter; it is accepted so the
    // dialog never receives it and presses its default button, and auto-repeat is ignored so a
    // held key closes only once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
