// Any bytes as the backup file found at start-up. They are read the way the program reads them
// (the file by its exact name in a directory, loadBackup), and the values then go where the
// program puts them: each checked entry's check, the rotation-variety caption, the date steps,
// the topics that read an input, and the next save.
//
// Expected: nothing crashes or hangs; the restore writes nothing; an unreadable file is moved
// aside whole by the next save, which then reads back; every value the restore gives back comes
// back unchanged from the next save; the caption is the crop followed by "品种" whatever the crop
// holds.
#include "advice/topics.h"
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "fuzz/inputs.h"
#include "params/dates.h"
#include "params/inputs.h"
#include "record/backuprecord.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ostrevan;

namespace {

// The save after an unreadable file syncs it to disk; in memory that costs nothing, and the
// fuzzer runs a hundred times faster.
QString temporaryTemplate() {
    const QString memory = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    return base + QStringLiteral("/ostrevan-fuzz-XXXXXX");
}

const QDir& directory() {
    static const QTemporaryDir temporary(temporaryTemplate());
    static const QDir dir(temporary.path());
    return dir;
}

QStringList listOf(const BackupValues& values) {
    return QStringList(values.begin(), values.end());
}

void putFile(const QDir& dir, const QByteArray& bytes) {
    QFile::remove(dir.filePath(keptAsideName(1)));
    QFile file(dir.filePath(backupFileName()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fuzz::fail("the backup file can be written", file.errorString());
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The restore left the file alone; the next save moves it aside whole and writes a record that
// reads back.
void saveOverUnreadable(const QDir& dir, const QByteArray& bytes) {
    const QString hex = QString::fromLatin1(bytes.left(200).toHex());
    fuzz::expect(contentOf(dir.filePath(backupFileName())) == bytes &&
                     !QFileInfo::exists(dir.filePath(keptAsideName(1))),
                 "the restore writes nothing", hex);
    BackupValues values;
    values.fill(QStringLiteral("1"));
    fuzz::expect(saveBackup(dir, values), "the save succeeds", hex);
    fuzz::expect(contentOf(dir.filePath(keptAsideName(1))) == bytes,
                 "an unreadable file is moved aside whole", hex);
    fuzz::expect(loadBackup(dir) == listOf(values), "the save reads back", hex);
}

// The check that the program runs for the entry at each position when it changes the entry: a
// failed check empties the value it tests.
BackupValues applyChecks(const QStringList& restored) {
    BackupValues values;
    for (qsizetype i = 0; i < restored.size(); ++i)
        values[i] = restored[i];
    for (const InputRow& row : inputTable()) {
        QString& tested = values[std::size_t(testedInput(row.input))];
        if (!passesCheck(row.check, tested))
            tested.clear();
    }
    return values;
}

const QString& valueOf(const BackupValues& values, Input input) {
    return values[std::size_t(input)];
}

void readTheInputs(const BackupValues& values) {
    const QString& crop = valueOf(values, Input::RotationCrop);
    const QString caption = rotationVarietyCaption(crop);
    fuzz::expect(caption == crop + QStringLiteral("品种"), "caption is the crop and 品种", crop);
    runDateSteps(valueOf(values, Input::SowingDate), QDate(2026, 5, 20));
    rotationNotice(crop);
    for (const TopicRow& topic : topicTable()) {
        if (topic.reads)
            topic.rule(valueOf(values, *topic.reads));
    }
}

void saveAndReadAgain(const BackupValues& values) {
    const std::optional<QStringList> again = decodeBackup(encodeBackup(values));
    fuzz::expect(again && *again == listOf(values), "the next save gives the same values back",
                 listOf(values).join(u'|'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDir& dir = directory();
    putFile(dir, bytes);
    const std::optional<QStringList> restored = loadBackup(dir);
    if (!restored) {
        saveOverUnreadable(dir, bytes);
        return 0;
    }
    fuzz::expect(restored->size() <= backupValueCount, "at most eleven values",
                 restored->join(u'|'));
    saveAndReadAgain(applyChecks(*restored));
    BackupValues unchecked;
    std::copy(restored->begin(), restored->end(), unchecked.begin());
    saveAndReadAgain(unchecked);
    readTheInputs(applyChecks(*restored));
    return 0;
}
