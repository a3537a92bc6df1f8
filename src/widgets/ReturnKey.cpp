#include "widgets/ReturnKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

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
        auto *bouton = qobject_cast<QPushButton *>(watched);
        if (!bouton || !bouton->hasFocus() || !bouton->isEnabled() || !bouton->isVisible())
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
