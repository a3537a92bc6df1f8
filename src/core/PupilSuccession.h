#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Where a pupil's sessions go once the teacher has renamed him or joined his
// file into another. The old name leaves a note beside where its file was,
// "<clé>.renvoi": one line per change, the moment of the change (as a
// session header's sort key, "2006111410:02:11") and the file that took over
// (relative to the note's folder). A session that started before that moment
// belongs to the pupil who now has the new file; one that started after it is
// a new pupil who took the old name. Workstations that do not know the note
// ignore it: it is neither a history (".txt") nor a class link (".lnk").
namespace PupilSuccession {

// "<dossier>/<clé>.renvoi" for "<dossier>/<clé>.txt".
QString cheminNote(const QString &fichier);

// A moment in the form of a session header's sort key (HistoryMerge::headerKey).
QString moment(const QDateTime &quand);

// The moment a session started, from its header line; empty when the line
// is not a header.
QString debutDe(const QString &entete);

// Adds to the old file's note that, from `depuis` on, its pupil's file is
// `nouveau`. False with a French text when the note could not be written.
bool note(const QString &ancien, const QString &nouveau, const QString &depuis, QString *erreur = nullptr);

// Takes back the last line of the old file's note (a change that failed).
void retire(const QString &ancien);

// The file that now holds the sessions of the pupil of `fichier` for a
// session started at `debut`: each note on the way sends it on, the first
// change after the session's start (or after the change before it) first.
// `fichier` itself when no note applies. The note's text is read from the
// server each time, never from a client's cache of "missing".
QString fichierActuel(const QString &fichier, const QString &debut);

} // namespace PupilSuccession
