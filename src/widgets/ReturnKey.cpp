#include "widgets/ReturnKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

namespace {

class FiltreEntree : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Push buttons, the main window's tool buttons, the games' level
        // buttons; a check box or a radio button is set with Space, and Return
        // there keeps its meaning in a box (its default button).
        auto *bouton = qobject_cast<QAbstractButton *>(watched);
        if (!bouton || qobject_cast<QCheckBox *>(bouton) || qobject_cast<QRadioButton *>(bouton))
            return false;
        if (!bouton->hasFocus() || !bouton->isEnabled() || !bouton->isVisible())
            return false;
        const auto *touche = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers autres = touche->modifiers() & ~Qt::KeypadModifier;
        if ((touche->key() != Qt::Key_Return && touche->key() != Qt::Key_Enter) || autres != Qt::NoModifier
            || touche->isAutoRepeat())
            return false;
        bouton->click();
        return true;
    }
};

} // namespace

void installeToucheEntree(QApplication &app)
{
    static QPointer<QObject> filtre;
    if (filtre)
        return;
    filtre = new FiltreEntree(&app);
    app.installEventFilter(filtre);
}
