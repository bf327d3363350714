#pragma once

#include "params/backuprecord.h"

#include <QString>

namespace ostrevan::faults {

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

} // namespace ostrevan::faults
