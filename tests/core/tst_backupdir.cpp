// What the start-up and a save do to the directory of the backup file: an unreadable file is moved
// aside by the save that replaces it, never earlier, never over anything, never through a link.
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "backup/platformfile.h"
#include "record/backuprecord.h"
#include "util/dirlisting.h"
#include "util/records.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace ostrevan;

namespace {

const QString fileName = QStringLiteral("Ostrevanbackdata.txt");

using testing::defaultRecord;

// "@" at the start of a link's target stands for the second directory, outside the backup
// file's own.
QString placeOutside(QString target, const QDir& outside) {
    return target.startsWith(u'@') ? outside.path() + target.mid(1) : target;
}

// Lays out entries written the way listing() shows them: "name=content" for a file, "name/" for
// a folder, "name -> target" for a link.
bool lay(const QDir& dir, const QStringList& entries, const QDir& outside) {
    for (const QString& entry : entries) {
        const qsizetype arrow = entry.indexOf(QStringLiteral(" -> "));
        const qsizetype equals = entry.indexOf(u'=');
        bool made = false;
        if (arrow >= 0) {
            made = QFile::link(placeOutside(entry.mid(arrow + 4), outside),
                               dir.filePath(entry.left(arrow)));
        } else if (entry.endsWith(u'/')) {
            made = dir.mkdir(entry.chopped(1));
        } else {
            QFile file(dir.filePath(entry.left(equals)));
            const QByteArray content = entry.mid(equals + 1).toUtf8();
            made = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        }
        if (!made)
            return false;
    }
    return true;
}

QStringList withOutside(QStringList entries, const QDir& outside) {
    for (QString& entry : entries)
        entry.replace(outside.path(), QStringLiteral("@"));
    return entries;
}

QStringList sorted(QStringList entries) {
    entries.sort();
    return entries;
}

QString kept(int number, const QString& content) {
    return keptAsideName(number) + u'=' + content;
}

// A helper program of the tests, copied into a folder that every user may enter: the build tree
// may lie where the user the tests save as cannot reach it (a clone in root's home, mode 0700).
QString helper(const char* built) {
    static QTemporaryDir copies;
    const QString copy = copies.filePath(QFileInfo(QString::fromLocal8Bit(built)).fileName());
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (!QFile::exists(copy) && !(QFile::setPermissions(copies.path(), everyone) &&
                                  QFile::copy(QString::fromLocal8Bit(built), copy) &&
                                  QFile::setPermissions(copy, everyone)))
        qFatal("cannot copy the helper %s to %s", built, qPrintable(copy));
    return copy;
}

// Permissions do not stop root, so a save that must meet them runs in a helper process as the
// user nobody; a test that does not run as root saves as itself.
class OtherUser {
  public:
    OtherUser() {
        if (geteuid() != 0) {
            uid_ = geteuid();
            gid_ = getegid();
            found_ = true;
        } else if (const passwd* nobody = getpwnam("nobody")) {
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            found_ = uid_ != 0;
        }
    }
    bool found() const { return found_; }

    // Gives the path to the user, so that the save may do what the modes allow it.
    bool own(const QString& path) const {
        return ::lchown(QFile::encodeName(path).constData(), uid_, gid_) == 0;
    }

    // The save as that user (faults_saveonce with those options): true when the record was
    // written. With a file-size limit, writes beyond it fail (EFBIG) as on a full disk.
    // why, when given, receives what the save said on standard error.
    std::optional<bool> save(const QDir& dir, rlim_t fileSizeLimit = RLIM_INFINITY,
                             QString* why = nullptr, const QStringList& options = {}) const {
        QProcess process;
        startSave(process, dir, options, fileSizeLimit, why != nullptr);
        return finishedSave(process, why);
    }

    void startSave(QProcess& process, const QDir& dir, const QStringList& options = {},
                   rlim_t fileSizeLimit = RLIM_INFINITY, bool readWhy = false) const {
        process.setProgram(helper(OSTREVAN_SAVEONCE));
        process.setArguments(QStringList{dir.path()} + options);
        process.setProcessChannelMode(readWhy ? QProcess::SeparateChannels
                                              : QProcess::ForwardedChannels);
        runAsUser(process, fileSizeLimit);
        process.start();
    }

    static std::optional<bool> finishedSave(QProcess& process, QString* why = nullptr) {
        if (!process.waitForFinished(30 * 1000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() > 1)
            return std::nullopt;
        if (why)
            *why = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode() == 0;
    }

    // Makes the process, once started, run as that user. The file-size signal is left as it is:
    // the program ignores it itself.
    void runAsUser(QProcess& process, rlim_t fileSizeLimit = RLIM_INFINITY) const {
        const bool switchUser = geteuid() == 0;
        const uid_t uid = uid_;
        const gid_t gid = gid_;
        process.setChildProcessModifier([switchUser, uid, gid, fileSizeLimit] {
            if (fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &limit))
                    ::_exit(3);
            }
            if (switchUser &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(3);
        });
    }

    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

  private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool found_ = false;
};

// The saver's private record, own.txt, in a folder "private" of theirs that only they may enter
// (0600 in 0700), beside a folder "shared" that everyone may write: where another user lays links.
bool layPrivateRecordBesideSharedFolder(const OtherUser& saver, const QString& top,
                                        const QString& record) {
    const QDir privateDir(top + QStringLiteral("/private"));
    const QDir shared(top + QStringLiteral("/shared"));
    const QString path = privateDir.filePath(QStringLiteral("own.txt"));
    return QDir().mkdir(privateDir.path()) && QDir().mkdir(shared.path()) &&
           lay(privateDir, {QStringLiteral("own.txt=") + record}, privateDir) && saver.own(top) &&
           saver.own(privateDir.path()) && saver.own(path) &&
           ::chmod(QFile::encodeName(privateDir.path()).constData(), 0700) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), 0600) == 0 &&
           ::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0;
}

// A directory that the user may not change, holding the user's own backup file with that
// content; writable again on destruction, so that it can be removed.
class ReadOnlyDirectory {
  public:
    ReadOnlyDirectory(const OtherUser& user, const QByteArray& content)
        : dir_(temporary_.filePath(QStringLiteral("readonly"))) {
        made_ = QDir().mkdir(dir_.path()) &&
                lay(dir_, {fileName + u'=' + QString::fromLatin1(content)}, dir_) &&
                user.own(path()) && user.own(temporary_.path()) && user.own(dir_.path()) &&
                ::chmod(QFile::encodeName(dir_.path()).constData(), 0555) == 0;
    }
    ~ReadOnlyDirectory() { ::chmod(QFile::encodeName(dir_.path()).constData(), 0700); }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    bool made() const { return made_; }
    const QDir& dir() const { return dir_; }
    QString path() const { return dir_.filePath(fileName); }

  private:
    QTemporaryDir temporary_;
    QDir dir_;
    bool made_ = false;
};

// What the file holds; "no file" when it cannot be read.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// The id of a process that has ended.
qint64 finishedProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return 0;
    const qint64 id = process.processId();
    process.waitForFinished();
    return id;
}

// Sets when an entry (a link itself, not what it points to) was last changed.
bool setChanged(const QString& path, const QDateTime& when) {
    const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

// Whether the process holds the file open for writing.
bool opensForWriting(qint64 process, const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(process);
    for (const QString& fd :
         QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors + u'/' + fd) != file)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(process).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            bool octal = false;
            const int flags =
                line.startsWith("flags:") ? line.mid(6).trimmed().toInt(&octal, 8) : 0;
            if (octal && (flags & O_ACCMODE) != O_RDONLY)
                return true;
        }
    }
    return false;
}

// The calls of one save as the user (faults_saveonce in dir) that strace saw, each descriptor named
// by its file (strace -y); nothing when strace cannot trace here. Whether the save was made, what
// it left shows.
std::optional<QByteArray> tracedSave(const QDir& dir, const QString& calls, const OtherUser* user) {
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("calls"));
    if (user && !user->own(logDir.path()))
        return std::nullopt;
    QProcess traced;
    traced.setProgram(QStringLiteral("strace"));
    traced.setArguments({QStringLiteral("-o"), log, QStringLiteral("-y"), QStringLiteral("-e"),
                         QStringLiteral("trace=") + calls, helper(OSTREVAN_SAVEONCE), dir.path()});
    traced.setProcessChannelMode(QProcess::ForwardedChannels);
    // LeakSanitizer cannot run under a tracer: in the sanitizer build the saver would fail at
    // its exit for that alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0")
                                           : sanitizer + QStringLiteral(":detect_leaks=0"));
    traced.setProcessEnvironment(environment);
    if (user)
        user->runAsUser(traced);
    traced.start();
    QFile file(log);
    if (!traced.waitForFinished(60 * 1000) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

class TestBackupDir : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void saveKeepsUnreadableFileAside_data();
    void saveKeepsUnreadableFileAside();
    void moveAsideWithoutNoReplace_data();
    void moveAsideWithoutNoReplace();
    void saveWithStandardInputClosed_data();
    void saveWithStandardInputClosed();
    void startUpWritesNothing();
    void keptFileKeepsOwnerAndMode();
    void keptAtARandomNumberWhenEveryNumberIsTaken();
    void readOnlyDirectory_data();
    void readOnlyDirectory();
    void inPlaceSaveWithoutRoom_data();
    void inPlaceSaveWithoutRoom();
    void fileSizeLimitDropsTheSave();
    void inPlaceSaveWaitsForAnother_data();
    void inPlaceSaveWaitsForAnother();
    void killedInPlaceSave();
    void modeOfReplacedFile_data();
    void modeOfReplacedFile();
    void groupOfReplacedFile_data();
    void groupOfReplacedFile();
    void anotherUsersLinkIsNotFollowed_data();
    void anotherUsersLinkIsNotFollowed();
    void stickyDirectory();
    void specialFileAtTheName_data();
    void specialFileAtTheName();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void removeStaleTemporaryFiles_data();
    void removeStaleTemporaryFiles();
    void cleanUpLooksAtABoundedNumberOfNames();
    void chainOfLinks_data();
    void chainOfLinks();
    void linkSwappedInAndOut();
    void accessListOfReplacedFile();
    void temporaryFileIsPrivateUntilTheRename_data();
    void temporaryFileIsPrivateUntilTheRename();
    void inPlaceSaveOnASmallDisk_data();
    void inPlaceSaveOnASmallDisk();
    void saveMeetsAFaultAtOneMoment_data();
    void saveMeetsAFaultAtOneMoment();
    void accessListOfAFileSwappedIn();
    void temporaryNameTooLong();
    void fileMountedAtTheName();
    void renameReachesTheDisk_data();
    void renameReachesTheDisk();
    void startWaitsForASaveInPlace();
    void lockHeldByAnother_data();
    void lockHeldByAnother();
    void inPlaceWriteReachesTheDiskInOrder();
    void interruptedSaveInStickyDirectory();
    void startSamplesTheTemporaryFiles();
};

