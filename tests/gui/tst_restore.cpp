// Start-up restore, date steps and saving, with backup files as a user's directory holds them.
#include "windowfixture.h"

#include "app/start.h"
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "panels/cropbox.h"
#include "util/dirlisting.h"
#include "util/fixtures.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ostrevan;

namespace {

using testing::fixture;

// What the inputs show, in the order of the backup file, then the caption and the growth days.
QStringList shownValues(const WindowFixture& f) {
    const 主界面& ui = *f.ui;
    return {ui.field_areaV.get(), ui.NV.get(),        ui.PV.get(),        ui.KV.get(),
            ui.CaV.get(),         ui.OMV.get(),       ui.pHV.get(),       ui.播种日期V.get(),
            ui.花生品种V.get(),   ui.轮作作物V.get(), ui.轮作品种V.get(), ui.label轮作品种V.get(),
            ui.生育天数V.get()};
}

// The checked entries whose check is switched off, by name, sorted.
QStringList checksOff(const WindowFixture& f) {
    QStringList off;
    for (const char* name :
         {"field_area", "N", "P", "K", "Ca", "OM", "pH", "播种日期", "花生品种", "轮作品种"}) {
        const QString entryName = QString::fromUtf8(name);
        auto* entry = f.find<QLineEdit>(entryName);
        if (!entry)
            off << QStringLiteral("(missing) ") + entryName;
        else if (!f.ui->checks.isOn(entry))
            off << entryName;
    }
    off.sort();
    return off;
}

// Clicks the topic's button; false where there is none.
[[nodiscard]] bool press(const WindowFixture& f, const QString& caption) {
    QPushButton* button = f.find<QPushButton>(caption);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QStringList values(const char* text) {
    return QString::fromUtf8(text).split(u'|');
}

#ifdef Q_OS_UNIX
// Enters a directory by its bytes for as long as it lives: a name that is not valid UTF-8 cannot
// be handed over as a QString.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const QByteArray& path)
        : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        entered_ = previous_ >= 0 && ::chdir(path.constData()) == 0;
    }
    ~WorkingDirectory() {
        if (previous_ < 0)
            return;
        if (entered_ && ::fchdir(previous_) != 0)
            qFatal("cannot go back to the previous working directory");
        ::close(previous_);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    bool entered() const { return entered_; }

  private:
    int previous_;
    bool entered_ = false;
};

// A directory named by bytes, with its files, removed on destruction; QTemporaryDir cannot, as it
// lists names as text.
struct ByteNamedDirectory {
    QByteArray path;
    ~ByteNamedDirectory() {
        for (const QByteArray& name : names())
            ::unlink((path + '/' + name).constData());
        ::rmdir(path.constData());
    }
    QList<QByteArray> names() const {
        QList<QByteArray> found;
        if (DIR* dir = ::opendir(path.constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    found << QByteArray(entry->d_name);
            }
            ::closedir(dir);
        }
        return found;
    }
};

QByteArray readBytes(const QByteArray& path) {
    QByteArray bytes;
    if (std::FILE* file = std::fopen(path.constData(), "rb")) {
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, qsizetype(count));
        std::fclose(file);
    }
    return bytes;
}

bool writeBytes(const QByteArray& path, const QByteArray& bytes) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file) ==
                         std::size_t(bytes.size());
    return std::fclose(file) == 0 && written;
}
#endif

const char* const defaults2020 =
    "50|93|23|132|2.0|30.42|6.0|2020-03-01|Dunmar 12|水稻|Selvane|水稻品种|2271";

} // namespace

class TestRestore : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void restoredFileShownWithFailedChecksOff_data();
    void restoredFileShownWithFailedChecksOff();
    void noFileOrWrongLetterCase_data();
    void noFileOrWrongLetterCase();
    void unreadableFileMovesAsideAtTheFirstSave_data();
    void unreadableFileMovesAsideAtTheFirstSave();
    void cropOutsideListStillOffersSix();
    void arrowKeyGoesOnFromRestoredCrop();
    void growthDaysAtStartCountFromSowingDate_data();
    void growthDaysAtStartCountFromSowingDate();
    void growthDaysFollowSowingDate_data();
    void growthDaysFollowSowingDate();
    void growthDaysFollowSowingDateAfterFailedCheck_data();
    void growthDaysFollowSowingDateAfterFailedCheck();
    void savesByteExactAndRestoresSame();
    void savedValuesComeBackUnchanged_data();
    void savedValuesComeBackUnchanged();
    void temporaryFilesOfKilledSavesRemovedAtStart();
    void valueLongerThanAnEntryStartsEmpty();
    void workingDirectoryNotValidUtf8();
    void failedSaveKeepsOldFile();
    void saveIntoVanishedDirectoryIsDropped();
};

