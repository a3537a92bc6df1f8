#pragma once

#include <QString>

class QWidget;

// What a screen reader says when a text appears or changes on the screen: a
// question, a correction, a box's new text, a verdict. The text becomes the
// accessible description of the control that has the focus, or is about to
// take it: a reader speaks a description change only for the focused control,
// and reads the description with the control when it takes the focus. So the
// text is said once, when it appears or when the focus comes to it, and again
// whenever the pupil comes back to that control.
namespace ScreenReader {

void annonce(QWidget *controle, const QString &texte);

// The same, from whatever control of the window has the focus (a message
// drawn on a label, "OUI", "Trop long!", while the pupil stays where he is).
// Returns the control that took the text, or null when none has the focus.
QWidget *annonceAuFocus(QWidget *fenetre, const QString &texte);

// A control that takes the focus and then changes in the same turn (an
// answer field cleared for its next question): it takes the focus first,
// without a text, because a reader that hears of its caret or its text
// before its focus takes it for the focus silently and never reads it. The
// texts it is given in this turn are read with its focus, not told again
// as changes (a reader asks for a control's texts only once the turn is
// over): heard once.
void prendLeFocus(QWidget *controle);

} // namespace ScreenReader
