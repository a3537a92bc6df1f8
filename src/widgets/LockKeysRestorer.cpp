#include "widgets/LockKeysRestorer.h"

#include "widgets/AnswerKeyWatch.h"

namespace {
// Long enough for the toggles the system has queued to reach the window,
// short enough for the pupil's next digit to find the keypad typing digits.
constexpr int kDelaiMs = 120;
}

LockKeysRestorer::LockKeysRestorer(QObject *parent)
    : QObject(parent)
{
    m_delai.setSingleShot(true);
    m_delai.setInterval(kDelaiMs);
    connect(&m_delai, &QTimer::timeout, this, [] { AnswerKeyWatch::fixe_verrouillages_reponse(true); });
}

void LockKeysRestorer::toucheRelachee(int cle)
{
    if (cle == Qt::Key_NumLock || cle == Qt::Key_CapsLock)
        m_delai.start();
}

void LockKeysRestorer::annule()
{
    m_delai.stop();
}