void TestRestore::restoredFileShownWithFailedChecksOff_data() {
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("off");
    auto row = [](const char* name, const char* file, const char* shown, const char* off) {
        QTest::newRow(name) << QString::fromUtf8(file) << values(shown)
                            << (*off ? values(off) : QStringList());
    };
    row("defaults as saved", "default-2020.txt", defaults2020, "");
    row("keys ignored, values by position", "restore/other-keys.txt",
        "12|80|20|150|3.5|25.1|5.5|2026-04-10|Marlow 3|玉米|Kelso 7|玉米品种|40", "");
    row("members swapped swap the inputs", "restore/swapped.txt",
        "50|23|93|132|2.0|30.42|6.0|2020-03-01|Dunmar 12|水稻|Selvane|水稻品种|2271", "");
    row("duplicate key keeps first place, last value", "restore/duplicate-key.txt",
        "33|93|23|132|2.5|30.42|6.0|2026-05-01|Marlow 3|大豆|Kelso 7|大豆品种|19", "");
    row("date 2020-3-1 becomes 1 March, its check off", "restore/date-2020-3-1.txt",
        "50|93|23|132|2.0|30.42|6.0|2026-03-01|Dunmar 12|水稻|Selvane|水稻品种|80", "播种日期");
    row("area abc is emptied, its check off", "restore/area-abc.txt",
        "|93|23|132|2.0|30.42|6.0|2020-03-01|Dunmar 12|水稻|Selvane|水稻品种|2271", "field_area");
    row("empty variety, other rotation variety: both checks off", "restore/empty-variety.txt",
        "50|93|23|132|2.0|30.42|6.0|2020-03-01||水稻|Kelso 7|水稻品种|2271", "花生品种|轮作品种");
    row("empty variety, same rotation variety: one check off",
        "restore/empty-variety-same-rotation.txt",
        "50|93|23|132|2.0|30.42|6.0|2020-03-01||水稻|Selvane|水稻品种|2271", "花生品种");
    row("fewer than eleven values fill what they have", "restore/fewer-values.txt",
        "12|80|20|132|2.0|30.42|6.0|2026-03-01|Dunmar 12|水稻|Selvane|水稻品种|80", "");
    row("values after the eleventh ignored", "restore/twelve-values.txt", defaults2020, "");
    row("pretty-printed file with line breaks around", "restore/pretty-printed.txt", defaults2020,
        "");
    row("values that are no strings go through the checks as their JSON text",
        "restore/non-string-values.txt",
        "12|2.5|||||6.0|2026-04-10|Dunmar 12|水稻|Selvane|水稻品种|40", "Ca|K|OM|P");
    row("crop outside the list shown as it stands", "restore/unknown-crop.txt",
        "50|93|23|132|2.0|30.42|6.0|2020-03-01|Dunmar 12|小麦|Selvane|小麦品种|2271", "");
    row("ten-character date that is no date is kept, days empty", "restore/date-with-slashes.txt",
        "50|93|23|132|2.0|30.42|6.0|2020/03/01|Dunmar 12|水稻|Selvane|水稻品种|", "");
}

void TestRestore::restoredFileShownWithFailedChecksOff() {
    QFETCH(QString, fixtureName);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, off);
    WindowFixture f(fixture(fixtureName));
    QCOMPARE(shownValues(f), shown);
    off.sort();
    QCOMPARE(checksOff(f), off);
    QTRY_VERIFY(f.ui->生育天数->hasFocus());
    QCOMPARE(f.ui->生育天数->selectedText(), f.ui->生育天数->text());
}