void TestBackupDir::saveKeepsUnreadableFileAside_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("outside"); // a second directory, which must stay as it is
    QTest::addColumn<bool>("expectedSaved");
    QTest::addColumn<QStringList>("expectedAfter");

    const QString saved = fileEntry(fileName, encodeBackup(defaultRecord()));
    const QString broken = QStringLiteral(R"({"a": )");
    const QString keys = QStringLiteral("authorized_keys=ssh-ed25519 AAAA planted");
    const QStringList none;

    QTest::newRow("no file: the record is written") << none << none << true << QStringList{saved};
    QTest::newRow("readable record replaced, nothing kept")
        << QStringList{fileName + QStringLiteral(R"(={"a": "1"})")} << none << true
        << QStringList{saved};
    QTest::newRow("unreadable file moved aside before the save")
        << QStringList{fileName + u'=' + broken} << none << true
        << QStringList{saved, kept(1, broken)};
    QTest::newRow("empty file moved aside")
        << QStringList{fileName + u'='} << none << true << QStringList{saved, kept(1, QString())};
    QTest::newRow("an earlier kept file stays, the next number is taken")
        << QStringList{fileName + QStringLiteral("=second"), kept(1, QStringLiteral("first"))}
        << none << true
        << QStringList{saved, kept(1, QStringLiteral("first")), kept(2, QStringLiteral("second"))};
    QTest::newRow("a gap in the numbers is filled")
        << QStringList{fileName + u'=' + broken, kept(2, QStringLiteral("x"))} << none << true
        << QStringList{saved, kept(1, broken), kept(2, QStringLiteral("x"))};
    QTest::newRow("a dangling link at a kept name is not replaced")
        << QStringList{fileName + u'=' + broken, keptAsideName(1) + QStringLiteral(" -> @/missing")}
        << none << true
        << QStringList{saved, keptAsideName(1) + QStringLiteral(" -> @/missing"), kept(2, broken)};
    QTest::newRow("a planted link at a kept name is not written through")
        << QStringList{fileName + QStringLiteral("=planted, not JSON"),
                       keptAsideName(1) + QStringLiteral(" -> @/authorized_keys")}
        << QStringList{keys} << true
        << QStringList{saved, keptAsideName(1) + QStringLiteral(" -> @/authorized_keys"),
                       kept(2, QStringLiteral("planted, not JSON"))};
    QTest::newRow("the copy of earlier versions is left alone")
        << QStringList{fileName + u'=' + broken,
                       fileName + QStringLiteral(".unreadable=an older copy")}
        << none << true
        << QStringList{saved, fileName + QStringLiteral(".unreadable=an older copy"),
                       kept(1, broken)};
    QTest::newRow("a link in the file's place to an unreadable file: the link moves, not its file")
        << QStringList{fileName + QStringLiteral(" -> @/authorized_keys")} << QStringList{keys}
        << true << QStringList{saved, keptAsideName(1) + QStringLiteral(" -> @/authorized_keys")};
    QTest::newRow("a link in the file's place to a record is replaced, not written through")
        << QStringList{fileName + QStringLiteral(" -> @/settings.json")}
        << QStringList{QStringLiteral(R"(settings.json={"theme": "dark"})")} << true
        << QStringList{saved};
    QTest::newRow("a dangling link in the file's place moves aside")
        << QStringList{fileName + QStringLiteral(" -> @/missing")} << none << true
        << QStringList{saved, keptAsideName(1) + QStringLiteral(" -> @/missing")};
    QTest::newRow("a folder in the file's place stays, the save is dropped")
        << QStringList{fileName + u'/'} << none << false << QStringList{fileName + u'/'};
}

void TestBackupDir::saveKeepsUnreadableFileAside() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, outside);
    QFETCH(bool, expectedSaved);
    QFETCH(QStringList, expectedAfter);

    const QTemporaryDir temporary;
    const QTemporaryDir elsewhere;
    const QDir dir(temporary.path());
    const QDir outsideDir(elsewhere.path());
    QVERIFY(lay(outsideDir, outside, outsideDir));
    QVERIFY(lay(dir, before, outsideDir));

    QCOMPARE(saveBackup(dir, defaultRecord()), expectedSaved);
    QCOMPARE(sorted(withOutside(listing(dir), outsideDir)), sorted(expectedAfter));
    QCOMPARE(listing(outsideDir), outside);
}

void TestBackupDir::moveAsideWithoutNoReplace_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expectedAfter");
    const QString saved = fileEntry(fileName, encodeBackup(testing::loopRecord(2, 16)));
    const QString broken = QStringLiteral(R"({"a": )");
    QTest::newRow("unreadable file moved aside under one name")
        << QStringList{fileName + u'=' + broken} << QStringList{saved, kept(1, broken)};
    QTest::newRow("a dangling link at a kept name is not replaced")
        << QStringList{fileName + u'=' + broken, keptAsideName(1) + QStringLiteral(" -> @/missing")}
        << QStringList{saved, keptAsideName(1) + QStringLiteral(" -> @/missing"), kept(2, broken)};
}

// Where the file system knows no RENAME_NOREPLACE, the file is moved aside by a second name and
// the first one taken away, with the same promises.
void TestBackupDir::moveAsideWithoutNoReplace() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, expectedAfter);
    const QTemporaryDir temporary;
    const QTemporaryDir elsewhere;
    const QDir dir(temporary.path());
    const QDir outsideDir(elsewhere.path());
    QVERIFY(lay(dir, before, outsideDir));

    QProcess save;
    save.setProcessChannelMode(QProcess::ForwardedChannels);
    save.start(helper(OSTREVAN_NORENAMEAT2), {helper(OSTREVAN_SAVEONCE), dir.path()});
    QVERIFY(save.waitForFinished(30 * 1000));
    QCOMPARE(save.exitStatus(), QProcess::NormalExit);
    if (save.exitCode() == 3)
        QSKIP("this system puts no seccomp filter on a process");
    QCOMPARE(save.exitCode(), 0);
    QCOMPARE(sorted(withOutside(listing(dir), outsideDir)), sorted(expectedAfter));
}

void TestBackupDir::saveWithStandardInputClosed_data() {
    QTest::addColumn<bool>("inPlace"); // in a folder that takes no new file, else replaced
    QTest::newRow("the file replaced") << false;
    QTest::newRow("the file written in place") << true;
}

// A program started with its standard input closed gets descriptor 0 for the first file it
// opens: a valid descriptor like any other.
void TestBackupDir::saveWithStandardInputClosed() {
    QFETCH(bool, inPlace);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    const ReadOnlyDirectory site(user, encodeBackup(testing::loopRecord(1, 16)));
    QVERIFY(site.made());
    if (!inPlace)
        QCOMPARE(::chmod(QFile::encodeName(site.dir().path()).constData(), 0700), 0);

    QProcess save;
    save.setProgram(helper(OSTREVAN_SAVEONCE));
    save.setArguments({site.dir().path()});
    save.setProcessChannelMode(QProcess::ForwardedChannels);
    user.runAsUser(save);
    const std::function<void()> asUser = save.childProcessModifier();
    save.setChildProcessModifier([asUser] {
        ::close(STDIN_FILENO);
        asUser();
    });
    save.start();
    const std::optional<bool> saved = OtherUser::finishedSave(save);
    QVERIFY2(saved, "the save did not run");
    QVERIFY(*saved);
    QCOMPARE(listing(site.dir()),
             QStringList{fileEntry(fileName, encodeBackup(testing::loopRecord(2, 16)))});
}

// The start-up reads, and writes nothing, whatever it finds: the planted link of another user
// who can write the directory leads nowhere.
void TestBackupDir::startUpWritesNothing() {
    const QTemporaryDir temporary;
    const QTemporaryDir elsewhere;
    const QDir dir(temporary.path());
    const QDir outsideDir(elsewhere.path());
    QVERIFY(lay(outsideDir, {QStringLiteral("authorized_keys=ssh-ed25519 AAAA")}, outsideDir));
    QVERIFY(lay(dir,
                {fileName + QStringLiteral("=planted, not JSON"),
                 fileName + QStringLiteral(".unreadable -> @/authorized_keys"),
                 keptAsideName(1) + QStringLiteral(" -> @/authorized_keys")},
                outsideDir));
    const QStringList dirBefore = listing(dir);
    const QStringList outsideBefore = listing(outsideDir);

    QVERIFY(!loadBackup(dir));
    QCOMPARE(listing(dir), dirBefore);
    QCOMPARE(listing(outsideDir), outsideBefore);
}

void TestBackupDir::keptFileKeepsOwnerAndMode() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray path = QFile::encodeName(dir.filePath(fileName));
    QVERIFY(lay(dir, {fileName + QStringLiteral("=not JSON")}, dir));
    QCOMPARE(::chmod(path.constData(), 0640), 0);
    // Another owner can be given by root only; others check the mode alone.
    const bool otherOwner = geteuid() == 0;
    if (otherOwner)
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    struct stat original {};
    QCOMPARE(::lstat(path.constData(), &original), 0);

    QVERIFY(saveBackup(dir, defaultRecord()));
    struct stat keptStatus {};
    QCOMPARE(::lstat(QFile::encodeName(dir.filePath(keptAsideName(1))).constData(), &keptStatus),
             0);
    QCOMPARE(keptStatus.st_mode, original.st_mode);
    QCOMPARE(keptStatus.st_uid, original.st_uid);
    QCOMPARE(keptStatus.st_gid, original.st_gid);
    QCOMPARE(keptStatus.st_ino, original.st_ino); // the same file, not a copy
    if (!otherOwner)
        qInfo("not root: the owner is the test's own");
}

