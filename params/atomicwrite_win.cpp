#include "params/atomicwrite.h"

#include <QSaveFile>

namespace ostrevan {

// File names are UTF-16 here, so QSaveFile's absolute name of the temporary file always names the
// right directory.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write,
                         QString* why) {
    QSaveFile file(path);
    // Qt 6.4 takes this up on Unix only (and for alternate data streams); it costs nothing here.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    // QSaveFile::commit() still reports success after a failed flush (a full disk, the file-size
    // limit), renaming a cut-off file over the old one; so the flush is checked here first.
    if (!write(file, bytes) || !file.flush()) {
        if (why)
            *why = file.errorString();
        file.cancelWriting(); // the old file stays as it was
        return false;
    }
    if (file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

} // namespace ostrevan
