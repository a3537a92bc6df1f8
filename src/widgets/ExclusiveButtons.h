#pragma once

#include <QList>

class QAbstractButton;

// Checkable buttons of which one is checked at a time, each in the Tab
// order. A button group keeps only its checked button there and has the
// arrow keys press the others: a pupil who moves with Tab would never reach
// them.
void rendExclusifs(const QList<QAbstractButton *> &boutons);
