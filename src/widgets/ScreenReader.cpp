#include "widgets/ScreenReader.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef TABULON_HAVE_QTDBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

namespace {

#ifdef TABULON_HAVE_QTDBUS
// An object reference on the accessibility bus: (bus name, object path).
struct ReferenceObjet
{
    QString service;
    QDBusObjectPath chemin;
};

QDBusArgument &operator<<(QDBusArgument &a, const ReferenceObjet &r)
{
    a.beginStructure();
    a << r.service << r.chemin;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, ReferenceObjet &r)
{
    a.beginStructure();
    a >> r.service >> r.chemin;
    a.endStructure();
    return a;
}
#endif

} // namespace

#ifdef TABULON_HAVE_QTDBUS
Q_DECLARE_METATYPE(ReferenceObjet)
#endif

namespace {

// The control that took the focus in this turn of the event loop.
QPointer<QWidget> focusDuTour;

// Tells the reader that the control's description is now its current one.
void envoie(QWidget *controle)
{
#if defined(TABULON_HAVE_QTDBUS) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.4 tells the accessibility bus of a description change with the
    // object itself where the new text belongs, and the reader, finding no
    // text, says nothing. The same change is sent again here as the reader
    // expects it, on Qt's own connection to that bus and under the object's
    // path there, so that the reader finds the control it already knows.
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(controle);
    if (!bus.isConnected() || !interface)
        return;
    static const QMetaType type = qDBusRegisterMetaType<ReferenceObjet>();
    Q_UNUSED(type);
    const QString chemin =
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(interface));
    QDBusMessage signal = QDBusMessage::createSignal(chemin, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(controle->accessibleDescription()))
           << QVariant::fromValue(
                  ReferenceObjet{bus.baseService(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/null"))});
    bus.send(signal);
#else
    // Elsewhere the toolkit's own notice of the change carries the text.
    Q_UNUSED(controle);
#endif
}

} // namespace

namespace ScreenReader {

void annonce(QWidget *controle, const QString &texte)
{
    if (!controle)
        return;
    controle->setAccessibleDescription(texte);
    // A control taking the focus is read with its description: the change
    // is told only to a control that had it before this turn, so it is
    // heard once.
    if (controle->hasFocus() && controle != focusDuTour)
        envoie(controle);
}

QWidget *annonceAuFocus(QWidget *fenetre, const QString &texte)
{
    if (!fenetre)
        return nullptr;
    QWidget *controle = fenetre->focusWidget();
    if (!controle || !controle->isVisible())
        return nullptr;
    annonce(controle, texte);
    return controle;
}

void prendLeFocus(QWidget *controle)
{
    if (!controle || controle->hasFocus())
        return;
    controle->setAccessibleDescription(QString());
    controle->setFocus();
    if (!focusDuTour)
        QTimer::singleShot(0, [] { focusDuTour = nullptr; });
    focusDuTour = controle;
}

} // namespace ScreenReader
