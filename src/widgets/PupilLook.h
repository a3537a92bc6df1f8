#pragma once

#include <QBrush>
#include <QString>

class QWidget;

// The look every window a pupil sees shares with the main window: its sky
// to cream background, white panels with rounded blue borders, bold blue
// type and rounded buttons. The colours the program gives a meaning (the
// result levels, red for a mistake) are set by each control and never
// changed here.
namespace PupilLook {

// The main window's sky, from light blue at the top to cream at the bottom,
// stretched over whatever it fills.
QBrush ciel();

// The window's background becomes the sky, the room around its design area
// included, and the controls of the design area take the shared style. A
// box drawn on itself gives itself as both.
void habille(QWidget *fenetre, QWidget *fond);

// The style of the controls of a design area, in design pixels (the area's
// scaler shows its lengths at the window's scale). It sets no font: a
// style sheet's font would stop the scaled font of the area from reaching
// the controls, which therefore set their own.
QString feuilleDeStyle();

// The program's own message box for pupils: orange at the top to yellow at
// the bottom, its text on a light rounded panel, the shared buttons.
QBrush fondMessage();
void habilleMessage(QWidget *boite);

} // namespace PupilLook