void TestRestore::noFileOrWrongLetterCase_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("no file") << QString();
    QTest::newRow("lower-case name") << QStringLiteral("ostrevanbackdata.txt");
    QTest::newRow("upper-case name") << QStringLiteral("OSTREVANBACKDATA.TXT");
}

void TestRestore::noFileOrWrongLetterCase() {
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    if (!fileName.isEmpty()) {
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture(QStringLiteral("restore/other-keys.txt")));
    }
    QMainWindow window;
    主界面* ui = setUpMainWindow(window, QDate(2026, 5, 20), QDir(dir.path()));
    QCOMPARE(ui->field_areaV.get(), QStringLiteral("50"));
    QCOMPARE(ui->轮作作物V.get(), QStringLiteral("水稻"));
    QCOMPARE(ui->播种日期V.get(), QStringLiteral("2026-03-01"));
}

void TestRestore::unreadableFileMovesAsideAtTheFirstSave_data() {
    QTest::addColumn<QString>("fixtureName");
    QTest::newRow("not JSON") << QStringLiteral("restore/not-json.txt");
    QTest::newRow("an array") << QStringLiteral("restore/array.txt");
    QTest::newRow("binary") << QStringLiteral("restore/binary.txt");
    QTest::newRow("empty") << QStringLiteral("restore/empty.txt");
}

// The start shows the defaults and leaves the directory alone, a planted link included; the
// first save moves the file to a name of its own and writes the record.
void TestRestore::unreadableFileMovesAsideAtTheFirstSave() {
    QFETCH(QString, fixtureName);
    QByteArray bytes = fixture(fixtureName);
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty file, not no file
    const QTemporaryDir temporary;
    const QTemporaryDir elsewhere;
    const QDir dir(temporary.path());
    QFile target(QDir(elsewhere.path()).filePath(QStringLiteral("authorized_keys")));
    QVERIFY(target.open(QIODevice::WriteOnly) && target.write("ssh-ed25519 AAAA") > 0);
    target.close();
    QVERIFY(QFile::link(target.fileName(), dir.filePath(keptAsideName(1))));
    QFile file(dir.filePath(backupFileName()));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const QStringList before = listing(dir);

    QMainWindow window;
    主界面* ui = setUpMainWindow(window, QDate(2026, 5, 20), dir);
    QCOMPARE(ui->field_areaV.get(), QStringLiteral("50"));
    QCOMPARE(ui->生育天数V.get(), QStringLiteral("80"));
    QCOMPARE(listing(dir), before);

    ui->品种选择();
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("ssh-ed25519 AAAA"));
    QFile kept(dir.filePath(keptAsideName(2)));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QCOMPARE(loadBackup(dir).value_or(QStringList()).value(0), QStringLiteral("50"));
}

// The drop-down shows a restored crop it does not offer, offers only its six, takes no typing,
// and picking one of them shows it.
void TestRestore::cropOutsideListStillOffersSix() {
    WindowFixture f(fixture(QStringLiteral("restore/unknown-crop.txt")));
    QComboBox* crops = f.ui->轮作作物;
    QCOMPARE(crops->currentText(), QStringLiteral("小麦"));
    QCOMPARE(crops->count(), 6);
    crops->setFocus();
    QTRY_VERIFY(crops->hasFocus());
    QTest::keyClicks(crops, QStringLiteral("abc"));
    QCOMPARE(crops->currentText(), QStringLiteral("小麦"));
    Q_EMIT crops->activated(crops->currentIndex());
    QCOMPARE(crops->currentText(), crops->itemText(crops->currentIndex()));
    QCOMPARE(f.ui->label轮作品种V.get(), crops->currentText() + QStringLiteral("品种"));
}

void TestRestore::arrowKeyGoesOnFromRestoredCrop() {
    WindowFixture f(fixture(QStringLiteral("restore/other-keys.txt"))); // crop 玉米
    f.ui->轮作作物->setFocus();
    QTRY_VERIFY(f.ui->轮作作物->hasFocus());
    QTest::keyClick(f.ui->轮作作物, Qt::Key_Down);
    QCOMPARE(f.ui->轮作作物V.get(), QStringLiteral("甘薯"));
    QCOMPARE(f.ui->label轮作品种V.get(), QStringLiteral("甘薯品种"));
    QVERIFY(f.result().startsWith(QStringLiteral("花生与甘薯轮作")));
}

