/*
 * Makes a list of buttons act as one exclusive group while each remains its own Tab stop.
 */
#include "widgets/ExclusiveButtons.h"

#include <QAbstractButton>

void rendExclusifs(const QList<QAbstractButton *> &boutons)
{
    for (QAbstractButton *b : boutons) {
        b->setCheckable(true);
        QObject::connect(b, &QAbstractButton::toggled, b, [b, boutons](bool coche) {
            if (coche) {
                for (QAbstractButton *autre : boutons)
                    if (autre != b)
                        autre->setChecked(false);
                return;
            }
            // A click on the checked button leaves it checked, as in a group.
            for (QAbstractButton *autre : boutons)
                if (autre->isChecked())
                    return;
            // Unchecking the only checked button checks it again, so once any button is checked,
            // one always stays checked.
            b->setChecked(true);
        });
    }
}