// Another user who may write the folder can make every numbered name beforehand: the file is
// then kept at a number drawn at random past them, and the save goes on.
void TestBackupDir::keptAtARandomNumberWhenEveryNumberIsTaken() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QStringList entries{fileName + QStringLiteral("=not JSON")};
    for (int number = 1; number <= keptAsideLimit; ++number)
        entries << kept(number, QString::number(number));
    QVERIFY(lay(dir, entries, dir));
    const QStringList planted = entries.mid(1);

    QVERIFY(saveBackup(dir, defaultRecord()));
    QStringList after = listing(dir);
    QVERIFY(after.removeOne(fileEntry(fileName, encodeBackup(defaultRecord()))));
    for (const QString& entry : planted)
        QVERIFY2(after.removeOne(entry), qPrintable(entry));
    QCOMPARE(after.size(), 1);
    const QString prefix = keptAsideName(0).chopped(1);
    QVERIFY2(after[0].startsWith(prefix) && after[0].endsWith(QStringLiteral("=not JSON")),
             qPrintable(after[0]));
    bool isNumber = false;
    const qint64 number = after[0].mid(prefix.size()).chopped(9).toLongLong(&isNumber);
    QVERIFY(isNumber && number > keptAsideLimit);
}

void TestBackupDir::readOnlyDirectory_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saversOwn");
    QTest::addColumn<bool>("hardLinked"); // a second name for the file outside the directory
    QTest::addColumn<bool>("expectedSaved");

    const QByteArray old = encodeBackup(defaultRecord());
    const QByteArray cut = encodeBackup(testing::loopRecord(2, 16)).left(100);
    QTest::newRow("a writable file is written in place") << old << 0644 << true << false << true;
    QTest::newRow("an old record longer than the new one is cut to the new length")
        << encodeBackup(testing::loopRecord(4, 16)) << 0644 << true << false << true;
    QTest::newRow("a read-only file stays, the save is dropped")
        << old << 0444 << true << false << false;
    // Nothing can move it aside here, and only the program's own in-place saves can have
    // written it: what it holds is such a save, cut short.
    QTest::newRow("the user's own unreadable file is written in place")
        << QByteArray("not JSON") << 0644 << true << false << true;
    QTest::newRow("a cut in-place save is written in place")
        << cut << 0644 << true << false << true;
    QTest::newRow("another user's unreadable file that the saver may write is written in place")
        << QByteArray("not JSON") << 0666 << false << false << true;
    QTest::newRow("a file with a second name stays, the save is dropped")
        << old << 0644 << true << true << false;
    // No save of the program's, whole or cut short, comes near 8 MiB.
    QTest::newRow("a file larger than 8 MiB stays, the save is dropped")
        << QByteArray(8 * 1024 * 1024 + 1, ' ') << 0644 << true << false << false;
    QTest::newRow("no file, and none can be made: the save is dropped")
        << QByteArray() << 0 << true << false << false;
}

// The atomic replace needs a new file in the directory; where the directory allows none but the
// file can be written, the save writes the file in place.
void TestBackupDir::readOnlyDirectory() {
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, saversOwn);
    QFETCH(bool, hardLinked);
    QFETCH(bool, expectedSaved);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    if (!saversOwn && geteuid() != 0)
        QSKIP("only root can lay out another user's file");

    QTemporaryDir temporary;
    const QDir dir(temporary.filePath(QStringLiteral("readonly")));
    QVERIFY(QDir().mkdir(dir.path()));
    const QString path = dir.filePath(fileName);
    const QString secondName = temporary.filePath(QStringLiteral("second-name"));
    if (!content.isNull()) {
        QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(content)}, dir));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QVERIFY(!saversOwn || user.own(path));
        if (hardLinked)
            QCOMPARE(::link(QFile::encodeName(path).constData(),
                            QFile::encodeName(secondName).constData()),
                     0);
    }
    QVERIFY(user.own(temporary.path()) && user.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    struct stat before {};
    const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0;

    const std::optional<bool> saved = user.save(dir);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    QVERIFY2(saved, "the save as another user did not run");
    QCOMPARE(*saved, expectedSaved);
    const QByteArray expected = expectedSaved ? encodeBackup(testing::loopRecord(2, 16)) : content;
    QCOMPARE(listing(dir),
             content.isNull() ? QStringList() : QStringList{fileEntry(fileName, expected)});
    struct stat after {};
    if (existed) {
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // the same file, written in place
        QCOMPARE(after.st_mode, before.st_mode);
    }
}

void TestBackupDir::inPlaceSaveWithoutRoom_data() {
    QTest::addColumn<bool>("fullDisk"); // else the file-size limit
    QTest::newRow("a full disk") << true;
    QTest::newRow("the file-size limit") << false;
}

// Where the new record needs more room than the disk or the file-size limit gives, the save in
// place writes nothing: the old record stays whole, and the next save with room is written.
void TestBackupDir::inPlaceSaveWithoutRoom() {
    QFETCH(bool, fullDisk);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    if (fullDisk && geteuid() != 0)
        QSKIP("only root can mount a small disk");
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    const QStringList larger{QStringLiteral("--variety-length"), QStringLiteral("1300")};
    QTemporaryDir temporary;
    const QString disk = temporary.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    // 8 MiB, all but the old record's page taken by another file.
    if (fullDisk) {
        QVERIFY2(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0,
                         "size=8m,mode=0755") == 0,
                 std::strerror(errno));
    }
    const auto unmount = qScopeGuard([&] {
        if (fullDisk)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    });
    const QDir dir(disk);
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(old)}, dir));
    if (fullDisk) {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
        }
    }
    QVERIFY(user.own(dir.filePath(fileName)) && user.own(temporary.path()) && user.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    QString why;
    const std::optional<bool> withoutRoom =
        user.save(dir, fullDisk ? RLIM_INFINITY : 1024, &why, larger);
    QFile::remove(dir.filePath(QStringLiteral("filler"))); // root may, in a folder it cannot
    const QByteArray afterwards = contentOf(dir.filePath(fileName));
    const std::optional<bool> withRoom = user.save(dir, RLIM_INFINITY, nullptr, larger);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);

    QVERIFY2(withoutRoom, "the save as another user did not run, or the limit ended it");
    QCOMPARE(*withoutRoom, false);
    QVERIFY2(why.contains(QStringLiteral("no room")), qPrintable(why));
    QCOMPARE(afterwards, old);
    QVERIFY(withRoom && *withRoom);
    QCOMPARE(contentOf(dir.filePath(fileName)), encodeBackup(testing::loopRecord(2, 1300)));
}

// The program ignores the file-size signal: a save past the limit is dropped with its reason
// instead of ending the window, and the old record stays.
void TestBackupDir::fileSizeLimitDropsTheSave() {
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(old)}, dir));
    QVERIFY(user.own(dir.path()) && user.own(dir.filePath(fileName)));

    QString why;
    const std::optional<bool> saved =
        user.save(dir, 1024, &why, {QStringLiteral("--variety-length"), QStringLiteral("100000")});
    QVERIFY2(saved, "the save ended the process");
    QCOMPARE(*saved, false);
    QVERIFY2(why.contains(QStringLiteral("writing the new content failed")), qPrintable(why));
    QCOMPARE(listing(dir), QStringList{fileEntry(fileName, old)});
}

void TestBackupDir::inPlaceSaveWaitsForAnother_data() {
    QTest::addColumn<bool>("heldUntilGivenUp"); // else let go as soon as the save waits for it
    QTest::addColumn<bool>("expectedSaved");
    QTest::newRow("let go while the save waits: written once let go") << false << true;
    QTest::newRow("held until the save gives up: dropped, the other save's record stays")
        << true << false;
}

