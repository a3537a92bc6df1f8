#pragma once

#include <QObject>

class QSocketNotifier;

// The program can be ended without its windows being closed: the user logs
// off or shuts the machine down with the program still open (the desktop
// session asks the program to save its data), or the system asks it to stop
// (a termination, hang-up or interrupt signal). SessionEnd turns each of these
// into one signal, `ending`, delivered once in the main thread, so that the
// pupil's work is recorded before the program goes. While it lives, a
// termination signal no longer kills the process at once; a second one does,
// as usual, should the first not have ended the program. Only one may exist
// at a time. On Windows the log-off or shut-down reaches it as the messages
// the system sends every top-level window, and a console's close or Ctrl+C
// as a console event.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

signals:
    void ending();

private:
    void annonce();

#ifdef Q_OS_WIN
    friend struct SessionEndWindows;
    void *m_fenetre = nullptr;
#else
    QSocketNotifier *m_notifier = nullptr;
#endif
    bool m_annoncee = false;
};
