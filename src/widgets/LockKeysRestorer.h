#pragma once

#include <QObject>
#include <QTimer>

// Puts Num Lock and Caps Lock back on in an answer window after a lock key
// was released (by the pupil, or by the system). The releases are gathered
// and answered once, a moment later, when the keyboard state the window
// reads has taken in every toggle already on its way. Answered at once, each
// release reads the same stale state: two in a row toggle a lock twice and
// leave it off, which brings another release, and so on; on a system that
// brings the locks back to its own state (Wine follows the X server's) the
// window and the system then flip them without end, and the window stops
// answering.
class LockKeysRestorer : public QObject
{
    Q_OBJECT

public:
    explicit LockKeysRestorer(QObject *parent);

    // A key was released in the window: a lock key brings the locks back on.
    void toucheRelachee(int cle);
    // The window is hidden: nothing more to put back.
    void annule();

private:
    QTimer m_delai;
};