// Two copies of the program writing the same file in place at once would leave neither record:
// the second waits for the first's lock, for about two seconds.
void TestBackupDir::inPlaceSaveWaitsForAnother() {
    QFETCH(bool, heldUntilGivenUp);
    QFETCH(bool, expectedSaved);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    const ReadOnlyDirectory site(user, old);
    QVERIFY(site.made());
    const int held = ::open(QFile::encodeName(site.path()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);

    QProcess save;
    user.startSave(save, site.dir());
    QVERIFY(save.waitForStarted());
    // The save opens the file for writing and then waits for its lock.
    QTRY_VERIFY_WITH_TIMEOUT(save.state() != QProcess::Running ||
                                 opensForWriting(save.processId(), site.path()),
                             60 * 1000);
    QCOMPARE(save.state(), QProcess::Running);
    std::optional<bool> saved;
    if (heldUntilGivenUp)
        saved = OtherUser::finishedSave(save);
    const QByteArray whileHeld = contentOf(site.path());
    ::close(held);
    if (!heldUntilGivenUp)
        saved = OtherUser::finishedSave(save);

    QCOMPARE(whileHeld, old);
    QVERIFY2(saved, "the save as another user did not run");
    QCOMPARE(*saved, expectedSaved);
    QCOMPARE(contentOf(site.path()),
             expectedSaved ? encodeBackup(testing::loopRecord(2, 16)) : old);
}

// A save in place killed as soon as it starts changing the file, as a power cut would stop it:
// the file is never left empty, and the next save is written every time.
void TestBackupDir::killedInPlaceSave() {
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    const ReadOnlyDirectory site(user, "{}");
    QVERIFY(site.made());
    const QDir& dir = site.dir();
    const QByteArray path = QFile::encodeName(site.path());
    const auto changed = [&path] {
        struct stat status {};
        ::stat(path.constData(), &status);
        return std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };

    for (int round = 0; round < 6; ++round) {
        QProcess loop;
        loop.setProgram(helper(OSTREVAN_SAVELOOP));
        // Records of about six megabytes: each write takes some milliseconds.
        loop.setArguments({dir.path(), QString::number(10 * round + 1), QStringLiteral("1000000")});
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        user.runAsUser(loop);
        loop.start();
        QVERIFY2(loop.waitForReadyRead(60 * 1000), "the save loop did not start");
        const auto written = changed();
        QDeadlineTimer deadline(60 * 1000);
        while (changed() == written && !deadline.hasExpired())
            QThread::usleep(20);
        loop.kill();
        loop.waitForFinished(-1);
        QVERIFY2(!deadline.hasExpired(), "the save loop wrote nothing more");
        // Never empty, and never a record mixed from two: whole, or no record at all.
        const QByteArray left = contentOf(site.path());
        QVERIFY(!left.isEmpty());
        const std::optional<QStringList> values = decodeBackup(left);
        if (values && !values->isEmpty()) {
            const int number = values->first().toInt();
            QVERIFY2(left == encodeBackup(testing::loopRecord(number, 1000000)) ||
                         left == encodeBackup(testing::loopRecord(number, 16)),
                     "a killed save left a record mixed from two");
        }
        const std::optional<bool> saved = user.save(dir);
        QVERIFY2(saved, "the save as another user did not run");
        QVERIFY(*saved);
        QCOMPARE(listing(dir),
                 QStringList{fileEntry(fileName, encodeBackup(testing::loopRecord(2, 16)))});
    }
}

void TestBackupDir::modeOfReplacedFile_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("plantedByOther"); // the file belongs to another user than the saver
    QTest::addColumn<bool>("savedByOther");   // the save runs as nobody, not as the test
    QTest::addColumn<int>("expectedMode");    // with the umask 022

    QTest::newRow("the user's own file keeps its permission bits")
        << 0640 << false << false << 0640;
    QTest::newRow("the user's own file loses set-user-ID, set-group-ID and sticky bits")
        << 07750 << false << false << 0750;
    QTest::newRow("another user's set-user-ID file saved by root: a new file's mode")
        << 06777 << true << false << 0644;
    QTest::newRow(
        "another user's file writable by all, saved by an ordinary user: a new file's mode")
        << 0666 << true << true << 0644;
}

// The file that a save puts in place belongs to the saver; it takes the old file's permission
// bits only from a file the saver owned, so a file planted by someone else lends it nothing.
void TestBackupDir::modeOfReplacedFile() {
    QFETCH(int, mode);
    QFETCH(bool, plantedByOther);
    QFETCH(bool, savedByOther);
    QFETCH(int, expectedMode);
    if ((plantedByOther || savedByOther) && geteuid() != 0)
        QSKIP("only root can lay out another user's file");
    const OtherUser nobody;
    QVERIFY(nobody.found());

    const mode_t previousMask = ::umask(022);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString path = dir.filePath(fileName);
    QVERIFY(lay(dir, {fileName + QStringLiteral("={}")}, dir));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    // Root plants as nobody and saves itself, or plants itself and saves as nobody.
    if (plantedByOther && !savedByOther)
        QVERIFY(nobody.own(path));
    if (savedByOther)
        QVERIFY(nobody.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0); // chown drops set-ID

    const std::optional<bool> saved =
        savedByOther ? nobody.save(dir) : std::optional<bool>(saveBackup(dir, defaultRecord()));
    ::umask(previousMask);
    QVERIFY(saved && *saved);
    struct stat after {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(int(after.st_mode & 07777), expectedMode);
    QCOMPARE(after.st_uid, savedByOther ? nobody.uid() : ::geteuid());
}

void TestBackupDir::groupOfReplacedFile_data() {
    QTest::addColumn<bool>("saversGroup"); // the old file's group is one the saver belongs to
    QTest::addColumn<bool>("expectedOldGroup");
    QTest::addColumn<int>("expectedMode");
    QTest::newRow("the saver's own group: given back") << true << true << 0660;
    QTest::newRow("a group the saver may not give: the folder's, without its rights")
        << false << false << 0600;
}

// In a set-group-ID folder a new file takes the folder's group: the replaced file's group comes
// back, and its group bits never go to another group.
void TestBackupDir::groupOfReplacedFile() {
    QFETCH(bool, saversGroup);
    QFETCH(bool, expectedOldGroup);
    QFETCH(int, expectedMode);
    if (geteuid() != 0)
        QSKIP("only root can give files groups the test does not belong to");
    const OtherUser nobody;
    QVERIFY(nobody.found());
    constexpr gid_t folderGroup = 3000;
    const gid_t oldGroup = saversGroup ? nobody.gid() : 4000;
    QTemporaryDir temporary;
    const QDir dir(temporary.filePath(QStringLiteral("shared")));
    QVERIFY(QDir().mkdir(dir.path()));
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray path = QFile::encodeName(dir.filePath(fileName));
    QVERIFY(nobody.own(temporary.path()) && nobody.own(dir.path()));
    QCOMPARE(::chown(folder.constData(), nobody.uid(), folderGroup), 0);
    QCOMPARE(::chmod(folder.constData(), 02770), 0);
    QVERIFY(lay(dir, {fileName + QStringLiteral("={}")}, dir));
    QCOMPARE(::chown(path.constData(), nobody.uid(), oldGroup), 0);
    QCOMPARE(::chmod(path.constData(), 0660), 0);

    const std::optional<bool> saved = nobody.save(dir);
    QVERIFY(saved && *saved);
    struct stat after {};
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_uid, nobody.uid());
    QCOMPARE(after.st_gid, expectedOldGroup ? oldGroup : folderGroup);
    QCOMPARE(int(after.st_mode & 07777), expectedMode);
}

void TestBackupDir::anotherUsersLinkIsNotFollowed_data() {
    QTest::addColumn<QString>("linkOwner"); // "saver", "root", "other" or "saver, second name"
    QTest::addColumn<bool>("expectedFollowed");
    QTest::newRow("the saver's own link") << QStringLiteral("saver") << true;
    // Another user may make a second name for any link where the kernel does not protect hard
    // links (fs.protected_hardlinks 0).
    QTest::newRow("a second name (a hard link) of the saver's own private link: not followed")
        << QStringLiteral("saver, second name") << false;
    QTest::newRow("root's link") << QStringLiteral("root") << true;
    QTest::newRow("another user's link: not followed, replaced by the save")
        << QStringLiteral("other") << false;
}

// In a folder that others may write, another user puts a link at the name to a private file of
// the saver's, which that user cannot read. The start does not follow it, so the save that comes
// next cannot copy the private record into the shared folder; a link of the saver's own, or of
// root's, is read as before.
void TestBackupDir::anotherUsersLinkIsNotFollowed() {
    QFETCH(QString, linkOwner);
    QFETCH(bool, expectedFollowed);
    if (geteuid() != 0)
        QSKIP("only root can lay out links of other users");
    const OtherUser saver;
    QVERIFY(saver.found());
    constexpr uid_t otherUser = 12345;
    QTemporaryDir temporary;
    const QDir privateDir(temporary.filePath(QStringLiteral("private")));
    const QDir shared(temporary.filePath(QStringLiteral("shared")));
    const BackupValues secret = testing::withVariety(QStringLiteral("private variety"));
    const QString secretText = QString::fromLatin1(encodeBackup(secret));
    const QString secretPath = privateDir.filePath(QStringLiteral("own.txt"));
    QVERIFY(layPrivateRecordBesideSharedFolder(saver, temporary.path(), secretText));
    const QString link = shared.filePath(fileName);
    const bool secondName = linkOwner == QStringLiteral("saver, second name");
    const QString made = secondName ? privateDir.filePath(QStringLiteral("own-link")) : link;
    QVERIFY(QFile::link(secretPath, made));
    const uid_t owner = linkOwner.startsWith(QStringLiteral("saver")) ? saver.uid()
                        : linkOwner == QStringLiteral("root")         ? 0
                                                                      : otherUser;
    QCOMPARE(::lchown(QFile::encodeName(made).constData(), owner, owner), 0);
    if (secondName)
        QCOMPARE(::link(QFile::encodeName(made).constData(), QFile::encodeName(link).constData()),
                 0);

    const std::optional<bool> saved =
        saver.save(shared, RLIM_INFINITY, nullptr, {QStringLiteral("--restored")});
    QVERIFY(saved && *saved);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(link), encodeBackup(expectedFollowed ? secret : testing::defaultRecord()));
    QCOMPARE(contentOf(secretPath), secretText.toLatin1());
    // Another user's link is replaced; the saver's own that is not followed is kept aside.
    QCOMPARE(QFileInfo(shared.filePath(keptAsideName(1))).isSymLink(), secondName);
}

// In a shared directory with the sticky bit only a file's owner may replace it: another user's
// record that the saver may write is written in place, keeping its owner and mode.
void TestBackupDir::stickyDirectory() {
    if (geteuid() != 0)
        QSKIP("only root can lay out another user's file");
    const OtherUser nobody;
    QVERIFY(nobody.found());
    QTemporaryDir temporary;
    const QDir dir(temporary.filePath(QStringLiteral("shared")));
    QVERIFY(QDir().mkdir(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(temporary.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString path = dir.filePath(fileName);
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(encodeBackup(defaultRecord()))}, dir));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    const std::optional<bool> saved = nobody.save(dir);
    QVERIFY(saved && *saved);
    QCOMPARE(listing(dir),
             QStringList{fileEntry(fileName, encodeBackup(testing::loopRecord(2, 16)))});
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode, before.st_mode);
}

