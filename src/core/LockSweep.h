#pragma once

#include <QString>

// A workstation that dies while it holds the lock of a pupil's file leaves
// the lock there; the next save of that pupil takes it over. But when the
// teacher has renamed, merged or deleted the pupil meanwhile, no save of that
// name ever comes again, and the lock (with whatever was set aside beside it)
// would stay in the pupils' folder for good. The start of the program sweeps
// such locks away.
namespace LockSweep {

// Far beyond the beat of a live owner (SharedFileLock::kBeatMs) and the time
// after which a silent one is taken over.
inline constexpr int kSilentMs = 60000;

// Clears, in `folder` (not below it), the locks of history files that are not
// there and whose owner has been silent for silentMs by the server's clock,
// and what was set aside beside them. Stops once delaiMs has run out
// (negative: no limit). Returns how many files' locks were cleared.
int clearBesideMissingFiles(const QString &folder, int silentMs = kSilentMs, int delaiMs = -1);

} // namespace LockSweep