void TestRestore::growthDaysAtStartCountFromSowingDate_data() {
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("sowingDate");
    QTest::addColumn<QString>("days");
    const QByteArray sownOn20May =
        fixture(QStringLiteral("default-2020.txt")).replace("2020-03-01", "2026-05-20");
    QTest::newRow("sown today") << sownOn20May << QDate(2026, 5, 20) << "2026-05-20"
                                << "0";
    QTest::newRow("sown tomorrow") << sownOn20May << QDate(2026, 5, 19) << "2026-05-20"
                                   << "-1";
    QTest::newRow("15 January without a file") << QByteArray() << QDate(2027, 1, 15) << "2027-03-01"
                                               << "-45";
    QTest::newRow("29 February of a leap year without a file")
        << QByteArray() << QDate(2028, 2, 29) << "2028-03-01"
        << "-1";
}

void TestRestore::growthDaysAtStartCountFromSowingDate() {
    QFETCH(QByteArray, backup);
    QFETCH(QDate, today);
    QFETCH(QString, sowingDate);
    QFETCH(QString, days);
    WindowFixture f(backup, today);
    QCOMPARE(f.ui->播种日期V.get(), sowingDate);
    QCOMPARE(f.ui->生育天数V.get(), days);
}

void TestRestore::growthDaysFollowSowingDate_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("byProgram"); // set through its text value, or typed and left by Tab
    QTest::addColumn<QString>("shown");  // the sowing date after its check
    QTest::addColumn<QString>("days");
    QTest::newRow("a later date typed") << "2026-04-20" << false << "2026-04-20"
                                        << "239";
    QTest::newRow("an earlier date typed") << "2025-12-15" << false << "2025-12-15"
                                           << "365";
    QTest::newRow("a date ahead of today typed") << "2026-12-25" << false << "2026-12-25"
                                                 << "-10";
    QTest::newRow("ten characters but no such day") << "2026-02-30" << false << "2026-02-30"
                                                    << "";
    QTest::newRow("ten characters in another form") << "2026/04/20" << false << "2026/04/20"
                                                    << "";
    QTest::newRow("a failed check keeps the days") << "2026-4-20" << false << ""
                                                   << "289";
    QTest::newRow("a date set by the program") << "2026-04-20" << true << "2026-04-20"
                                               << "239";
}

// Once the sowing date's check passes, the growth days are those since the date shown, counted
// as at the start: empty where the text is no date. A failed check leaves them.
void TestRestore::growthDaysFollowSowingDate() {
    QFETCH(QString, date);
    QFETCH(bool, byProgram);
    QFETCH(QString, shown);
    QFETCH(QString, days);
    WindowFixture f({}, QDate(2026, 12, 15));
    QCOMPARE(f.ui->生育天数V.get(), QStringLiteral("289"));
    if (byProgram) {
        f.ui->播种日期V.set(date);
    } else {
        QVERIFY(WindowFixture::typeInto(f.ui->播种日期, date));
        QCOMPARE(f.ui->生育天数V.get(), QStringLiteral("289")); // nothing reacts to typing
        QTest::keyClick(f.ui->播种日期, Qt::Key_Tab);
    }
    QCOMPARE(f.ui->播种日期V.get(), shown);
    QCOMPARE(f.ui->生育天数V.get(), days);
}

void TestRestore::growthDaysFollowSowingDateAfterFailedCheck_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("byProgram"); // set through its text value, or typed and left by Tab
    QTest::addColumn<QString>("days");
    QTest::newRow("the date fixed") << "2026-04-20" << false << "239";
    QTest::newRow("another date") << "2026-06-01" << false << "197";
    QTest::newRow("ten characters but no such day") << "2026-02-30" << false << "";
    QTest::newRow("not ten characters: the days stay") << "2026-6-1" << false << "289";
    QTest::newRow("emptied: the days stay") << "" << false << "289";
    QTest::newRow("a date set by the program") << "2026-06-01" << true << "197";
}

