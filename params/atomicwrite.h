#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace ostrevan {

// Replaces the file atomically: either the old content or the new one survives a crash, a full
// disk or a failed write. Returns false, leaving the old file whole, when it cannot be written.
//
// The new content goes to a temporary file beside it, "<name>.XXXXXX", which is flushed to the
// disk and renamed over the file. A relative path stays relative: a working directory whose name
// is not valid UTF-8 cannot be named absolutely in a QString. A link at the path is replaced,
// never written through. An existing file that its owner made read-only is not replaced. Where
// the directory allows no new file (a read-only directory) but the file can be written, it is
// written in place, without the guarantee.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Puts the bytes into the open file and answers whether all of them went in.
using WriteStep = std::function<bool(QIODevice& file, const QByteArray& bytes)>;

// The same with another write step, so that a write failing halfway can be brought about on
// purpose (a full disk cannot be had on demand).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write);

} // namespace ostrevan
