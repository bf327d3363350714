#pragma once

#include <QDir>
#include <QStringList>
#include <optional>

namespace ostrevan {

// The saved inputs by position (at most eleven) from the backup file in dir; nullopt when there
// is no such file or it cannot be read as one JSON object. An unreadable file is first copied
// aside, so the next save does not destroy what the user had.
std::optional<QStringList> loadBackup(const QDir& dir);

} // namespace ostrevan