// A failed check switches the sowing date's check off, but the days still follow the date shown.
void TestRestore::growthDaysFollowSowingDateAfterFailedCheck() {
    QFETCH(QString, date);
    QFETCH(bool, byProgram);
    QFETCH(QString, days);
    WindowFixture f({}, QDate(2026, 12, 15));
    QVERIFY(WindowFixture::typeInto(f.ui->播种日期, QStringLiteral("2026-4-20")));
    QTest::keyClick(f.ui->播种日期, Qt::Key_Tab);
    QTRY_VERIFY(f.focusSettled());
    QCOMPARE(f.ui->播种日期V.get(), QString());
    QVERIFY(!f.ui->checks.isOn(f.ui->播种日期));
    QCOMPARE(f.ui->生育天数V.get(), QStringLiteral("289"));
    if (byProgram) {
        f.ui->播种日期V.set(date);
    } else {
        QVERIFY(WindowFixture::typeInto(f.ui->播种日期, date));
        QTest::keyClick(f.ui->播种日期, Qt::Key_Tab);
    }
    QCOMPARE(f.ui->播种日期V.get(), date);
    QCOMPARE(f.ui->生育天数V.get(), days);
}

void TestRestore::savesByteExactAndRestoresSame() {
    WindowFixture f({}, QDate(2020, 6, 1));
    QVERIFY(!f.hasSavedFile());
    QVERIFY(press(f, QStringLiteral("品种选择")));
    QCOMPARE(f.savedFile(), fixture(QStringLiteral("default-2020.txt")));

    // A failed check's empty value is saved as empty.
    f.ui->NV.set(QStringLiteral("abc"));
    QVERIFY(press(f, QStringLiteral("除草技术")));
    QVERIFY(f.savedFile().contains(R"("\u6709\u6548\u6c2e": "",)"));
}

void TestRestore::savedValuesComeBackUnchanged_data() {
    QTest::addColumn<QString>("variety");
    QTest::addColumn<QString>("restored");
    auto same = [](const char* name, const QString& text) { QTest::newRow(name) << text << text; };
    same("quote, backslash, slash, tab", QStringLiteral("a\"b\\c/d\te"));
    same("line breaks", QStringLiteral("a\nb\rc"));
    same("emoji and CJK", QStringLiteral("花生🥜"));
    same("NUL and DEL", QString::fromUtf16(u"x\0y\x7f", 4));
    same("right-to-left mark and combining mark", QStringLiteral("\u200fe\u0301"));
    same("as long as an entry holds", QString(inputLengthLimit, u'长'));
    // An unpaired surrogate cannot be written as JSON that reads back; it is saved as U+FFFD.
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u'a' << QStringLiteral("\ufffda");
}

void TestRestore::savedValuesComeBackUnchanged() {
    QFETCH(QString, variety);
    QFETCH(QString, restored);
    QByteArray saved;
    {
        WindowFixture f;
        f.ui->花生品种V.set(variety);
        QVERIFY(press(f, QStringLiteral("播种技术")));
        saved = f.savedFile();
    }
    WindowFixture again(saved);
    QCOMPARE(again.ui->花生品种V.get(), restored);
}

// A save killed between creating its temporary file and the rename leaves the file behind; the
// next start removes it at once when the process that made it is gone, and leaves every other
// name alone, however old: copies the user made by hand, a save still running.
void TestRestore::temporaryFilesOfKilledSavesRemovedAtStart() {
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QProcess ended; // this program again, which lists its test functions and ends
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    QVERIFY(ended.waitForStarted());
    const qint64 gone = ended.processId();
    QVERIFY(ended.waitForFinished());
    const auto temporaryOf = [](qint64 pid) {
        return u'.' + backupFileName() + QStringLiteral(".saving-") + thisHostTag() + u'-' +
               QString::number(pid) + QStringLiteral("-Qx7pLm");
    };
    const QString running = temporaryOf(QCoreApplication::applicationPid());
    const QString copy = backupFileName() + QStringLiteral(".2024Q1");
    for (const QString& name : {temporaryOf(gone), running, copy}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"a\": ") > 0 && file.flush());
        QVERIFY(file.setFileTime(now.addSecs(name == running ? -10 : -7200),
                                 QFileDevice::FileModificationTime));
    }

    QMainWindow window;
    setUpMainWindow(window, QDate(2026, 5, 20), dir, now);
    QStringList expected{running, copy};
    expected.sort();
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), expected);
}

