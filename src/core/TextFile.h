#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// Every stored text of the program (configuration, histories, lists) is
// single-byte Windows-1252 with CR LF line ends, loaded and saved whole.
// Nothing else in the program reads or writes text files by hand.
namespace TextFile {

QByteArray encode1252(const QString &text);
QString decode1252(const QByteArray &bytes);
QString decode1252(QByteArrayView bytes);
// True when every character of the text has a Windows-1252 byte.
bool fits1252(const QString &text);

// Lines of the file; CR LF, LF and a lone CR all end a line. A missing or
// unreadable file counts as empty.
QStringList loadLines(const QString &path);
// As loadLines, but tells a missing file from an unreadable one (*missing,
// when given, is true for a file that is not there). The file server, not a
// client's cache, answers whether it is there and how long it is.
bool loadLines(const QString &path, QStringList *lines, QString *error, bool *missing = nullptr);
// At most maxBytes of the file as they are on the server now; false when it
// is not there (*missing) or cannot be read.
bool readBytes(const QString &path, QByteArray *bytes, qint64 maxBytes, bool *missing = nullptr);

// How a save puts its copy in place of the file.
struct ReplaceOptions
{
    // Asked just before each attempt to put the copy in place (a writer that
    // holds a shared lock reads it back here); false leaves the file as it
    // is, removes the copy and fails the save with *ownerLost set.
    std::function<bool()> stillOwner;
    // How long a replace the server refuses (a reader holds the file open)
    // is tried again.
    int retryMs = 3000;
    bool *ownerLost = nullptr;
};

// Writes the lines, each followed by CR LF, to a copy beside the file
// ("<file>.XXXXXX") and then renames the copy over the file, so a crash or a
// full disk leaves the old file whole. A network client may replace by
// deleting the file, then renaming the copy: when that rename fails, the copy
// is the only whole version and is kept (copiesOf(), restored by the next
// writer under the file's lock); it is removed only while the file is there.
// Creates the folder when missing. On failure returns false with a French
// error text.
bool saveLines(const QString &path, const QStringList &lines, QString *error = nullptr,
               const ReplaceOptions &options = {});
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr,
               const ReplaceOptions &options = {});

// The copies a save leaves beside the file when it is killed or its replace
// fails: "<file name>." followed by six letters or digits.
QStringList copiesOf(const QString &path);

// For tests that make the file system fail as a school's does: replaces the
// rename of a copy over its file (returns 0 or an errno value). nullptr puts
// the real one back.
using ReplaceFunction = int (*)(const QString &copy, const QString &target);
void setReplaceFunctionForTesting(ReplaceFunction replace);
// For tests that stall a writer at its worst moment: called when a save
// starts (the writer has read the file and made its new version), before the
// copy is written and the writer asks whether it still owns the file.
using SaveStartHook = void (*)(const QString &target);
void setSaveStartHookForTesting(SaveStartHook hook);

} // namespace TextFile
