#pragma once

#include "core/SystemServices.h"

// The operating system's side of the core's needs, on a Linux desktop or on
// Windows (platform/windows).
class PlatformServices final : public SystemServices
{
public:
    // The host name; on Windows the computer name (GetComputerName).
    QString computerName() const override;
    // An existing directory counts as reachable. A stored Windows share path
    // ("\\server\share") is reachable when it is mounted at the same path
    // ("//server/share", which the system reads as "/server/share"). On
    // Windows a UNC path or a drive mapped to a share must also answer a
    // network enumeration (or show its root folder).
    bool isShareReachable(const QString &path) const override;
    // The desktop's trash (the freedesktop layout under the user's data
    // folder: the file goes to "Trash/files", its origin and date to
    // "Trash/info/<name>.trashinfo"). False when the file cannot be moved
    // there, for instance from another file system. On Windows the system's
    // recycle bin through the shell; false for a file on a share, which the
    // shell would delete for good.
    bool moveToRecycleBin(const QString &path) override;
};
