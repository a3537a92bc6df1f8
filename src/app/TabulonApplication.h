#pragma once

#include <QApplication>

// The program's application object: it hands the keypad's digits typed in an
// answer field straight to the field while a screen reader listens
// (AnswerKeyWatch::champ_du_chiffre_du_pave). It has to be done here, before
// any event filter, since the toolkit's bridge to the reader is one.
class TabulonApplication : public QApplication
{
public:
    TabulonApplication(int &argc, char **argv);

    bool notify(QObject *destinataire, QEvent *event) override;
};
