#pragma once

#include <QString>

#include <functional>

class QWidget;

// File work that may wait on the school's server (a save, the hand-over of
// sessions kept on the workstation, a teacher's merge) runs on a thread of
// its own: a server that stops answering must not freeze the window, which
// goes on painting and speaking while it waits.
namespace BackgroundWork {

// Runs travail on a thread of its own and returns once it has ended; travail
// must bound its own wait. The caller's windows take no input meanwhile, so
// nothing changes what the work reads: the first moments hold the input back,
// then a box over parent that cannot be closed says texte in French (the
// pupils' box over a pupil window). Nested calls run travail at once.
void execute(QWidget *parent, const QString &titre, const QString &texte, const std::function<void()> &travail);

// What a test needs to see the box without racing it: the delay before it
// shows (default 400 ms).
void setDelaiAvisForTesting(int ms);

} // namespace BackgroundWork