void TestBackupDir::removeStaleTemporaryFiles_data() {
    QTest::addColumn<QString>("entry"); // written as listing() shows it
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("locked"); // a save holds its lock on the file
    QTest::addColumn<bool>("expectedRemoved");

    const qint64 stale = staleTemporaryAgeSeconds;
    const qint64 running = QCoreApplication::applicationPid();
    const qint64 gone = finishedProcessId();
    const QString host = thisHostTag();
    const QString otherHost = host == QStringLiteral("0000abcd") ? QStringLiteral("0000abce")
                                                                 : QStringLiteral("0000abcd");
    const auto temporary = [](const QString& host, const QVariant& pid,
                              const QString& random = QStringLiteral("aB3xZ9")) {
        return u'.' + fileName + QStringLiteral(".saving-") + host + u'-' + pid.toString() + u'-' +
               random + QStringLiteral("=cut");
    };
    QVERIFY(gone > 0);
    QTest::newRow("a killed save's, just written: removed at once")
        << temporary(host, gone) << qint64(0) << false << false << true;
    QTest::newRow("a running save's, just written")
        << temporary(host, running) << qint64(0) << false << false << false;
    QTest::newRow("a running process's, a minute under the age")
        << temporary(host, running) << stale - 60 << false << false << false;
    QTest::newRow("a running process's, a minute over the age (its id taken again)")
        << temporary(host, running) << stale + 60 << false << false << true;
    QTest::newRow("a running process's, changed in the future (a clock ahead)")
        << temporary(host, running) << qint64(-7200) << false << false << false;
    QTest::newRow("another machine's, whose processes cannot be seen, just written")
        << temporary(otherHost, gone) << qint64(0) << false << false << false;
    QTest::newRow("another machine's, two hours old")
        << temporary(otherHost, gone) << qint64(7200) << false << false << true;
    QTest::newRow("a save's whose process cannot be seen here (another PID namespace)")
        << temporary(host, gone) << qint64(0) << false << true << false;
    QTest::newRow("a save's still locked, two hours old (a machine woken from sleep)")
        << temporary(host, running) << qint64(7200) << false << true << false;
    QTest::newRow("another user's, two hours old")
        << temporary(host, gone) << qint64(7200) << true << false << false;

    // Names people give to copies they make by hand, and the form of earlier versions.
    for (const char* suffix : {".backup", ".before", ".old123", ".2024Q1", ".aB3xZ9"}) {
        QTest::addRow("a copy named %s, two hours old", suffix)
            << fileName + QLatin1StringView(suffix) + QStringLiteral("=copy") << qint64(7200)
            << false << false << false;
    }
    QTest::newRow("the form without the leading point")
        << fileName + QStringLiteral(".saving-") + host + u'-' + QString::number(gone) +
               QStringLiteral("-aB3xZ9=x")
        << qint64(7200) << false << false << false;
    QTest::newRow("the form with five random letters")
        << temporary(host, gone, QStringLiteral("aB3xZ")) << qint64(7200) << false << false
        << false;
    QTest::newRow("the form with a process id of letters")
        << temporary(host, QStringLiteral("x")) << qint64(7200) << false << false << false;
    QTest::newRow("the name in other letter case")
        << temporary(host, gone).toUpper() << qint64(7200) << false << false << false;
    QTest::newRow("the backup file itself")
        << fileName + QStringLiteral("=x") << qint64(7200) << false << false << false;
    QTest::newRow("a kept unreadable file")
        << kept(1, QStringLiteral("x")) << qint64(7200) << false << false << false;
    QTest::newRow("a folder of the form")
        << temporary(host, gone).replace(QStringLiteral("=cut"), QStringLiteral("/"))
        << qint64(7200) << false << false << false;
    QTest::newRow("a link of the form")
        << temporary(host, gone).replace(QStringLiteral("=cut"), QStringLiteral(" -> /nonexistent"))
        << qint64(7200) << false << false << false;
}

// The start's one pass over the names finds the temporary files; only those that a killed save of
// the user's own left go.
void TestBackupDir::removeStaleTemporaryFiles() {
    QFETCH(QString, entry);
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, otherOwner);
    QFETCH(bool, locked);
    QFETCH(bool, expectedRemoved);
    if (otherOwner && geteuid() != 0)
        QSKIP("only root can give a file to another user");

    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(lay(dir, {entry}, dir));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString name =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .value(0);
    QVERIFY(setChanged(dir.filePath(name), now.addSecs(-ageSeconds)));
    if (otherOwner)
        QCOMPARE(::lchown(QFile::encodeName(dir.filePath(name)).constData(), 65534, 65534), 0);
    // A lock on an open file stands in the way of every other opening of it, this process's too.
    const int held =
        locked ? ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY | O_CLOEXEC)
               : -1;
    QVERIFY(!locked || (held >= 0 && ::flock(held, LOCK_EX) == 0));
    const auto release = qScopeGuard([held] {
        if (held >= 0)
            ::close(held);
    });

    ostrevan::removeStaleTemporaryFiles(dir, lookAtBackupDirectory(dir).temporaryFiles, now);
    QCOMPARE(listing(dir), expectedRemoved ? QStringList() : QStringList{entry});
}

// A folder filled with names of the temporary form (by another user, say) costs the start one
// look at each of a bounded number of them, not at every one; the rest wait for later starts.
void TestBackupDir::cleanUpLooksAtABoundedNumberOfNames() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const qint64 gone = finishedProcessId();
    QVERIFY(gone > 0);
    QStringList names;
    for (int i = 0; i < temporaryFilesLookedAt + 50; ++i) {
        const QString name = u'.' + fileName + QStringLiteral(".saving-") + thisHostTag() + u'-' +
                             QString::number(gone) +
                             QStringLiteral("-n%1").arg(i, 5, 10, QChar(u'0'));
        QVERIFY(lay(dir, {name + QStringLiteral("=cut")}, dir));
        names << name;
    }
    ostrevan::removeStaleTemporaryFiles(dir, names, QDateTime::currentDateTimeUtc());
    QCOMPARE(listing(dir).size(), 50);
    ostrevan::removeStaleTemporaryFiles(dir, lookAtBackupDirectory(dir).temporaryFiles,
                                        QDateTime::currentDateTimeUtc());
    QCOMPARE(listing(dir), QStringList());
}

void TestBackupDir::specialFileAtTheName_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO no one writes to") << QStringLiteral("fifo");
    QTest::newRow("a link to a device") << QStringLiteral("device");
    QTest::newRow("a link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("a link to a folder, with a slash at the end") << QStringLiteral("folder/");
}

// The start opens the name once, without waiting, and reads it only when what it opened is a
// regular file: a FIFO put there, even in the moment between a look and an open, cannot hang it.
void TestBackupDir::specialFileAtTheName() {
    QFETCH(QString, kind);
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray path = QFile::encodeName(dir.filePath(fileName));
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == QStringLiteral("device"))
        QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
    else if (kind == QStringLiteral("folder/"))
        QVERIFY(dir.mkdir(QStringLiteral("folder")) && ::symlink("folder/", path.constData()) == 0);
    else
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 &&
                ::symlink(fifo.constData(), path.constData()) == 0);

    QFile file;
    QVERIFY(!ostrevan::openRegularFileForReading(file, dir.filePath(fileName)));
    QCOMPARE(ostrevan::loadBackup(dir), std::nullopt);
    QVERIFY(ostrevan::unreadableBackupInPlace(dir));
}

void TestBackupDir::failedSaveSaysWhy_data() {
    QTest::addColumn<bool>("readOnlyMount"); // else root's file, read-only for the user
    QTest::addColumn<QString>("expectedWhy");
    // After one run as root (under sudo, say) the file belongs to root and is read-only for the
    // user: each later save by the user is dropped, and says why.
    QTest::newRow("root's file, read-only for the user")
        << false
        << QStringLiteral("the file is read-only for this user (it belongs to user 0, "
                          "mode 0644); remove it or make it writable to save again");
    // Neither removing the file nor a change of its mode would help there.
    QTest::newRow("a file system mounted read-only")
        << true << QStringLiteral("the file system that holds the file is mounted read-only");
}

void TestBackupDir::failedSaveSaysWhy() {
    QFETCH(bool, readOnlyMount);
    QFETCH(QString, expectedWhy);
    if (geteuid() != 0)
        QSKIP("only root can lay out root's file and mount a disk");
    const OtherUser nobody;
    QVERIFY(nobody.found());
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray folder = QFile::encodeName(dir.path());
    if (readOnlyMount)
        QVERIFY2(::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m,mode=0777") == 0,
                 std::strerror(errno));
    const auto unmount = qScopeGuard([&] {
        if (readOnlyMount)
            ::umount2(folder.constData(), MNT_DETACH);
    });
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(encodeBackup(defaultRecord()))}, dir));
    QVERIFY(nobody.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath(fileName)).constData(), 0644), 0);
    if (readOnlyMount) {
        QVERIFY(nobody.own(dir.filePath(fileName)));
        QVERIFY2(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
                     0,
                 std::strerror(errno));
    }

    QString why;
    const std::optional<bool> saved = nobody.save(dir, RLIM_INFINITY, &why);
    QVERIFY(saved);
    QCOMPARE(*saved, false);
    QVERIFY2(why.contains(expectedWhy), qPrintable(why));
    QCOMPARE(listing(dir), QStringList{fileEntry(fileName, encodeBackup(defaultRecord()))});
}

