// Saving the backup file when the system gets in the way: a read-only directory and file, a folder
// in the file's place, a full disk, the file-size limit, and the process killed in the middle of a
// save. Whatever happens, the file that was there before survives whole.
//
// The faults are brought about for real where this system allows it, and for root too, whom
// permissions alone would not stop (CI runs as root). Built for Windows, the kill and the folder in
// the file's place run under Wine; tests/windows/save_test.sh brings about Windows' other faults.
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "record/backuprecord.h"
#include "util/dirlisting.h"
#include "util/records.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstring>
#ifdef Q_OS_LINUX
#include <csignal>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace ostrevan;

namespace {

enum class Fault { ReadOnlyDirectory, FolderInPlace, FullDisk, FileSizeLimit };

const QByteArray oldRecord = encodeBackup(testing::loopRecord(1, 8));

bool writeOldFile(const QDir& dir) {
    QFile file(dir.filePath(backupFileName()));
    return file.open(QIODevice::WriteOnly) && file.write(oldRecord) == oldRecord.size();
}

QString systemError(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(strerror(errno));
}

#ifdef Q_OS_LINUX
// Root passes every permission check through CAP_DAC_OVERRIDE. Taking it out of the effective set
// of this thread, while it stays permitted, makes the permission bits count until it is put back.
class OverrideDropped {
  public:
    OverrideDropped() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~OverrideDropped() {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    OverrideDropped(const OverrideDropped&) = delete;
    OverrideDropped& operator=(const OverrideDropped&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// Writes beyond the limit fail with EFBIG instead of ending the process with SIGXFSZ.
class FileSizeLimited {
  public:
    explicit FileSizeLimited(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimited() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimited(const FileSizeLimited&) = delete;
    FileSizeLimited& operator=(const FileSizeLimited&) = delete;
    bool isSet() const { return set_; }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool set_ = false;
};
#else
// A process on Windows has no permission check to pass by, nor a file-size limit of its own.
struct OverrideDropped {};
struct FileSizeLimited {
    explicit FileSizeLimited(long) {}
    bool isSet() const { return false; }
};
#endif

// A directory whose next save meets one fault. prepare() lays out the directory with the old
// backup file (or a folder in its place), arm() brings the fault about; either answers why not
// when this system does not allow it. Everything is undone on destruction.
class FaultSite {
  public:
    explicit FaultSite(Fault fault) : fault_(fault), dir_(temporary_.path()) {}
    ~FaultSite() { undo(); }
    FaultSite(const FaultSite&) = delete;
    FaultSite& operator=(const FaultSite&) = delete;

    const QDir& dir() const { return dir_; }

    QString prepare() {
#ifndef Q_OS_LINUX
        if (fault_ == Fault::FullDisk || fault_ == Fault::FileSizeLimit)
            return QStringLiteral("a disk of a test's own and a file-size limit are Linux's");
#endif
        if (fault_ == Fault::FullDisk && !mountSmallDisk())
            return systemError("cannot mount an 8 KiB tmpfs here (the file-size limit row covers "
                               "a write that stops half-way)");
        if (fault_ == Fault::FolderInPlace)
            return dir_.mkdir(backupFileName()) ? QString() : QStringLiteral("mkdir failed");
        return writeOldFile(dir_) ? QString() : QStringLiteral("cannot write the old file");
    }

    QString arm() {
        switch (fault_) {
        case Fault::ReadOnlyDirectory:
            return makeReadOnly();
        case Fault::FileSizeLimit:
            limit_.emplace(1024);
            return limit_->isSet() ? QString() : systemError("setrlimit");
        case Fault::FolderInPlace:
        case Fault::FullDisk:
            return QString();
        }
        return QString();
    }

    // Lifts the fault, but keeps the directory as it is for a look at what the save left.
    void disarm() {
        limit_.reset();
        overrideDropped_.reset();
        QFile::setPermissions(dir_.path(), ownerAll);
    }

  private:
    static constexpr auto ownerAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

    bool mountSmallDisk() {
#ifndef Q_OS_LINUX
        return false;
#else
        const QString path = temporary_.filePath(QStringLiteral("disk"));
        if (!QDir().mkdir(path))
            return false;
        mounted_ = mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                         "size=8k,mode=0700") == 0;
        if (mounted_)
            dir_ = QDir(path);
        return mounted_;
#endif
    }

    QString makeReadOnly() {
        constexpr auto ownerReadOnly =
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;
        // A writable file in a read-only directory is written in place; this fault is about a
        // save that cannot happen at all.
        if (!QFile::setPermissions(dir_.path(), ownerReadOnly) ||
            !QFile::setPermissions(dir_.filePath(backupFileName()), ownerReadOnly))
            return QStringLiteral("chmod failed");
        overrideDropped_.emplace();
        QFile probe(dir_.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return QStringLiteral("a read-only directory still takes new files for this user");
        }
        return QString();
    }

    void undo() {
        disarm();
#ifdef Q_OS_LINUX
        if (mounted_)
            umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
    }

    Fault fault_;
    QTemporaryDir temporary_;
    QDir dir_;
    bool mounted_ = false;
    std::optional<FileSizeLimited> limit_;
    std::optional<OverrideDropped> overrideDropped_;
};

// The save loop in a directory, started at a record number; killed with SIGKILL on destruction.
class SaveLoop {
  public:
    SaveLoop(const QDir& dir, int first, int varietyLength) {
        process_.setProgram(QStringLiteral(OSTREVAN_SAVELOOP));
        process_.setArguments({dir.path(), QString::number(first), QString::number(varietyLength)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~SaveLoop() { kill(); }
    SaveLoop(const SaveLoop&) = delete;
    SaveLoop& operator=(const SaveLoop&) = delete;

    // True once the first save is done and the loop is saving again.
    bool waitUntilReady() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30 * 1000))
                return false;
        }
        return process_.readLine().trimmed() == "ready"; // "\r\n" on Windows
    }
    QString failure() const { return process_.errorString(); }

    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill(); // SIGKILL: no chance to finish the save
        process_.waitForFinished(-1);
    }

  private:
    QProcess process_;
};

QByteArray readAll(const QDir& dir) {
    QFile file(dir.filePath(backupFileName()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// The number of the record that the bytes hold, or -1 when they are no backup file.
int recordNumber(const QByteArray& bytes) {
    const std::optional<QStringList> values = decodeBackup(bytes);
    if (!values || values->size() != backupValueCount)
        return -1;
    bool ok = false;
    const int number = values->first().toInt(&ok);
    return ok ? number : -1;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestSaveFaults : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void failedSaveLeavesDirectoryAsItWas_data();
    void failedSaveLeavesDirectoryAsItWas();
    void inPlaceSaveStoppedPartWayPutsTheOldBack();
    void killedSaveLeavesOneWholeRecord_data();
    void killedSaveLeavesOneWholeRecord();
};

void TestSaveFaults::failedSaveLeavesDirectoryAsItWas_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("varietyLength");
    // Every new record is larger than the small disk and the file-size limit. About 12 KB stay
    // in the file's write buffer until the flush; 49 KB go past it in the write itself.
    const int buffered = 1800;
    const int unbuffered = 8000;
    QTest::newRow("read-only directory and file") << Fault::ReadOnlyDirectory << buffered;
    QTest::newRow("folder where the file belongs") << Fault::FolderInPlace << buffered;
    QTest::newRow("disk full, record held in the write buffer") << Fault::FullDisk << buffered;
    QTest::newRow("disk full, record past the write buffer") << Fault::FullDisk << unbuffered;
    QTest::newRow("file-size limit, record held in the write buffer")
        << Fault::FileSizeLimit << buffered;
    QTest::newRow("file-size limit, record past the write buffer")
        << Fault::FileSizeLimit << unbuffered;
}

// The save is refused, the old file (or the folder) stays whole and no temporary file is left.
void TestSaveFaults::failedSaveLeavesDirectoryAsItWas() {
    QFETCH(Fault, fault);
    QFETCH(int, varietyLength);
    FaultSite site(fault);
    if (const QString whyNot = site.prepare(); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));
    const QStringList before = listing(site.dir());
    if (const QString whyNot = site.arm(); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    const QByteArray newRecord = encodeBackup(testing::loopRecord(2, varietyLength));
    const bool saved = writeFileAtomically(site.dir().filePath(backupFileName()), newRecord);
    site.disarm();

    QCOMPARE(saved, false);
    QCOMPARE(listing(site.dir()), before);
}

// Where the directory takes no new file the save writes over the old record. Two records of the
// same length, the write stopped half-way: the old record is put back, never a record made of the
// new first half and the old second one, which the start would restore without a word.
void TestSaveFaults::inPlaceSaveStoppedPartWayPutsTheOldBack() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const BackupValues oldValues = testing::loopRecord(1, 3000);
    const BackupValues newValues = testing::loopRecord(6, 3000);
    const QByteArray old = encodeBackup(oldValues);
    QCOMPARE(encodeBackup(newValues).size(), old.size());
    QFile file(dir.filePath(backupFileName()));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    file.close();
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    bool saved = true;
    {
        const OverrideDropped dropped;
        const WriteStep halfThenFail = [](QIODevice& device, const QByteArray& bytes) {
            device.write(bytes.first(bytes.size() / 2));
            return false;
        };
        saved = writeFileAtomically(file.fileName(), encodeBackup(newValues), halfThenFail);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!saved);
    QCOMPARE(listing(dir), QStringList{fileEntry(backupFileName(), old)}); // no temporary file
}

void TestSaveFaults::killedSaveLeavesOneWholeRecord_data() {
    QTest::addColumn<int>("varietyLength");
    QTest::addColumn<int>("longestWaitMs");
    QTest::newRow("records of a few kilobytes") << 16 << 20;
    QTest::newRow("records of about a megabyte") << 170000 << 200;
}

// The loop is killed several times at random moments; each time the file holds the last record
// before the loop started or one that it wrote after, whole, and the restore reads it. The
// moments come from a seed drawn anew each run, or given in OSTREVAN_KILL_SEED to replay a run.
void TestSaveFaults::killedSaveLeavesOneWholeRecord() {
    QFETCH(int, varietyLength);
    QFETCH(int, longestWaitMs);
    quint32 seed = QRandomGenerator::global()->generate();
    if (qEnvironmentVariableIsSet("OSTREVAN_KILL_SEED")) {
        bool given = false;
        seed = qEnvironmentVariable("OSTREVAN_KILL_SEED").toUInt(&given);
        QVERIFY2(given, "OSTREVAN_KILL_SEED is no seed (a number from 0 to 4294967295)");
    }
    QRandomGenerator random(seed);
    qInfo("kill moments drawn from seed %u (OSTREVAN_KILL_SEED=%u replays them)", seed, seed);

    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    int last = 0;
    QVERIFY(writeFileAtomically(dir.filePath(backupFileName()),
                                encodeBackup(testing::loopRecord(last, varietyLength))));
    for (int round = 0; round < 12; ++round) {
        {
            SaveLoop loop(dir, last + 1, varietyLength);
            QVERIFY2(loop.waitUntilReady(), qPrintable(loop.failure()));
            QThread::msleep(random.bounded(longestWaitMs + 1));
        }
        const QByteArray bytes = readAll(dir);
        const int number = recordNumber(bytes);
        QVERIFY2(number >= last, bytes.left(200).constData());
        const BackupValues record = testing::loopRecord(number, varietyLength);
        QCOMPARE(bytes, encodeBackup(record));
        // The next start reads it, a value longer than an entry holds as the empty text, and
        // removes at once the temporary file of the save that was killed.
        QStringList restored(record.begin(), record.end());
        for (QString& value : restored) {
            if (value.size() > inputLengthLimit)
                value.clear();
        }
        QCOMPARE(restoreAtStart(dir, QDateTime::currentDateTimeUtc()).value_or(QStringList()),
                 restored);
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{backupFileName()});
        last = number;
    }
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
