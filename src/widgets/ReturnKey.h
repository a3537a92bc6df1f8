#pragma once

class QApplication;

// Return and Enter press the button that has the focus, in every window, as
// Space does: a pupil who cannot see the screen reaches a button with Tab and
// expects Return to press it, not a default button elsewhere in the window,
// nor nothing at all in a window that is not a dialog.
void installeToucheEntree(QApplication &app);
