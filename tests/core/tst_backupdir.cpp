// What the start-up and a save do to the directory of the backup file: an unreadable file is moved
// aside by the save that replaces it, never earlier, never over anything, never through a link.
#include "core/dirlisting.h"
#include "faults/records.h"
#include "params/backupfile.h"
#include "params/backuprecord.h"
#include "params/restore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ostrevan;

namespace {

const QString fileName = QStringLiteral("Ostrevanbackdata.txt");

BackupValues record(const QString& variety = QStringLiteral("Dunmar 12")) {
    return {QStringLiteral("50"),   QStringLiteral("93"),         QStringLiteral("23"),
            QStringLiteral("132"),  QStringLiteral("2.0"),        QStringLiteral("30.42"),
            QStringLiteral("6.0"),  QStringLiteral("2020-03-01"), variety,
            QStringLiteral("水稻"), QStringLiteral("Selvane")};
}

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

    // The save as that user: true when the record was written.
    std::optional<bool> save(const QDir& dir) const {
        QProcess process;
        process.setProgram(QStringLiteral(OSTREVAN_SAVEONCE));
        process.setArguments({dir.path()});
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (geteuid() == 0) {
            const uid_t uid = uid_;
            const gid_t gid = gid_;
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(3);
            });
        }
        process.start();
        if (!process.waitForFinished(30 * 1000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() > 1)
            return std::nullopt;
        return process.exitCode() == 0;
    }

  private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool found_ = false;
};

// Sets when an entry (a link itself, not what it points to) was last changed.
bool setChanged(const QString& path, const QDateTime& when) {
    const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

} // namespace

class TestBackupDir : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void saveKeepsUnreadableFileAside_data();
    void saveKeepsUnreadableFileAside();
    void startUpWritesNothing();
    void keptFileKeepsOwnerAndMode();
    void saveDroppedWhenNoKeptNameIsFree();
    void readOnlyDirectory_data();
    void readOnlyDirectory();
    void removeStaleTemporaryFiles_data();
    void removeStaleTemporaryFiles();
};

void TestBackupDir::saveKeepsUnreadableFileAside_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("outside"); // a second directory, which must stay as it is
    QTest::addColumn<bool>("expectedSaved");
    QTest::addColumn<QStringList>("expectedAfter");

    const QString saved = fileEntry(fileName, encodeBackup(record()));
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

    QCOMPARE(saveBackup(dir, record()), expectedSaved);
    QCOMPARE(sorted(withOutside(listing(dir), outsideDir)), sorted(expectedAfter));
    QCOMPARE(listing(outsideDir), outside);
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

    QVERIFY(saveBackup(dir, record()));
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

void TestBackupDir::saveDroppedWhenNoKeptNameIsFree() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QStringList entries{fileName + QStringLiteral("=not JSON")};
    for (int number = 1; number <= keptAsideLimit; ++number)
        entries << kept(number, QString::number(number));
    QVERIFY(lay(dir, entries, dir));
    const QStringList before = listing(dir);

    QCOMPARE(saveBackup(dir, record()), false);
    QCOMPARE(listing(dir), before);
}

void TestBackupDir::readOnlyDirectory_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("expectedSaved");

    const QByteArray old = encodeBackup(record());
    QTest::newRow("a writable file is written in place") << old << 0644 << true;
    QTest::newRow("a read-only file stays, the save is dropped") << old << 0444 << false;
    QTest::newRow("an unreadable file cannot be moved aside: the save is dropped, the file stays")
        << QByteArray("not JSON") << 0644 << false;
    QTest::newRow("no file, and none can be made: the save is dropped")
        << QByteArray() << 0 << false;
}

