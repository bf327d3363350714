#pragma once

// What the Windows bodies of the save and of the move aside share (atomicwrite_win.cpp,
// platformfile_win.cpp). Windows only.
#include <QDir>
#include <QString>
#include <algorithm>
#include <string>
#include <windows.h>

namespace ostrevan::win32 {

// The path as Windows takes it: backslashes, UTF-16. A relative path stays relative.
inline std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A virus scanner, the search indexer or a cloud-sync client opens a file that was just written,
// often without sharing its deletion; while it holds the file, renaming, replacing or opening it
// is refused with one of these, for some milliseconds as a rule.
inline bool refusedForAMoment(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// How long a refused step is tried again before the operation is given up.
inline constexpr ULONGLONG retryMilliseconds = 2000;

// Runs step (a callable answering whether it succeeded, with the last error set when not) until
// it succeeds, fails for another reason or has been refused for about two seconds; the waits grow
// from 5 to 160 ms. Leaves the last error of the last attempt.
template <typename Step> bool retryWhileRefused(Step step) {
    const ULONGLONG start = GetTickCount64();
    DWORD wait = 5;
    for (;;) {
        if (step())
            return true;
        const DWORD error = GetLastError();
        const ULONGLONG elapsed = GetTickCount64() - start;
        if (!refusedForAMoment(error) || elapsed >= retryMilliseconds)
            return false;
        Sleep(DWORD(std::min<ULONGLONG>(wait, retryMilliseconds - elapsed)));
        wait = std::min<DWORD>(wait * 2, 160);
    }
}

} // namespace ostrevan::win32
