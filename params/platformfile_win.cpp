#include "params/platformfile.h"

#include <QDir>
#include <windows.h>

namespace ostrevan {

namespace {

const wchar_t* nativePath(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to) {
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    // Without MOVEFILE_REPLACE_EXISTING an existing target fails the move; without
    // MOVEFILE_COPY_ALLOWED nothing is ever copied.
    if (MoveFileExW(nativePath(source), nativePath(target), 0))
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
