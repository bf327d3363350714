#include "params/atomicwrite.h"

namespace ostrevan {

namespace {

bool writeAll(QIODevice& file, const QByteArray& bytes) {
    return file.write(bytes) == bytes.size();
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, writeAll);
}

} // namespace ostrevan