// A file mounted at the name (as a container may mount one) cannot be renamed over: the save is
// dropped, saying why, and nothing is written into the mounted file.
void TestBackupDir::fileMountedAtTheName() {
    if (geteuid() != 0)
        QSKIP("only root can mount a file");
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString old = QString::fromLatin1(encodeBackup(testing::loopRecord(1, 16)));
    QVERIFY(lay(dir, {fileName + u'=' + old, QStringLiteral("source=") + old}, dir));
    const QByteArray name = QFile::encodeName(dir.filePath(fileName));
    QVERIFY2(::mount(QFile::encodeName(dir.filePath(QStringLiteral("source"))).constData(),
                     name.constData(), nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    QString why;
    const bool saved =
        writeFileAtomically(dir.filePath(fileName), encodeBackup(defaultRecord()), &why);
    ::umount2(name.constData(), MNT_DETACH);
    QVERIFY(!saved);
    QVERIFY2(why.contains(QStringLiteral("cannot put the new file in place: Device or resource "
                                         "busy")),
             qPrintable(why));
    QCOMPARE(listing(dir), (QStringList{fileEntry(fileName, old.toLatin1()),
                                        fileEntry(QStringLiteral("source"), old.toLatin1())}));
}

void TestBackupDir::renameReachesTheDisk_data() {
    QTest::addColumn<QString>("old");
    QTest::addColumn<QStringList>("expectedCalls");
    const QString rename = QStringLiteral("rename");
    const QString sync = QStringLiteral("fsync of the folder");
    QTest::newRow("a record replaced")
        << QString::fromLatin1(encodeBackup(defaultRecord())) << QStringList{rename, sync};
    QTest::newRow("an unreadable file moved aside, then replaced")
        << QStringLiteral("not JSON") << QStringList{rename, sync, rename, sync};
}

// A rename is on the disk once its folder is flushed: a power cut right after a save, or after a
// move aside, must not bring the old name back.
void TestBackupDir::renameReachesTheDisk() {
    QFETCH(QString, old);
    QFETCH(QStringList, expectedCalls);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed (scripts/setup.sh --tests installs it)");
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(lay(dir, {fileName + u'=' + old}, dir));
    const std::optional<QByteArray> calls =
        tracedSave(dir, QStringLiteral("rename,renameat,renameat2,fsync,fdatasync"), nullptr);
    if (!calls)
        QSKIP("strace cannot trace here (ptrace refused)");
    QCOMPARE(contentOf(dir.filePath(fileName)), encodeBackup(testing::loopRecord(2, 16)));

    QStringList order;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath() + u'>';
    for (const QByteArray& line : calls->split('\n')) {
        const QString call = QString::fromLatin1(line);
        if (call.startsWith(QStringLiteral("rename")))
            order << QStringLiteral("rename");
        else if (call.startsWith(QStringLiteral("fsync(")) &&
                 call.section(u'<', 1).startsWith(folder))
            order << QStringLiteral("fsync of the folder");
    }
    QCOMPARE(order, expectedCalls);
}

void TestBackupDir::chainOfLinks_data() {
    QTest::addColumn<QString>("middleOwner"); // of the second link on the way: "saver" or "other"
    QTest::addColumn<bool>("throughFolder");  // the second link stands for a folder on the way
    QTest::addColumn<bool>("expectedFollowed");
    QTest::newRow("the saver's link to the saver's link: followed")
        << QStringLiteral("saver") << false << true;
    QTest::newRow("the saver's link to another user's link: not followed")
        << QStringLiteral("other") << false << false;
    QTest::newRow("the saver's link through the saver's linked folder: followed")
        << QStringLiteral("saver") << true << true;
    QTest::newRow("the saver's link through another user's linked folder: not followed")
        << QStringLiteral("other") << true << false;
}

// In a shared folder the saver keeps a link of their own at the name that leads through a second
// link; another user who may write the folder makes the second one lead to the saver's private
// file. Every link on the way must be the saver's or root's for the start to follow the chain,
// so the next save cannot copy the private record into the shared folder.
void TestBackupDir::chainOfLinks() {
    QFETCH(QString, middleOwner);
    QFETCH(bool, throughFolder);
    QFETCH(bool, expectedFollowed);
    if (geteuid() != 0)
        QSKIP("only root can lay out links of other users");
    const OtherUser saver;
    QVERIFY(saver.found());
    constexpr uid_t otherUser = 12345;
    QTemporaryDir temporary;
    const QDir privateDir(temporary.filePath(QStringLiteral("private")));
    const QDir shared(temporary.filePath(QStringLiteral("shared")));
    const BackupValues secret = testing::withVariety(QStringLiteral("private variety"));
    const QString secretText = QString::fromLatin1(encodeBackup(secret));
    const QString secretPath = privateDir.filePath(QStringLiteral("own.txt"));
    QVERIFY(layPrivateRecordBesideSharedFolder(saver, temporary.path(), secretText));
    const QString link = shared.filePath(fileName);
    const QString middle =
        shared.filePath(throughFolder ? QStringLiteral("season") : QStringLiteral("season.json"));
    const QByteArray first = throughFolder ? "season/own.txt" : "season.json";
    QCOMPARE(::symlink(first.constData(), QFile::encodeName(link).constData()), 0);
    QVERIFY(QFile::link(throughFolder ? privateDir.path() : secretPath, middle));
    QVERIFY(saver.own(link));
    const uid_t owner = middleOwner == QStringLiteral("saver") ? saver.uid() : otherUser;
    QCOMPARE(::lchown(QFile::encodeName(middle).constData(), owner, owner), 0);

    const std::optional<bool> saved =
        saver.save(shared, RLIM_INFINITY, nullptr, {QStringLiteral("--restored")});
    QVERIFY(saved && *saved);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(link), encodeBackup(expectedFollowed ? secret : testing::defaultRecord()));
    QCOMPARE(contentOf(secretPath), secretText.toLatin1());
}

// Another user who may write the shared folder swaps their link to a private file with the user's
// own link at the name and back (one rename each way), again and again, while the start reads:
// what is read is never the private file, only the file the user's own link leads to.
void TestBackupDir::linkSwappedInAndOut() {
    if (geteuid() != 0)
        QSKIP("only root can lay out links of other users and swap as another user");
    constexpr uid_t otherUser = 12345;
    QTemporaryDir temporary;
    const QDir privateDir(temporary.filePath(QStringLiteral("private")));
    const QDir shared(temporary.filePath(QStringLiteral("shared")));
    QVERIFY(QDir().mkdir(privateDir.path()) && QDir().mkdir(shared.path()));
    const BackupValues secret = testing::withVariety(QStringLiteral("private variety"));
    // Deep in the private folder: the open that follows the other user's link lasts long enough
    // for a swap back to fall within it.
    const QDir deep(privateDir.filePath(QStringLiteral("a/").repeated(300).chopped(1)));
    QVERIFY(QDir().mkpath(deep.path()));
    QVERIFY(
        lay(deep, {QStringLiteral("own.txt=") + QString::fromLatin1(encodeBackup(secret))}, deep));
    QCOMPARE(::chmod(QFile::encodeName(temporary.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(privateDir.path()).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString season = QString::fromLatin1(encodeBackup(defaultRecord()));
    QVERIFY(lay(shared, {QStringLiteral("season.json=") + season}, shared));
    const QByteArray name = QFile::encodeName(shared.filePath(fileName));
    const QByteArray decoy = QFile::encodeName(shared.filePath(QStringLiteral("decoy")));
    QCOMPARE(::symlink("season.json", name.constData()), 0);
    QVERIFY(QFile::link(deep.filePath(QStringLiteral("own.txt")), QFile::decodeName(decoy)));
    QCOMPARE(::lchown(decoy.constData(), otherUser, otherUser), 0);

    const pid_t swapper = ::fork();
    QVERIFY(swapper >= 0);
    if (swapper == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(otherUser) != 0 || ::setuid(otherUser) != 0)
            ::_exit(3);
        for (int swap = 0; swap < 100000; ++swap) {
            if (::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, decoy.constData(),
                            RENAME_EXCHANGE) != 0)
                ::_exit(4);
        }
        ::_exit(0);
    }
    int reads = 0;
    int privateReads = 0;
    int status = 0;
    while (::waitpid(swapper, &status, WNOHANG) == 0) {
        const std::optional<QStringList> read = readBackupFile(shared);
        ++reads;
        if (read && read->value(8) == secret[8])
            ++privateReads;
    }
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(reads > 0);
    QCOMPARE(privateReads, 0);
    QCOMPARE(readBackupFile(shared), decodeBackup(season.toLatin1()));
}

// The saver's file is 0600 with an access-control list that lets one other user read it (its
// mask r--, so the mode shows 0640): the list goes to the new file with the mode, and the group
// does not get the named user's rights.
void TestBackupDir::accessListOfReplacedFile() {
    if (geteuid() != 0)
        QSKIP("only root can set another user's access-control list");
    const OtherUser nobody;
    QVERIFY(nobody.found());
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray path = QFile::encodeName(dir.filePath(fileName));
    QVERIFY(lay(dir, {fileName + QStringLiteral("={}")}, dir));
    QVERIFY(nobody.own(dir.path()) && nobody.own(dir.filePath(fileName)));
    QCOMPARE(::chown(path.constData(), nobody.uid(), nobody.gid()), 0);
    QCOMPARE(::chmod(path.constData(), 0600), 0);
    // The kernel's form of the list: a version, then tag, permissions and id of each entry, in
    // the order of their tags: the owner rw-, user 2002 r--, the group ---, the mask r--, others.
    const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    constexpr quint32 none = 0xffffffff;
    QByteArray list(4, '\0');
    qToLittleEndian(quint32(2), list.data());
    list += entry(0x01, 6, none) + entry(0x02, 4, 2002) + entry(0x04, 0, none) +
            entry(0x10, 4, none) + entry(0x20, 0, none);
    if (::setxattr(path.constData(), "system.posix_acl_access", list.constData(),
                   size_t(list.size()), 0) != 0)
        QSKIP("this file system keeps no access-control lists");
    struct stat before {};
    QCOMPARE(::lstat(path.constData(), &before), 0);
    QCOMPARE(int(before.st_mode & 07777), 0640);

    const std::optional<bool> saved = nobody.save(dir);
    QVERIFY(saved && *saved);
    struct stat after {};
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written in place
    QByteArray copied(256, '\0');
    const ssize_t size = ::getxattr(path.constData(), "system.posix_acl_access", copied.data(),
                                    size_t(copied.size()));
    QCOMPARE(copied.left(std::max<qsizetype>(size, 0)).toHex(), list.toHex());
    QCOMPARE(int(after.st_mode & 07777), 0640);
    QCOMPARE(after.st_gid, nobody.gid());
}

void TestBackupDir::temporaryFileIsPrivateUntilTheRename_data() {
    QTest::addColumn<int>("oldMode"); // 0: no old file; -1: none, and the folder has a default list
    QTest::addColumn<int>("expectedMode"); // with the umask 022
    QTest::newRow("no old file: 0600 while written, a new file's mode after") << 0 << 0644;
    QTest::newRow("the user's own 0664 file: 0600 while written, its mode after") << 0664 << 0664;
    // A default list takes the umask's place: the new file's mode is what the list allows.
    QTest::newRow("no old file in a folder with a default list user rw, group r, others none")
        << -1 << 0640;
}

// Another user watching the folder can neither read nor lock a save's temporary file: it is
// readable by the user alone while it is written, and gets its mode just before the rename.
void TestBackupDir::temporaryFileIsPrivateUntilTheRename() {
    QFETCH(int, oldMode);
    QFETCH(int, expectedMode);
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString path = dir.filePath(fileName);
    if (oldMode == -1) {
        // The kernel's form of a default list: user::rw-, group::r--, other::---.
        const QByteArray list = QByteArray::fromHex("02000000"
                                                    "01000600ffffffff"
                                                    "04000400ffffffff"
                                                    "20000000ffffffff");
        if (::setxattr(QFile::encodeName(dir.path()).constData(), "system.posix_acl_default",
                       list.constData(), size_t(list.size()), 0) != 0)
            QSKIP("this file system keeps no access-control lists");
    } else if (oldMode != 0) {
        QVERIFY(lay(dir, {fileName + QStringLiteral("={}")}, dir));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    }
    int modeWhileWritten = -1;
    const WriteStep step = [&modeWhileWritten](QIODevice& file, const QByteArray& bytes) {
        struct stat status {};
        if (::fstat(static_cast<QFileDevice&>(file).handle(), &status) == 0)
            modeWhileWritten = int(status.st_mode & 07777);
        return file.write(bytes) == bytes.size();
    };
    const mode_t previousMask = ::umask(022);
    const bool saved = writeFileAtomically(path, QByteArray("{}"), step);
    ::umask(previousMask);
    QVERIFY(saved);
    QCOMPARE(modeWhileWritten, 0600);
    struct stat after {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(int(after.st_mode & 07777), expectedMode);
}

// Fills the disk as root until users have `left` blocks of it (a large file, then files of one
// block each, which take exactly one), or until nothing more goes in when left is -1.
bool fillDisk(const QDir& dir, int left) {
    const QByteArray path = QFile::encodeName(dir.path());
    const auto available = [&path] {
        struct statvfs room {};
        return ::statvfs(path.constData(), &room) == 0 ? qint64(room.f_bavail) : -1;
    };
    const QByteArray block(1024, 'x');
    QFile filler(dir.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    while ((left < 0 || available() > left + 16) && filler.write(block) == block.size()) {
    }
    filler.close();
    for (int i = 0; left >= 0 && available() > left; ++i) {
        QFile one(dir.filePath(QStringLiteral("one-%1").arg(i)));
        if (!one.open(QIODevice::WriteOnly) || one.write(block) != block.size())
            return false;
    }
    return left < 0 || available() == left;
}

void TestBackupDir::inPlaceSaveOnASmallDisk_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("options"); // of mkfs
    QTest::addColumn<int>("imageMiB");
    QTest::addColumn<int>("leftFree"); // blocks left to users; -1: the disk filled
    QTest::addColumn<bool>("expectedSaved");
    const QStringList ext2{QStringLiteral("-q"),   QStringLiteral("-F"), QStringLiteral("-b"),
                           QStringLiteral("1024"), QStringLiteral("-m"), QStringLiteral("0")};
    // The old record (1,020 bytes), the new one (361,506 bytes, past ext2's double-indirect
    // blocks) and 4 MiB: 4,451 blocks of 1 KiB.
    QTest::newRow("ext2, 1 KiB blocks, a block short of old + new + 4 MiB: dropped")
        << QStringLiteral("ext2") << ext2 << 8 << 4450 << false;
    QTest::newRow("ext2, 1 KiB blocks, old + new + 4 MiB free: written")
        << QStringLiteral("ext2") << ext2 << 8 << 4451 << true;
    // Root's reserved blocks are no room for another user.
    QTest::newRow("ext2, full but for root's reserved half, saved by an ordinary user: dropped")
        << QStringLiteral("ext2") << (ext2.mid(0, 5) << QStringLiteral("50")) << 12 << 0 << false;
    // Copy-on-write: overwriting a block takes a new one. Where data and metadata share the
    // disk, a full one still shows 1.6 MiB free.
    const QStringList btrfs{QStringLiteral("-q"), QStringLiteral("-f")};
    QTest::newRow("btrfs, full: dropped") << QStringLiteral("btrfs") << btrfs << 128 << -1 << false;
    QTest::newRow("btrfs, data and metadata mixed, full: dropped")
        << QStringLiteral("btrfs") << (btrfs + QStringList{QStringLiteral("--mixed")}) << 32 << -1
        << false;
}

// A disk of its own, nearly full, and the user's record in a folder that takes no new file: the
// save in place is written only where the free room holds the old record, the new one and a
// margin besides, and otherwise dropped before its first byte, the old record whole; the next
// save with room is written.
void TestBackupDir::inPlaceSaveOnASmallDisk() {
    QFETCH(QString, type);
    QFETCH(QStringList, options);
    QFETCH(int, imageMiB);
    QFETCH(int, leftFree);
    QFETCH(bool, expectedSaved);
    const OtherUser user;
    if (geteuid() != 0 || !user.found())
        QSKIP("only root can mount a small disk");
    QTemporaryDir temporary;
    const QString image = temporary.filePath(QStringLiteral("disk.img"));
    const QString disk = temporary.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::WriteOnly) && imageFile.resize(imageMiB * 1024 * 1024));
    imageFile.close();
    if (QProcess::execute(QStringLiteral("mkfs.") + type, options + QStringList{image}) != 0 ||
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-o"), QStringLiteral("loop"), image, disk}) != 0)
        QSKIP(qPrintable(QStringLiteral("no %1 disk can be made and mounted here (mkfs.%1, loop "
                                        "devices)")
                             .arg(type)));
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QDir dir(disk);
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    const QByteArray larger = encodeBackup(testing::loopRecord(2, 60000));
    const QStringList options60000{QStringLiteral("--variety-length"), QStringLiteral("60000")};
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(old)}, dir));
    QVERIFY(fillDisk(dir, leftFree));
    QVERIFY(user.own(dir.filePath(fileName)) && user.own(temporary.path()) && user.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    QString why;
    const std::optional<bool> saved = user.save(dir, RLIM_INFINITY, &why, options60000);
    const QByteArray afterwards = contentOf(dir.filePath(fileName));
    for (const QString& name : dir.entryList({QStringLiteral("filler"), QStringLiteral("one-*")}))
        QVERIFY(QFile::remove(dir.filePath(name))); // root may, in a folder it cannot write
    ::sync();                                       // btrfs gives the room back once it commits
    const std::optional<bool> withRoom = user.save(dir, RLIM_INFINITY, nullptr, options60000);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);

    QVERIFY2(saved, "the save as another user did not run");
    QVERIFY2(*saved == expectedSaved, qPrintable(why));
    if (!expectedSaved)
        QVERIFY2(why.contains(QStringLiteral("no room")), qPrintable(why));
    QCOMPARE(afterwards, expectedSaved ? larger : old);
    QVERIFY(withRoom && *withRoom);
    QCOMPARE(contentOf(dir.filePath(fileName)), larger);
}

