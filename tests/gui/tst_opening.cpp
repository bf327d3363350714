// Where the window opens on screens of every size and scale: 1200 x 600 (in scaled pixels) where
// that fits the screen, else inside the screen, frame and all, and still as large as it can be.
// Qt reads the scale factor once, when the application object is made, so each screen is a start
// of its own: each row starts this program again as a child that opens the window on that screen
// (Qt's offscreen screen of that size; on Windows the system's own screen) and writes down where
// the window stands.
#include "app/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>

namespace {

// The child's screen ("1366x768 1.25") and the file it writes to. (Wine passes no variable whose
// name begins with QT_ on to a Windows program, so the child sets Qt's own itself.)
const char screenVariable[] = "OSTREVAN_OPENING_SCREEN";
const char reportVariable[] = "OSTREVAN_OPENING_REPORT";

// Physical pixels of a rectangle given in Qt's scaled ones.
QRect physical(const QRect& scaled, qreal ratio) {
    return QRect(QPoint(qRound(scaled.x() * ratio), qRound(scaled.y() * ratio)),
                 QSize(qRound(scaled.width() * ratio), qRound(scaled.height() * ratio)));
}

QString written(const QRect& rect) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRect readRect(const QString& line) {
    const QStringList numbers = line.split(u' ');
    if (numbers.size() != 4)
        return QRect();
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

// The child: opens the window on its screen and writes, in physical pixels, the screen, the
// window's inside and its frame.
int openAndReport(int argc, char** argv) {
    const QStringList screen = QString::fromLocal8Bit(qgetenv(screenVariable)).split(u' ');
    QTemporaryDir dir;
    qputenv("QT_SCALE_FACTOR", screen.value(1).toLatin1());
#ifndef Q_OS_WIN
    const QStringList size = screen.value(0).split(u'x');
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 2;
    config.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1,)"
                                R"( "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                     .arg(size.value(0), size.value(1))
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
#endif
    QApplication application(argc, argv);
    QMainWindow window;
    ostrevan::setUpMainWindow(window, QDate(2026, 5, 20), QDir(dir.path()));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    QCoreApplication::processEvents();
    const qreal ratio = window.devicePixelRatio();
    QFile report(QString::fromLocal8Bit(qgetenv(reportVariable)));
    if (!report.open(QIODevice::WriteOnly))
        return 4;
    const QStringList lines = {written(physical(window.screen()->geometry(), ratio)),
                               written(physical(window.geometry(), ratio)),
                               written(physical(window.frameGeometry(), ratio))};
    report.write(lines.join(u'\n').toUtf8());
    return 0;
}

} // namespace

class TestOpening : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
};

void TestOpening::opensInsideTheScreen_data() {
    QTest::addColumn<QString>("screen"); // physical size and scale factor
    QTest::addColumn<QSize>("exactly");  // the window's inside, in physical pixels; empty: fitted
    QTest::addColumn<QSize>("atLeast");  // a fitted window's inside is at least this large
    QTest::newRow("1920 x 1080 at 100 %") << "1920x1080 1" << QSize(1200, 600) << QSize();
    QTest::newRow("1920 x 1080 at 150 %") << "1920x1080 1.5" << QSize(1800, 900) << QSize();
    QTest::newRow("2560 x 1440 at 200 %") << "2560x1440 2" << QSize(2400, 1200) << QSize();
    QTest::newRow("1366 x 768 at 125 %") << "1366x768 1.25" << QSize() << QSize(1300, 650);
    QTest::newRow("1366 x 768 at 150 %") << "1366x768 1.5" << QSize() << QSize(1300, 650);
    QTest::newRow("1920 x 1080 at 200 %") << "1920x1080 2" << QSize() << QSize(1800, 950);
}

void TestOpening::opensInsideTheScreen() {
    QFETCH(QString, screen);
    QFETCH(QSize, exactly);
    QFETCH(QSize, atLeast);
    QTemporaryDir dir;
    const QString reportPath = dir.filePath(QStringLiteral("report.txt"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(screenVariable), screen);
    environment.insert(QString::fromLatin1(reportVariable), reportPath);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForFinished(120000), "the window did not open within two minutes");
    QCOMPARE(child.exitCode(), 0);
    QFile report(reportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
    QCOMPARE(lines.size(), 3);
    const QRect shownOn = readRect(lines[0]);
    const QRect inside = readRect(lines[1]);
    const QRect frame = readRect(lines[2]);
    // Scaled and back, a screen may come out one pixel larger (1366 / 1.5 is 910.67).
    const QStringList wanted = screen.section(u' ', 0, 0).split(u'x');
    if (std::abs(shownOn.width() - wanted.value(0).toInt()) > 1 ||
        std::abs(shownOn.height() - wanted.value(1).toInt()) > 1)
        QSKIP(qPrintable(QStringLiteral("the screen here is %1 x %2, not %3")
                             .arg(shownOn.width())
                             .arg(shownOn.height())
                             .arg(wanted.join(QStringLiteral(" x ")))));
    const QString where =
        QStringLiteral("inside %1, frame %2").arg(written(inside), written(frame));
    if (!exactly.isEmpty()) {
        QVERIFY2(std::abs(inside.width() - exactly.width()) <= 1 &&
                     std::abs(inside.height() - exactly.height()) <= 1,
                 qPrintable(where));
        return;
    }
    // One pixel of rounding either way.
    QVERIFY2(shownOn.adjusted(-1, -1, 1, 1).contains(frame), qPrintable(where));
    QVERIFY2(inside.width() >= atLeast.width() && inside.height() >= atLeast.height(),
             qPrintable(where));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(screenVariable))
        return openAndReport(argc, argv);
    QApplication application(argc, argv);
    TestOpening test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_opening.moc"
