/*
 * Builds the shared pupil look and applies it to widgets. Two brushes come from one
 * vertical-gradient helper: the sky for ordinary windows and orange to yellow for message boxes.
 * feuilleDeStyle returns the common control style sheet as plain text. habille and habilleMessage
 * set a brush as the window's painted background and merge that sheet with rules of their own;
 * habille keeps the design area's existing rules after the shared ones.
 */
#include "widgets/PupilLook.h"

#include <QLinearGradient>
#include <QPalette>
#include <QWidget>

namespace PupilLook {

namespace {

// From one colour at the top to another at the bottom of whatever it fills.
QBrush degradeVertical(const QColor &haut, const QColor &bas)
{
    // The 0..1 coordinates in ObjectMode stretch the gradient over the bounding box of whatever
    // the brush fills, so one brush serves a small box or a large window at any scale.
    QLinearGradient degrade(0, 0, 0, 1);
    degrade.setCoordinateMode(QGradient::ObjectMode);
    degrade.setColorAt(0, haut);
    degrade.setColorAt(1, bas);
    return QBrush(degrade);
}

} // namespace

QBrush ciel()
{
    return degradeVertical(QColor(0xbf, 0xe3, 0xff), QColor(0xff, 0xf6, 0xd6));
}

QString feuilleDeStyle()
{
    // Buttons without a style of their own look like the main window's
    // tiles; answer fields are white with the panels' blue border. Labels
    // keep their transparent background so that the sky shows through.
    return QStringLiteral(R"(
QPushButton { color: #0d3c78; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3f1fd);
    border: 2px solid #7fb7e6; border-radius: 10px; padding: 2px 8px; }
QPushButton:hover { background: #fff3c4; }
QPushButton:pressed { background: #ffe082; border-color: #ffb300; }
QPushButton:focus { border: 3px solid #1e88e5; }
QPushButton:disabled { color: #9e9e9e; border-color: #c5d9ea; }
QLineEdit { background: white; border: 2px solid #7fb7e6; border-radius: 8px; }
QLineEdit:focus { border: 3px solid #1e88e5; }
QLineEdit:read-only { background: #f4f9ff; }
QPlainTextEdit, QTextEdit { background: white; border: 2px solid #7fb7e6; border-radius: 8px; }
QListWidget { background: white; color: #0d3c78; border: 2px solid #7fb7e6; border-radius: 6px; }
QListWidget:focus { border-color: #1e88e5; }
QListWidget::item:hover { background: #fff3c4; }
QListWidget::item:selected { background: #ffe082; color: #0d3c78; }
QCheckBox, QRadioButton { color: #0d3c78; spacing: 8px; }
QCheckBox:disabled, QRadioButton:disabled { color: #8a9bb0; }
QCheckBox::indicator { width: 20px; height: 20px; border: 2px solid #7fb7e6; border-radius: 5px; background: white; }
QCheckBox::indicator:checked { background: #43a047; border-color: #2e7d32; }
QCheckBox::indicator:disabled { background: #eef3f8; border-color: #c5d9ea; }
QCheckBox::indicator:checked:disabled { background: #a5d6a7; border-color: #81c784; }
QCheckBox:focus { color: #1e88e5; }
QToolButton { color: #0d3c78; background: white; border: 2px solid #7fb7e6; border-radius: 8px; }
QToolButton:hover { background: #fff3c4; }
QToolButton:checked { color: white; background: #43a047; border-color: #2e7d32; }
QToolButton:focus { border: 3px solid #1e88e5; }
)");
}

QBrush fondMessage()
{
    return degradeVertical(QColor(255, 128, 0), QColor(255, 255, 0));
}

void habilleMessage(QWidget *boite)
{
    // The brush goes into the Window role, and autoFillBackground makes the widget paint that role
    // behind its children; without it the gradient would not be drawn.
    QPalette palette = boite->palette();
    palette.setBrush(QPalette::Window, fondMessage());
    boite->setPalette(palette);
    boite->setAutoFillBackground(true);
    // Besides the shared rules, the panels named panel1 and Panel_message (the panels of
    // Tboite_message and PupilMessageBox) get a translucent white fill, so the gradient shows
    // faintly through behind the text.
    boite->setStyleSheet(feuilleDeStyle() + QStringLiteral(R"(
QFrame#panel1, QFrame#Panel_message { background: rgba(255, 255, 255, 215); border: 2px solid #d98200;
    border-radius: 12px; }
)"));
}

void habille(QWidget *fenetre, QWidget *fond)
{
    QPalette palette = fenetre->palette();
    palette.setBrush(QPalette::Window, ciel());
    fenetre->setPalette(palette);
    fenetre->setAutoFillBackground(true);
    // A separate design area must not paint its own background, or it would hide the sky under it;
    // when the window is its own design area, its fill stays on.
    if (fond != fenetre)
        fond->setAutoFillBackground(false);
    // The shared sheet goes first so the design area's own rules follow it and win over it
    // wherever both match the same control with equal specificity.
    fond->setStyleSheet(feuilleDeStyle() + fond->styleSheet());
}

} // namespace PupilLook