// A value longer than an entry holds (a file written by hand, or damaged) starts as the empty
// text; the others are restored as they are.
void TestRestore::valueLongerThanAnEntryStartsEmpty() {
    QByteArray file = fixture(QStringLiteral("default-2020.txt"));
    file.replace("Dunmar 12", QByteArray(inputLengthLimit + 1, 'x'));
    WindowFixture f(file);
    QCOMPARE(shownValues(f),
             values("50|93|23|132|2.0|30.42|6.0|2020-03-01||水稻|Selvane|水稻品种|2271"));
}

// A folder copied from a system that names files in GBK: the program, started in it, restores from
// and saves to the file there.
void TestRestore::workingDirectoryNotValidUtf8() {
#ifndef Q_OS_UNIX
    QSKIP("Windows names files in UTF-16: no folder name there is invalid as text");
#else
    const QTemporaryDir temporary;
    ByteNamedDirectory folder{QFile::encodeName(temporary.path()) + "/\xbb\xa8\xc9\xfa"}; // 花生
    QCOMPARE(::mkdir(folder.path.constData(), 0700), 0);
    const QByteArray backupPath = folder.path + '/' + QFile::encodeName(backupFileName());
    QVERIFY(writeBytes(backupPath, fixture(QStringLiteral("restore/other-keys.txt"))));

    const WorkingDirectory inFolder(folder.path);
    QVERIFY(inFolder.entered());
    QMainWindow window;
    主界面* ui = setUpMainWindow(window, QDate(2026, 5, 20)); // in the working directory
    QCOMPARE(ui->field_areaV.get(), QStringLiteral("12"));
    ui->NV.set(QStringLiteral("81"));
    ui->品种选择();

    const std::optional<QStringList> saved = decodeBackup(readBytes(backupPath));
    QVERIFY(saved);
    QCOMPARE(saved->value(0), QStringLiteral("12"));
    QCOMPARE(saved->value(1), QStringLiteral("81"));
    QCOMPARE(folder.names(), QList<QByteArray>{QFile::encodeName(backupFileName())});
#endif
}

// The old file survives a write that fails half-way: the file-size limit makes the write fail
// for root too, where permissions would not. The program's start has set the file-size signal
// aside (main below), or the limit would end the window.
void TestRestore::failedSaveKeepsOldFile() {
#ifndef Q_OS_UNIX
    QSKIP("Windows has no file-size limit; tests/windows/save_test.sh fails its saves instead");
#else
    const QByteArray old = fixture(QStringLiteral("default-2020.txt"));
    WindowFixture f(old);
    f.ui->花生品种V.set(QString(4096, u'x'));
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QVERIFY(press(f, QStringLiteral("及时收获")));
    setrlimit(RLIMIT_FSIZE, &previous);
    QVERIFY(!f.result().isEmpty());
    QCOMPARE(f.savedFile(), old);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{backupFileName()});
#endif
}

// A save that cannot be written is dropped; standard error says why, once for each reason.
void TestRestore::saveIntoVanishedDirectoryIsDropped() {
    WindowFixture f;
    QVERIFY(f.dir.remove());
#ifdef Q_OS_UNIX
    QTemporaryFile errors;
    QVERIFY(errors.open());
    std::fflush(stderr);
    const int standardError = dup(STDERR_FILENO);
    QVERIFY(standardError >= 0);
    QVERIFY(dup2(errors.handle(), STDERR_FILENO) >= 0);
#endif
    const bool pressed =
        press(f, QStringLiteral("及时收获")) && press(f, QStringLiteral("茎叶利用"));
#ifdef Q_OS_UNIX
    std::fflush(stderr);
    dup2(standardError, STDERR_FILENO);
    close(standardError);
#endif
    QVERIFY(pressed);
    QVERIFY(f.result().contains(QStringLiteral("茎叶还田")));
#ifdef Q_OS_UNIX
    QVERIFY(errors.seek(0));
    QCOMPARE(errors.readAll().count(": not saved: "), 1);
#endif
}

// Started as the program starts, before the application object too.
int main(int argc, char** argv) {
    beforeApplication();
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestRestore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_restore.moc"
