#include "app/workfolder.h"

#include <iterator>
#include <shlobj.h>
#include <string>
#include <windows.h>

namespace ostrevan {

namespace {

// The longest path the wide Win32 calls hand back, in characters with the terminating null.
constexpr DWORD longestPath = 32768;

// The full path of a folder, without a backslash at the end; empty when it cannot be had.
std::wstring fullPath(const std::wstring& path) {
    wchar_t buffer[longestPath];
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(std::size(buffer)), buffer, nullptr);
    if (length == 0 || length >= std::size(buffer))
        return {};
    std::wstring full(buffer, length);
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    return full;
}

std::wstring currentFolder() {
    wchar_t buffer[longestPath];
    const DWORD length = GetCurrentDirectoryW(DWORD(std::size(buffer)), buffer);
    return length == 0 || length >= std::size(buffer) ? std::wstring() : fullPath(buffer);
}

std::wstring programFolder() {
    wchar_t buffer[longestPath];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (length == 0 || length >= std::size(buffer))
        return {};
    std::wstring path(buffer, length);
    return fullPath(path.substr(0, path.find_last_of(L'\\')));
}

bool sameFolder(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()),
                                              TRUE) == CSTR_EQUAL;
}

// The known folder's present path (the registry's, so a moved Documents is found where it went).
std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

bool enter(const std::wstring& parent) {
    if (parent.empty())
        return false;
    const std::wstring folder = parent + L"\\Ostrevan";
    return (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) &&
           SetCurrentDirectoryW(folder.c_str());
}

} // namespace

void enterWorkFolder() {
    const std::wstring program = programFolder();
    if (!sameFolder(program, currentFolder()))
        return; // started in a folder of the user's choosing
    // The installer leaves its uninstaller beside the program; the ZIP has none.
    if (GetFileAttributesW((program + L"\\uninstall.exe").c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    // Documents, or where the profile itself lies when Documents cannot be had or written.
    if (!enter(knownFolder(FOLDERID_Documents)))
        enter(knownFolder(FOLDERID_Profile));
}

} // namespace ostrevan
