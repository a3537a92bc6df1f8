#include "widgets/AnswerKeyWatch.h"

#include "core/Clock.h"
#include "platform/LockKeys.h"
#include "widgets/AnswerFieldAccessible.h"
#include "widgets/KeyPressTime.h"
#include "widgets/LockKeysRestorer.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

AnswerKeyWatch::AnswerKeyWatch(QWidget *fenetre, QLineEdit *champ, const Clock &clock)
    : QObject(fenetre)
    , m_fenetre(fenetre)
    , m_champ(champ)
    , m_clock(clock)
    , m_verrouillages(new LockKeysRestorer(this))
{
    // Every change of the answer comes from a key, so that each is timed.
    QFont chiffres(QStringLiteral("Arial"));
    chiffres.setPixelSize(36);
    chiffres.setBold(true);
    champ->setFont(chiffres);
    champ->setAlignment(Qt::AlignCenter);
    champ->setContextMenuPolicy(Qt::NoContextMenu);
    champ->setDragEnabled(false);
    champ->setAcceptDrops(false);
    champ->setProperty(kChiffresDirects, true);
    AnswerFieldAccessible::installe(champ);
}

QObject *AnswerKeyWatch::champ_du_chiffre_du_pave(QObject *destinataire, const QEvent *event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous()
        || !destinataire || !QAccessible::isActive())
        return nullptr;
    const auto *touche = static_cast<const QKeyEvent *>(event);
    if (!(touche->modifiers() & Qt::KeypadModifier) || touche->key() < Qt::Key_0 || touche->key() > Qt::Key_9)
        return nullptr;
    // A key comes first to the window, which hands it to its focused control.
    QObject *champ = destinataire->isWindowType() ? QGuiApplication::focusObject() : destinataire;
    return champ && champ->property(kChiffresDirects).toBool() ? champ : nullptr;
}

AnswerKeyWatch::~AnswerKeyWatch()
{
    qApp->removeEventFilter(this);
}

void AnswerKeyWatch::fixe(bool allumes)
{
    // The synthetic presses must not reach the window's own key handling.
    const bool actif = m_actif;
    m_actif = false;
    fixe_verrouillages_reponse(allumes);
    m_actif = actif;
}

void AnswerKeyWatch::fixe_verrouillages_reponse(bool allumes)
{
    bool num = false;
    bool majuscules = allumes;
    // A screen reader may take Caps Lock as its own key (Orca's laptop
    // layout), and a synthetic press of it would reach the reader as the
    // pupil's: with one listening, Caps Lock is left as the pupil set it.
    if (QAccessible::isActive() && !LockKeys::lit_verrouillages(&num, &majuscules))
        return;
    LockKeys::fixe_verrouillages(allumes, majuscules);
}

void AnswerKeyWatch::demarre()
{
    fixe(true);
    m_actif = true;
    m_toucheMs = -1;
    qApp->installEventFilter(this);
}

void AnswerKeyWatch::arrete(bool eteindreVerrouillages)
{
    m_actif = false;
    qApp->removeEventFilter(this);
    m_verrouillages->annule();
    if (eteindreVerrouillages)
        fixe(false);
}

qint64 AnswerKeyWatch::prend_instant()
{
    const qint64 instant = m_toucheMs >= 0 ? m_toucheMs : m_clock.monotonicMs();
    m_toucheMs = -1;
    return instant;
}

bool AnswerKeyWatch::eventFilter(QObject *objet, QEvent *event)
{
    if (!m_actif)
        return false;
    if (event->type() == QEvent::KeyPress && objet == m_champ) {
        auto *touche = static_cast<QKeyEvent *>(event);
        // The moment of the press, taken before the field or anything else
        // handles the key.
        m_toucheMs = KeyPressTime::instant(touche, m_clock);
        if (touche->key() == Qt::Key_Delete) {
            emit suppressionDemandee();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto *widget = qobject_cast<QWidget *>(objet);
        if (widget && widget->window() == m_fenetre)
            m_verrouillages->toucheRelachee(static_cast<QKeyEvent *>(event)->key());
    }
    return false;
}