// The atomic replace needs a new file in the directory; where the directory allows none but the
// file can be written, the save writes the file in place.
void TestBackupDir::readOnlyDirectory() {
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, expectedSaved);
    const OtherUser user;
    if (!user.found())
        QSKIP("no user without root's privileges to save as");

    QTemporaryDir temporary;
    const QDir dir(temporary.filePath(QStringLiteral("readonly")));
    QVERIFY(QDir().mkdir(dir.path()));
    const QString path = dir.filePath(fileName);
    if (!content.isNull()) {
        QVERIFY(lay(dir, {fileName + u'=' + QString::fromLatin1(content)}, dir));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QVERIFY(user.own(path));
    }
    QVERIFY(user.own(temporary.path()) && user.own(dir.path()));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    struct stat before {};
    const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0;

    const std::optional<bool> saved = user.save(dir);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    QVERIFY2(saved, "the save as another user did not run");
    QCOMPARE(*saved, expectedSaved);
    const QByteArray expected = expectedSaved ? encodeBackup(faults::loopRecord(2, 16)) : content;
    QCOMPARE(listing(dir),
             content.isNull() ? QStringList() : QStringList{fileEntry(fileName, expected)});
    struct stat after {};
    if (existed) {
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // the same file, written in place
        QCOMPARE(after.st_mode, before.st_mode);
    }
}

void TestBackupDir::removeStaleTemporaryFiles_data() {
    QTest::addColumn<QString>("entry"); // written as listing() shows it
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("expectedRemoved");

    const qint64 stale = staleTemporaryAgeSeconds;
    const QString temporary = fileName + QStringLiteral(".aB3xZ9=cut");
    QTest::newRow("ours, two hours old") << temporary << qint64(7200) << true;
    QTest::newRow("ours, a minute over the age") << temporary << stale + 60 << true;
    QTest::newRow("ours, a minute under the age: a save may still be writing it")
        << temporary << stale - 60 << false;
    QTest::newRow("ours, just written") << temporary << qint64(0) << false;
    QTest::newRow("ours, changed in the future (a clock ahead)")
        << temporary << qint64(-7200) << false;
    QTest::newRow("digits only") << fileName + QStringLiteral(".123456=cut") << qint64(7200)
                                 << true;
    QTest::newRow("five characters")
        << fileName + QStringLiteral(".aB3xZ=x") << qint64(7200) << false;
    QTest::newRow("seven characters")
        << fileName + QStringLiteral(".aB3xZ9q=x") << qint64(7200) << false;
    QTest::newRow("a sign among the six")
        << fileName + QStringLiteral(".aB3-Z9=x") << qint64(7200) << false;
    QTest::newRow("a letter beyond ASCII among the six")
        << fileName + QStringLiteral(".aB3éZ9=x") << qint64(7200) << false;
    QTest::newRow("the name in other letter case")
        << QStringLiteral("ostrevanbackdata.txt.aB3xZ9=x") << qint64(7200) << false;
    QTest::newRow("another program's temporary file")
        << QStringLiteral("notes.txt.aB3xZ9=x") << qint64(7200) << false;
    QTest::newRow("the backup file itself")
        << fileName + QStringLiteral("=x") << qint64(7200) << false;
    QTest::newRow("a kept unreadable file")
        << kept(1, QStringLiteral("x")) << qint64(7200) << false;
    QTest::newRow("a folder of that name")
        << fileName + QStringLiteral(".aB3xZ9/") << qint64(7200) << false;
    QTest::newRow("a link of that name")
        << fileName + QStringLiteral(".aB3xZ9 -> /nonexistent") << qint64(7200) << false;
}

void TestBackupDir::removeStaleTemporaryFiles() {
    QFETCH(QString, entry);
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, expectedRemoved);

    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(lay(dir, {entry}, dir));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString name =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).value(0);
    QVERIFY(setChanged(dir.filePath(name), now.addSecs(-ageSeconds)));

    ostrevan::removeStaleTemporaryFiles(dir, now);
    QCOMPARE(listing(dir), expectedRemoved ? QStringList() : QStringList{entry});
}

QTEST_GUILESS_MAIN(TestBackupDir)
#include "tst_backupdir.moc"
