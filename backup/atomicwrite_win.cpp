#include "backup/atomicwrite.h"

#include "backup/win32file.h"

#include <QBuffer>
#include <optional>
#include <windows.h>

namespace ostrevan {

// Written with the Win32 calls rather than QSaveFile, which writes through a link at the name,
// has no in-place fallback on Windows and gives up at once when the replacing rename is refused
// for a moment (a scanner or a sync client holding the file just written).

namespace {

using win32::nativePath;

void tell(QString* why, const QString& text) {
    if (why)
        *why = text;
}

// The system's text for the last error, in a line.
QString systemError() {
    return QStringLiteral("error %1").arg(GetLastError());
}

// The temporary file's name beside path, in the same (relative) folder.
QString temporaryPath(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.first(separator + 1) + temporaryFileName(path.sliced(separator + 1));
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isValid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() {
        if (!isValid())
            return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

// A new file of a name nothing else has, opened for writing and shared with no one; an invalid
// handle with the last error set when none can be made.
HANDLE createTemporary(const QString& path, std::wstring& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = nativePath(temporaryPath(path));
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// The write step puts the bytes into memory first: one failing halfway touches no file.
std::optional<QByteArray> contentFrom(const QByteArray& bytes, const WriteStep& write) {
    QByteArray content;
    QBuffer buffer(&content);
    if (!buffer.open(QIODevice::WriteOnly) || !write(buffer, bytes))
        return std::nullopt;
    return content;
}

bool writeBytes(HANDLE file, const QByteArray& content) {
    const char* next = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Whether the disk (and the user's quota on it) has the room the file grows by: Windows reserves
// none that keeps a file's size.
bool roomToGrow(const std::wstring& target, qint64 oldSize, qint64 newSize) {
    if (newSize <= oldSize)
        return true;
    ULARGE_INTEGER available{};
    const qsizetype separator = qsizetype(target.find_last_of(L'\\'));
    const std::wstring folder =
        separator < 0 ? std::wstring(L".") : target.substr(0, separator + 1);
    return !GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) ||
           available.QuadPart >= ULONGLONG(newSize - oldSize);
}

bool writeAt(HANDLE file, qint64 offset, const QByteArray& content) {
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && writeBytes(file, content);
}

// Where the folder takes no new file but the file may be written: only a regular file with one
// name, never through a link, shared with no other writer (a second save waits for the first),
// the first byte last behind a placeholder, and nothing written where the disk has no room.
bool writeInPlace(const std::wstring& target, const QByteArray& content, QString* why) {
    HANDLE opened = INVALID_HANDLE_VALUE;
    win32::retryWhileRefused([&] {
        opened = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        return opened != INVALID_HANDLE_VALUE;
    });
    Handle file(opened);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.isValid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        info.nNumberOfLinks != 1) {
        tell(why, QStringLiteral("cannot make a temporary file beside it, nor write it in place (a "
                                 "file with another name is never written in place): ") +
                      systemError());
        return false;
    }
    const qint64 oldSize = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (!roomToGrow(target, oldSize, content.size())) {
        tell(why, QStringLiteral("cannot make a temporary file beside it, and there is no room to "
                                 "write it in place"));
        return false;
    }
    const bool written = content.isEmpty()
                             ? SetEndOfFile(file.get()) && FlushFileBuffers(file.get())
                             : writeAt(file.get(), 0, QByteArray(1, inPlacePlaceholder)) &&
                                   writeAt(file.get(), 1, content.sliced(1)) &&
                                   SetEndOfFile(file.get()) && FlushFileBuffers(file.get()) &&
                                   writeAt(file.get(), 0, content.first(1)) &&
                                   FlushFileBuffers(file.get());
    if (!written)
        tell(why, QStringLiteral("writing the file in place failed: ") + systemError());
    return file.close() && written;
}

// Moves the temporary file over the name, the move on the disk before the answer. A link at the
// name is replaced, not followed; a link to a folder (a junction, a directory symbolic link) is
// taken away first, which leaves the folder it named alone.
bool moveOver(const std::wstring& temporary, const std::wstring& target, bool folderLink) {
    if (folderLink && !RemoveDirectoryW(target.c_str()))
        return false;
    return win32::retryWhileRefused([&] {
        return MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write,
                         QString* why) {
    const std::wstring target = nativePath(path);
    // The attributes of the name itself: a link is not followed here.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    const bool link = exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool folder = exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && !link) {
        tell(why, QStringLiteral("a folder stands at the file's name"));
        return false;
    }
    const bool oldIsFile = exists && !link;
    if (oldIsFile && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        tell(why, QStringLiteral("the file is read-only"));
        return false;
    }

    const std::optional<QByteArray> content = contentFrom(bytes, write);
    if (!content) {
        tell(why, QStringLiteral("writing the new content failed"));
        return false;
    }
    std::wstring temporary;
    Handle file(createTemporary(path, temporary));
    if (!file.isValid()) {
        if (GetLastError() == ERROR_ACCESS_DENIED && oldIsFile)
            return writeInPlace(target, *content, why);
        tell(why, QStringLiteral("cannot make a temporary file beside it: ") + systemError());
        return false;
    }
    bool written = writeBytes(file.get(), *content) && FlushFileBuffers(file.get());
    written = file.close() && written;
    if (!written)
        tell(why, QStringLiteral("writing the new content failed: ") + systemError());
    else if (moveOver(temporary, target, link && folder))
        return true;
    else
        tell(why, QStringLiteral("cannot put the new file in place: ") + systemError());
    // A scanner holding the temporary file lets it be deleted once it lets go; a file left
    // anyway is removed at a later start.
    DeleteFileW(temporary.c_str());
    return false;
}

} // namespace ostrevan
