#pragma once

// The files of tests/fixtures, which CMake names in OSTREVAN_FIXTURES.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace ostrevan::testing {

// The bytes of a fixture; a missing one fails the test that asks for it.
inline QByteArray fixture(const QString& name) {
    QFile file(qEnvironmentVariable("OSTREVAN_FIXTURES") + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("missing fixture ") + name), __FILE__, __LINE__);
        return {};
    }
    return file.readAll();
}

} // namespace ostrevan::testing
