#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// The message box a pupil meets over his windows: the program's own, in the
// look of the test's timed box (orange to yellow, blue text on a light
// rounded panel, the pupils' big rounded buttons), with no alarming icon,
// shown at the scale of the window it covers. Return presses the focused
// button (the program's Return key, widgets/ReturnKey); Escape closes the box
// with no answer.
class PupilMessageBox : public QDialog
{
    Q_OBJECT

public:
    // boutons: the captions from left to right; the first is the answer
    // "yes" (index 0), the default one is given by defaut.
    PupilMessageBox(QWidget *parent, const QString &titre, const QString &texte, const QStringList &boutons,
                    int defaut = 0);

    // The index of the button pressed, or -1 when the box was closed.
    int choix() const { return m_choix; }
    QString texte() const;

    // True when widget belongs to a window a pupil sees (one whose design
    // is shown by a scaler): its boxes are this one, not the toolkit's.
    static bool pourEleve(const QWidget *widget);

private:
    QLabel *m_texte;
    QList<QPushButton *> m_boutons;
    int m_choix = -1;
};
