// One save of the backup file into a directory, the way the window saves: for tests that need
// the save to run as another user than the test itself (permissions do not stop root).
//
// Usage: faults_saveonce DIRECTORY
// Exits 0 when the record was written, 1 when the save was dropped (saying why on standard error),
// 2 on a usage error.
#include "util/records.h"
#include "params/restore.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: faults_saveonce DIRECTORY\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QString why;
    if (ostrevan::saveBackup(dir, ostrevan::testing::loopRecord(2, 16), &why))
        return 0;
    std::fprintf(stderr, "not saved: %s\n", qPrintable(why));
    return 1;
}
