#include "params/platformfile.h"

#include "params/win32file.h"

#include <windows.h>

namespace ostrevan {

MoveResult moveWithoutReplacing(const QString& from, const QString& to) {
    const std::wstring source = win32::nativePath(from);
    const std::wstring target = win32::nativePath(to);
    // Without MOVEFILE_REPLACE_EXISTING an existing target fails the move; without
    // MOVEFILE_COPY_ALLOWED nothing is ever copied. A link at either name is moved or met as
    // itself. A file held open for a moment by a scanner is tried again.
    if (win32::retryWhileRefused(
            [&] { return MoveFileExW(source.c_str(), target.c_str(), 0) != 0; }))
        return MoveResult::Moved;
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return MoveResult::TargetExists;
    case ERROR_FILE_NOT_FOUND:
        return MoveResult::SourceMissing;
    default:
        return MoveResult::Failed;
    }
}

} // namespace ostrevan
