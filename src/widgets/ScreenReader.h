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

} // namespace ScreenReader