void TestBackupDir::saveMeetsAFaultAtOneMoment_data() {
    QTest::addColumn<QString>("fault"); // faults_saveshim's OSTREVAN_SHIM
    QTest::addColumn<bool>("inPlace");  // in a folder that takes no new file, else replaced
    QTest::addColumn<bool>("expectedSaved");
    QTest::addColumn<QString>("expectedWhy"); // part of what a dropped save says
    const QString none;
    QTest::newRow("no locks on this file system: written in place")
        << QStringLiteral("no-locks") << true << true << none;
    QTest::newRow("no locks on this file system: replaced")
        << QStringLiteral("no-locks") << false << true << none;
    QTest::newRow("the temporary file removed before its lock: another one is made")
        << QStringLiteral("temporary-gone") << false << true << none;
    QTest::newRow("the file gone between the look and the open: dropped, saying so")
        << QStringLiteral("open-fails") << true << false
        << QStringLiteral("nor write it in place: No such file or directory");
    QTest::newRow("a flush failing half-way through a write in place: the old record put back")
        << QStringLiteral("flush-fails") << true << false
        << QStringLiteral("No space left on device; the old content is back");
}

// What a file system or another process does at one moment of a save, brought about by
// faults_saveshim: the save goes on where it can, and where it cannot it says so and leaves the
// old record whole.
void TestBackupDir::saveMeetsAFaultAtOneMoment() {
    QFETCH(QString, fault);
    QFETCH(bool, inPlace);
    QFETCH(bool, expectedSaved);
    QFETCH(QString, expectedWhy);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    const ReadOnlyDirectory site(user, old);
    QVERIFY(site.made());
    if (!inPlace)
        QCOMPARE(::chmod(QFile::encodeName(site.dir().path()).constData(), 0700), 0);

    QProcess save;
    save.setProgram(helper(OSTREVAN_SAVESHIM));
    save.setArguments({site.dir().path()});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OSTREVAN_SHIM"), fault);
    save.setProcessEnvironment(environment);
    user.runAsUser(save);
    save.start();
    QString why;
    const std::optional<bool> saved = OtherUser::finishedSave(save, &why);
    QVERIFY2(saved, "the save as another user did not run");
    QVERIFY2(*saved == expectedSaved, qPrintable(why));
    QVERIFY2(why.contains(expectedWhy), qPrintable(why));
    QCOMPARE(listing(site.dir()),
             QStringList{fileEntry(
                 fileName, expectedSaved ? encodeBackup(testing::loopRecord(2, 16)) : old)});
}

