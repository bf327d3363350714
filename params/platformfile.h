#pragma once

// The few file operations that Qt does not offer in the form the backup file needs; each has a
// Windows and a POSIX body (platformfile_win.cpp, platformfile_posix.cpp). Paths may be relative
// to the working directory, and stay so.
#include <QString>

namespace ostrevan {

enum class MoveResult { Moved, TargetExists, SourceMissing, Failed };

// Renames from to to within one directory, never replacing what stands at to (a dangling link
// included) and never following a link at either name; the file keeps its owner and mode.
MoveResult moveWithoutReplacing(const QString& from, const QString& to);

} // namespace ostrevan
