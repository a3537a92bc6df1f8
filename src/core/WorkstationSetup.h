#pragma once

#include <QString>

// What an installation does on a school workstation before any pupil starts
// the program: the data folder is made with its default configuration and,
// when the administrator names the school's shared folder, the workstation is
// put in school mode with that folder as its server path. The installer runs
// it as the machine's account; the first pupil then finds the workstation
// set up, without the question on the server path.
namespace WorkstationSetup {

// The shared folder as it is stored: surrounding blanks and trailing
// separators dropped. Empty when the text cannot stand as a path in the
// configuration: a control character (a line break would add lines to the
// file), a character no Windows path holds (a quote is what a command line
// leaves of a final backslash before its closing quote), or one that
// Windows-1252 cannot hold (it would be stored as another path).
QString chemin_stocke(const QString &saisi);

// Makes the folder and its default "Tabulon.ini" when missing (an existing
// file keeps every setting), then, when cheminPartage is not empty, writes
// "Mode=Ecole" and the shared folder as "Chemin serveur". False with a French
// error text when the path is unusable or a file could not be written.
bool configure(const QString &dossierDonnees, const QString &cheminPartage, QString *erreur = nullptr);

} // namespace WorkstationSetup