// Another user renames their own file, whose access-control list names them, over the user's
// file while the save runs (in a folder both may write): the new file takes no list from the file
// that came in its place, and its group and others get nothing, as where a list cannot be copied.
void TestBackupDir::accessListOfAFileSwappedIn() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray path = QFile::encodeName(dir.filePath(fileName));
    const QByteArray theirs = QFile::encodeName(dir.filePath(QStringLiteral("theirs")));
    QVERIFY(lay(dir, {fileName + QStringLiteral("={}"), QStringLiteral("theirs={}")}, dir));
    QCOMPARE(::chmod(path.constData(), 0640), 0);
    // The kernel's form: user::rw-, user:12345:rw-, group::r--, mask::rw-, other::---.
    const QByteArray list = QByteArray::fromHex("02000000"
                                                "01000600ffffffff"
                                                "0200060039300000"
                                                "04000400ffffffff"
                                                "10000600ffffffff"
                                                "20000000ffffffff");
    if (::setxattr(theirs.constData(), "system.posix_acl_access", list.constData(),
                   size_t(list.size()), 0) != 0)
        QSKIP("this file system keeps no access-control lists");
    if (geteuid() == 0)
        QCOMPARE(::chown(theirs.constData(), 12345, 12345), 0);
    const WriteStep swapThenWrite = [&](QIODevice& file, const QByteArray& bytes) {
        return ::rename(theirs.constData(), path.constData()) == 0 &&
               file.write(bytes) == bytes.size();
    };

    QVERIFY(writeFileAtomically(QFile::decodeName(path), QByteArray("{}"), swapThenWrite));
    QByteArray copied(256, '\0');
    QCOMPARE(::getxattr(path.constData(), "system.posix_acl_access", copied.data(),
                        size_t(copied.size())),
             ssize_t(-1));
    struct stat after {};
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QCOMPARE(int(after.st_mode & 07777), 0600);
    QCOMPARE(after.st_uid, ::geteuid());
}

// In a folder whose path is so long that the temporary file's name no longer fits in a path
// (4,096 bytes) while the file's own does, no temporary file can be made: the save is dropped,
// saying why, and the file is not written in place for that.
void TestBackupDir::temporaryNameTooLong() {
    const QTemporaryDir temporary;
    QString path = temporary.path();
    while (path.size() < 4060)
        path += u'/' + QString(std::min<qsizetype>(200, 4060 - path.size() - 1), u'a');
    QCOMPARE(path.size(), 4060);
    QVERIFY(QDir().mkpath(path));
    const QDir dir(path);
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(old)}, dir));

    QString why;
    QVERIFY(!writeFileAtomically(dir.filePath(fileName), encodeBackup(defaultRecord()), &why));
    QVERIFY2(why.contains(QStringLiteral("cannot make a temporary file beside it: File name too "
                                         "long")),
             qPrintable(why));
    QCOMPARE(listing(dir), QStringList{fileEntry(fileName, old)});
}

// A start beside a save in place, which holds its lock while the file reads as no record: the
// start waits for the save and reads the new record whole.
void TestBackupDir::startWaitsForASaveInPlace() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QByteArray record = encodeBackup(testing::loopRecord(2, 16));
    QVERIFY(lay(dir, {fileName + QStringLiteral("=#") + QString::fromLatin1(record.mid(1))}, dir));
    const int held =
        ::open(QFile::encodeName(dir.filePath(fileName)).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);

    // Open in this process twice: here, and by the start, which then meets the lock.
    const QString opened = QFileInfo(dir.filePath(fileName)).canonicalFilePath();
    const auto openedTwice = [&opened] {
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        int count = 0;
        for (const QString& fd :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            count += QFile::symLinkTarget(descriptors.filePath(fd)) == opened ? 1 : 0;
        return count == 2;
    };
    std::optional<QStringList> restored;
    QThread* start = QThread::create([&] { restored = loadBackup(dir); });
    start->start();
    QTRY_VERIFY_WITH_TIMEOUT(openedTwice() || start->isFinished(), 30 * 1000);
    const bool finished = ::pwrite(held, record.constData(), 1, 0) == 1;
    ::close(held);
    QVERIFY(start->wait(QDeadlineTimer(30 * 1000)));
    delete start;
    QVERIFY(finished);
    QCOMPARE(restored, decodeBackup(record));
}

void TestBackupDir::lockHeldByAnother_data() {
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("expectedSaved");
    QTest::newRow("a reader's shared lock held for ever: written after the wait")
        << int(LOCK_SH) << true;
    QTest::newRow("an exclusive lock held for ever: dropped, saying so") << int(LOCK_EX) << false;
}

// Any user who may read the file can lock it: a shared lock does not stop the user's saves in
// place, and a save that an exclusive lock stops says what stopped it.
void TestBackupDir::lockHeldByAnother() {
    QFETCH(int, lock);
    QFETCH(bool, expectedSaved);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    const QByteArray old = encodeBackup(testing::loopRecord(1, 16));
    const ReadOnlyDirectory site(user, old);
    QVERIFY(site.made());
    const int held = ::open(QFile::encodeName(site.path()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    const auto release = qScopeGuard([held] { ::close(held); });
    QCOMPARE(::flock(held, lock), 0);

    QString why;
    const std::optional<bool> saved = user.save(site.dir(), RLIM_INFINITY, &why);
    QVERIFY2(saved, "the save as another user did not run");
    QCOMPARE(*saved, expectedSaved);
    QCOMPARE(contentOf(site.path()),
             expectedSaved ? encodeBackup(testing::loopRecord(2, 16)) : old);
    if (!expectedSaved)
        QVERIFY2(why.contains(QStringLiteral("holds an exclusive lock on it")), qPrintable(why));
}

// The disk takes a file's pages in any order: a save in place makes the placeholder durable
// before it writes the rest, and the rest before the first byte. The calls are watched with
// strace, as the save makes them.
void TestBackupDir::inPlaceWriteReachesTheDiskInOrder() {
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed (scripts/setup.sh --tests installs it)");
    const ReadOnlyDirectory site(user, encodeBackup(testing::loopRecord(1, 16)));
    QVERIFY(site.made());
    const std::optional<QByteArray> calls =
        tracedSave(site.dir(), QStringLiteral("pwrite64,write,fsync,fdatasync,ftruncate"), &user);
    if (!calls)
        QSKIP("strace cannot trace here (ptrace refused)");
    QCOMPARE(contentOf(site.path()), encodeBackup(testing::loopRecord(2, 16)));

    // The calls on the record's file (strace -y names each descriptor's file; the sanitizer build's
    // runtime writes elsewhere too), each as its name, a one-byte write with the byte it writes;
    // writes in a row as one.
    QStringList order;
    for (const QByteArray& line : calls->split('\n')) {
        const QString call = QString::fromLatin1(line);
        QString name = call.section(u'(', 0, 0);
        const QString descriptor = call.section(u'(', 1).section(u'>', 0, 0);
        if (!call.contains(u'(') || !descriptor.endsWith(u'/' + fileName))
            continue;
        if (name == QStringLiteral("pwrite64"))
            name += u' ' + call.section(u',', 1, 1).trimmed();
        if (order.isEmpty() || order.last() != name || name != QStringLiteral("write"))
            order << name;
    }
    QCOMPARE(order, (QStringList{QStringLiteral("pwrite64 \"#\""), QStringLiteral("fsync"),
                                 QStringLiteral("write"), QStringLiteral("fsync"),
                                 QStringLiteral("ftruncate"), QStringLiteral("fsync"),
                                 QStringLiteral("pwrite64 \"{\""), QStringLiteral("fsync")}));
}

// Another user's writable file in a sticky folder, left as no record by an in-place save that was
// killed: the next save writes it in place again, keeping its owner and mode.
void TestBackupDir::interruptedSaveInStickyDirectory() {
    if (geteuid() != 0)
        QSKIP("only root can lay out another user's file");
    const OtherUser nobody;
    QVERIFY(nobody.found());
    QTemporaryDir temporary;
    const QDir dir(temporary.filePath(QStringLiteral("shared")));
    QVERIFY(QDir().mkdir(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(temporary.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString path = dir.filePath(fileName);
    const QByteArray cut = encodeBackup(testing::loopRecord(3, 16)).mid(1, 80);
    QVERIFY(lay(dir, {fileName + QStringLiteral("=#") + QString::fromLatin1(cut)}, dir));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    QString why;
    const std::optional<bool> saved = nobody.save(dir, RLIM_INFINITY, &why);
    QVERIFY(saved);
    QVERIFY2(*saved, qPrintable(why));
    QCOMPARE(listing(dir),
             QStringList{fileEntry(fileName, encodeBackup(testing::loopRecord(2, 16)))});
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode, before.st_mode);
}

// A folder holding more names of the temporary form than the start looks at: it gathers no more
// than that, a different draw each time, so the user's own stale file among names it must keep
// (a running save's) is removed by some start.
void TestBackupDir::startSamplesTheTemporaryFiles() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString prefix = u'.' + fileName + QStringLiteral(".saving-") + thisHostTag() + u'-';
    const QString running = QString::number(QCoreApplication::applicationPid());
    for (int i = 0; i < temporaryFilesLookedAt + 50; ++i)
        QVERIFY(lay(dir, {prefix + running + QStringLiteral("-r%1=x").arg(i, 5, 10, QChar(u'0'))},
                    dir));
    const qint64 gone = finishedProcessId();
    QVERIFY(gone > 0);
    const QString stale = prefix + QString::number(gone) + QStringLiteral("-stale1");
    QVERIFY(lay(dir, {stale + QStringLiteral("=cut")}, dir));

    QStringList first = lookAtBackupDirectory(dir).temporaryFiles;
    QStringList second = lookAtBackupDirectory(dir).temporaryFiles;
    QCOMPARE(first.size(), temporaryFilesLookedAt);
    first.sort();
    second.sort();
    QVERIFY(first != second);
    // Each start misses it with a chance of about one in three.
    for (int start = 0; start < 60 && dir.exists(stale); ++start)
        restoreAtStart(dir, QDateTime::currentDateTimeUtc());
    QVERIFY(!dir.exists(stale));
    QCOMPARE(listing(dir).size(), temporaryFilesLookedAt + 50);
}

QTEST_GUILESS_MAIN(TestBackupDir)
#include "tst_backupdir.moc"
