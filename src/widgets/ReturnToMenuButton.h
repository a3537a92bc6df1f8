#pragma once

#include <QToolButton>

class QDialog;

// "Retour au menu": the way back every activity window shows in the same
// place, the bottom left corner of its design, as a tile of the main
// window's menu. It closes the window as its close box does, so that what
// the close box records is recorded, and asks nothing. It is reached with
// Tab and pressed with Space or Return when it has the focus; being no push
// button, it is never the default button that a Return typed in an answer
// field would press.
class ReturnToMenuButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int kGauche = 10;
    static constexpr int kHaut = 504;
    static constexpr int kLargeur = 96;
    static constexpr int kHauteur = 86;

    // Placed on the design area fond of the activity window.
    ReturnToMenuButton(QDialog *activite, QWidget *fond);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
