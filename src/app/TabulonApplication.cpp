#include "app/TabulonApplication.h"

#include "widgets/AnswerKeyWatch.h"

#include <memory>

TabulonApplication::TabulonApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TabulonApplication::notify(QObject *destinataire, QEvent *event)
{
    if (QObject *champ = AnswerKeyWatch::champ_du_chiffre_du_pave(destinataire, event)) {
        // Sent again as the program's own event, which the bridge does not
        // forward to the reader; the copy keeps the key's time stamp.
        const std::unique_ptr<QEvent> copie(event->clone());
        return QCoreApplication::sendEvent(champ, copie.get());
    }
    return QApplication::notify(destinataire, event);
}
