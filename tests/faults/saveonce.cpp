// One save of the backup file into a directory, the way the window saves: for tests that need
// the save to run as another user than the test itself (permissions do not stop root).
//
// Usage: faults_saveonce DIRECTORY [--variety-length N | --restored]
// Saves the save loop's second record, with a peanut variety of about N characters when given
// (16 when not); with --restored, what the start restores from the directory (the defaults when
// it restores nothing), as the window saves after its start. Like the program, it ignores the
// file-size signal. Exits 0 when the record was written, 1 when the save was dropped (saying why
// on standard error), 2 on a usage error.
#include "backup/backup.h"
#include "backup/platformfile.h"
#include "util/records.h"

#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <cstring>

using namespace ostrevan;

namespace {

std::optional<BackupValues> recordToSave(int argc, char** argv, const QDir& dir) {
    if (argc == 2)
        return testing::loopRecord(2, 16);
    if (argc == 3 && std::strcmp(argv[2], "--restored") == 0) {
        const std::optional<QStringList> restored =
            restoreAtStart(dir, QDateTime::currentDateTimeUtc());
        if (!restored)
            return testing::defaultRecord();
        BackupValues values = testing::defaultRecord();
        for (qsizetype i = 0; i < restored->size() && i < backupValueCount; ++i)
            values[std::size_t(i)] = restored->at(i);
        return values;
    }
    bool ok = false;
    const int length = argc == 4 && std::strcmp(argv[2], "--variety-length") == 0
                           ? QByteArray(argv[3]).toInt(&ok)
                           : 0;
    if (!ok || length < 0)
        return std::nullopt;
    return testing::loopRecord(2, length);
}

} // namespace

int main(int argc, char** argv) {
    ignoreFileSizeSignal();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    const std::optional<BackupValues> record = recordToSave(argc, argv, dir);
    if (argc < 2 || !record) {
        std::fprintf(stderr,
                     "usage: faults_saveonce DIRECTORY [--variety-length N | --restored]\n");
        return 2;
    }
    QString why;
    if (saveBackup(dir, *record, &why))
        return 0;
    std::fprintf(stderr, "not saved: %s\n", qPrintable(why));
    return 1;
}
