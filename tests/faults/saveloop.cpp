// Saves the backup file the way the program does, over and over, until it is killed: the
// save-fault test kills it at random moments and then reads what is left.
//
// Usage: faults_saveloop DIRECTORY FIRST-NUMBER VARIETY-LENGTH
// Writes "ready" on standard output once the first save is done. Exits 1 when a save fails, 2 on a
// usage error, 0 after a minute, so that a loop whose test has died does not run on for ever.
#include "backup/backupfile.h"
#include "util/records.h"

#include <QDeadlineTimer>
#include <QDir>
#include <cstdio>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace ostrevan;

namespace {

bool readNumber(const char* text, int& number) {
    bool ok = false;
    number = QByteArray(text).toInt(&ok);
    return ok && number >= 0;
}

} // namespace

int main(int argc, char** argv) {
    int first = 0;
    int varietyLength = 0;
    if (argc != 4 || !readNumber(argv[2], first) || !readNumber(argv[3], varietyLength)) {
        std::fprintf(stderr, "usage: faults_saveloop DIRECTORY FIRST-NUMBER VARIETY-LENGTH\n");
        return 2;
    }
#ifdef Q_OS_LINUX
    prctl(PR_SET_PDEATHSIG, SIGKILL); // the test that started it is its only reader
#endif
    // The program saves by the bare file name, in its working directory.
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    const QDeadlineTimer deadline(60 * 1000);
    for (int number = first; !deadline.hasExpired(); ++number) {
        if (!writeFileAtomically(backupFileName(),
                                 encodeBackup(testing::loopRecord(number, varietyLength))))
            return 1;
        if (number == first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
    return 0;
}
