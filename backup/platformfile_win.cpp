#include "backup/platformfile.h"

#include "backup/win32file.h"

#include <QFileInfo>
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
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return MoveResult::NotPermitted;
    default:
        return MoveResult::Failed;
    }
}

// No FIFO or device can stand at a file name in a folder here; a folder fails the open.
bool openRegularFileForReading(QFile& file, const QString& path) {
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}

bool isAnotherUsersLink(const QString&) {
    return false;
}

bool processIsRunning(qint64 processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD exitCode = 0;
    const bool running = !GetExitCodeProcess(process, &exitCode) || exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

EntryStatus entryStatus(const QString& path) {
    const QFileInfo entry(path);
    return {entry.isFile() && !entry.isSymLink(), entry.lastModified()};
}

// A save holds its temporary file open, shared with no one, while it writes it, so the delete
// fails then; a Windows process is seen by its id alone, there being no other namespaces of them.
bool removeUnlessLocked(const QString& path, bool) {
    return QFile::remove(path);
}

void waitForSaveInPlace(QFile&) {}

void ignoreFileSizeSignal() {}

} // namespace ostrevan
