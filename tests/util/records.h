#pragma once

// The records the tests save and read: built from the input table, so that they change with it.
#include "params/inputs.h"
#include "record/backuprecord.h"

#include <QString>

namespace ostrevan::testing {

// A field as the program starts it, sown on 1 March 2020: the input table's defaults and that
// date, what tests/fixtures/default-2020.txt holds.
inline BackupValues defaultRecord() {
    BackupValues values;
    for (const InputRow& row : inputTable())
        values[std::size_t(row.input)] = row.defaultText;
    values[std::size_t(Input::SowingDate)] = QStringLiteral("2020-03-01");
    return values;
}

// The default record with another peanut variety.
inline BackupValues withVariety(const QString& variety) {
    BackupValues values = defaultRecord();
    values[std::size_t(Input::PeanutVariety)] = variety;
    return values;
}

// The record that the save loop writes as its number-th save. The area holds the number, so a
// file can be matched to the one record it must equal; the variety changes its length and its
// characters from one record to the next, so a file cut short or mixed from two saves never
// equals any record.
inline BackupValues loopRecord(int number, int varietyLength) {
    const int length = varietyLength + (number % 5) * 97;
    const QChar letter(char16_t(u'花' + number % 3));
    return {QString::number(number), QStringLiteral("93"),         QStringLiteral("23"),
            QStringLiteral("132"),   QStringLiteral("2.0"),        QStringLiteral("30.42"),
            QStringLiteral("6.0"),   QStringLiteral("2020-03-01"), QString(length, letter),
            QStringLiteral("水稻"),  QStringLiteral("Selvane")};
}

} // namespace ostrevan::testing
