#pragma once

#include <QObject>
#include <QtGlobal>

class Clock;
class LockKeysRestorer;
class QLineEdit;
class QWidget;

// The keyboard side of an answer window (test, training): while the window
// is shown, Num Lock and Caps Lock are kept on so the numeric keypad types
// digits, and every key pressed in the answer field is dated from its own
// time stamp (KeyPressTime) before the field handles it. The window asks
// for that moment when the field's text changes. The field is given its
// large digits and loses its paste and drop, so that every change is a key.
class AnswerKeyWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kChiffresDirects = "chiffresDirects";

    AnswerKeyWatch(QWidget *fenetre, QLineEdit *champ, const Clock &clock);
    ~AnswerKeyWatch() override;

    // The window is shown: both locks on, keys watched.
    void demarre();
    // The window is hidden: keys no longer watched; both locks off when asked.
    void arrete(bool eteindreVerrouillages);

    // When the key now changing the field was pressed, or the clock's now
    // when the change came from elsewhere. Each stamp is used once.
    qint64 prend_instant();

    // Both locks on (off) for an answer window, but Caps Lock left alone
    // while a screen reader may be listening.
    static void fixe_verrouillages_reponse(bool allumes);

    // A screen reader is asked about every key before the program gets it,
    // and Orca takes keypad digits for its own commands even with Num Lock
    // on (it misreads the lock state Qt reports). For a digit of the keypad
    // typed in an answer field while a reader may listen, the field, to which
    // the application then hands the key without asking the reader; else
    // null. The reader's other keys, the keypad's included, still reach it.
    static QObject *champ_du_chiffre_du_pave(QObject *destinataire, const QEvent *event);

signals:
    void suppressionDemandee();     // Delete in the field: the window clears the answer

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void fixe(bool allumes);

    QWidget *m_fenetre;
    QLineEdit *m_champ;
    const Clock &m_clock;
    bool m_actif = false;
    qint64 m_toucheMs = -1;
    LockKeysRestorer *m_verrouillages;
};
