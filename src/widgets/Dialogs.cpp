/*
 * Wraps message boxes and input, file and print dialogs so that tests can run without any window.
 * Every call is recorded in one shared history, whatever the mode. When test mode is on, nothing
 * is shown: answers come from FIFO queues filled beforehand. Over a pupil window
 * (PupilMessageBox::pourEleve), boxes use PupilMessageBox with French button labels; elsewhere a
 * QMessageBox is shown with its buttons renamed to Oui, Non or Annuler.
 */
#include "widgets/Dialogs.h"

#include "widgets/PupilMessageBox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QQueue>

namespace Dialogs {
namespace {

struct TestState
{
    bool on = false;
    QQueue<bool> answers;
    QQueue<QString> texts;
    QQueue<QString> fileNames;
    QList<Shown> history;
};

TestState &state()
{
    // A function-local static, created on first use and shared by all calls.
    static TestState s;
    return s;
}

void record(const QString &kind, const QString &title, const QString &text)
{
    state().history.append({kind, title, text});
}

bool takeAnswer(bool fallback)
{
    // When the queue is empty, the fallback is used: questions, okCancel and confirmPrint answer
    // false, and inputText answers true.
    return state().answers.isEmpty() ? fallback : state().answers.dequeue();
}

// A box over a pupil's window is the program's own, in his windows' look:
// the index of the button pressed, -1 when closed.
int showPupilBox(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                 int defaultButton)
{
    PupilMessageBox box(parent, title, displayText(text), buttons, defaultButton);
    box.exec();
    return box.choix();
}

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The pupil's box has only OK and no icon; Ok is still returned, as a standard box would.
    if (PupilMessageBox::pourEleve(parent)) {
        showPupilBox(parent, title, text, {QStringLiteral("OK")}, 0);
        return QMessageBox::Ok;
    }
    QMessageBox box(icon, title, displayText(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

QString displayText(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced first so that it gives one newline: "a\r\nb" becomes "a\nb", while
    // replacing lone '\r' first would give "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void information(QWidget *parent, const QString &title, const QString &text)
{
    record(QStringLiteral("information"), title, text);
    if (state().on)
        return;
    showBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void warning(QWidget *parent, const QString &title, const QString &text)
{
    record(QStringLiteral("warning"), title, text);
    if (state().on)
        return;
    showBox(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void error(QWidget *parent, const QString &title, const QString &text)
{
    record(QStringLiteral("error"), title, text);
    if (state().on)
        return;
    showBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool question(QWidget *parent, const QString &title, const QString &text)
{
    record(QStringLiteral("question"), title, text);
    if (state().on)
        return takeAnswer(false);
    if (PupilMessageBox::pourEleve(parent))
        return showPupilBox(parent, title, text, {QStringLiteral("Oui"), QStringLiteral("Non")}, 0) == 0;
    QMessageBox box(QMessageBox::Question, title, displayText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    return box.exec() == QMessageBox::Yes;
}

bool okCancel(QWidget *parent, const QString &title, const QString &text)
{
    record(QStringLiteral("okCancel"), title, text);
    if (state().on)
        return takeAnswer(false);
    if (PupilMessageBox::pourEleve(parent))
        return showPupilBox(parent, title, text, {QStringLiteral("OK"), QStringLiteral("Annuler")}, 1) == 0;
    QMessageBox box(QMessageBox::Critical, title, displayText(text), QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    return box.exec() == QMessageBox::Ok;
}

bool inputText(QWidget *parent, const QString &title, const QString &prompt, QString *value)
{
    record(QStringLiteral("input"), title, prompt);
    if (state().on) {
        if (!takeAnswer(true))
            return false;
        // With no queued text, *value keeps the text it came in with, as if it were accepted
        // unchanged.
        if (!state().texts.isEmpty())
            *value = state().texts.dequeue();
        return true;
    }
    bool ok = false;
    // *value is the pre-filled text, and it is left unchanged when the dialog is cancelled.
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, *value, &ok);
    if (ok)
        *value = answer;
    return ok;
}

QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    record(QStringLiteral("file"), title, folder);
    if (state().on)
        return state().fileNames.isEmpty() ? QString() : state().fileNames.dequeue();
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString saveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    record(QStringLiteral("file"), title, folder);
    if (state().on)
        return state().fileNames.isEmpty() ? QString() : state().fileNames.dequeue();
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
}

bool confirmPrint(const std::function<bool()> &showDialog)
{
    record(QStringLiteral("print"), QString(), QString());
    if (state().on)
        return takeAnswer(false);
    return showDialog();
}

void setNextAnswer(bool yesOrOk) { state().answers.enqueue(yesOrOk); }
void setNextText(const QString &text) { state().texts.enqueue(text); }
void setNextFileName(const QString &fileName) { state().fileNames.enqueue(fileName); }
void setTestMode(bool on)
{
    state().on = on;
    // Turning test mode off empties the queues but keeps the history; clearHistory empties that
    // separately.
    if (!on) {
        state().answers.clear();
        state().texts.clear();
        state().fileNames.clear();
    }
}
bool testMode() { return state().on; }
const QList<Shown> &history() { return state().history; }
void clearHistory() { state().history.clear(); }

} // namespace Dialogs
