// Times what a user triggers in the running window, from the input event to the answer laid out
// and painted (and, for the topics that save, the backup file replaced), and the save and restore
// of the backup file on their own. Runs in a scratch working directory.
//
//   bench_operations [--reps N]
//   bench_operations --write-backup DIR   (writes a backup file of a worked-with window to DIR)
//   bench_operations --count-click CAPTION N
//       clicks the topic N times, each after another topic's answer, for callgrind to count
//       (bench/guard, valgrind --tool=callgrind --instr-atstart=no): only from the click to the
//       answer painted and saved is counted. Needs valgrind's header at build time.
//
// Output, one record a line, fields separated by tabs:
//   operation NAME MEDIAN_MS WORST_MS HANDLER_MEDIAN_MS REPS
// where HANDLER is the part until the event returns, before the window is painted.
#include "stats.h"

#include "app/mainwindow.h"
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "panels/cropbox.h"
#include "params/dates.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define OSTREVAN_CALLGRIND 1
#endif

using namespace ostrevan;
using ostrevan::bench::summarise;

namespace {

constexpr int warmupReps = 5;

struct Timing {
    std::vector<double> totalMs;
    std::vector<double> handlerMs;
};

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "bench_operations: %s\n", qPrintable(message));
    std::exit(2);
}

void report(const QString& name, const Timing& timing) {
    const auto total = summarise(timing.totalMs);
    std::printf("operation\t%s\t%.3f\t%.3f\t%.3f\t%zu\n", qPrintable(name), total.median,
                total.worst, summarise(timing.handlerMs).median, timing.totalMs.size());
    std::fflush(stdout);
}

double millisecondsOf(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The file is replaced by a rename, so a save shows as another inode or modification time under
// the name (an inode number alone may be used again at once).
std::pair<ino_t, qint64> backupStamp() {
    struct stat status {};
    if (stat(qPrintable(backupFileName()), &status) != 0)
        return {0, 0};
    return {status.st_ino, qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// A shown, active main window, as the user meets it.
struct Window {
    std::unique_ptr<QMainWindow> frame = std::make_unique<QMainWindow>();
    主界面* ui = ostrevan::setUpMainWindow(*frame);

    Window() {
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get()))
            fail(QStringLiteral("the window did not become active"));
    }
};

// The pending work an event leaves behind (queued focus moves, update requests) is done and the
// result area's layout is brought up to date, so the answer is on screen when this returns.
void settle(主界面* ui) {
    QCoreApplication::processEvents();
    ui->textResult->document()->documentLayout()->documentSize();
}

struct Operation {
    QString name;
    std::function<void()> trigger;
    bool saves;
};

// Each round triggers every operation once, so that caches warm and cool for all alike.
void timeOperations(主界面* ui, const std::vector<Operation>& operations, int reps) {
    std::vector<Timing> timings(operations.size());
    for (int round = 0; round < warmupReps + reps; ++round) {
        for (std::size_t i = 0; i < operations.size(); ++i) {
            const Operation& operation = operations[i];
            const int revision = ui->textResult->document()->revision();
            const auto before = backupStamp();
            QElapsedTimer timer;
            timer.start();
            operation.trigger();
            const double handler = millisecondsOf(timer);
            settle(ui);
            const double total = millisecondsOf(timer);
            if (ui->textResult->document()->revision() == revision)
                fail(operation.name + QStringLiteral(" did not change the result area"));
            if ((backupStamp() != before) != operation.saves)
                fail(operation.name + QStringLiteral(" saved other than expected"));
            if (round >= warmupReps) {
                timings[i].totalMs.push_back(total);
                timings[i].handlerMs.push_back(handler);
            }
        }
    }
    for (std::size_t i = 0; i < operations.size(); ++i)
        report(operations[i].name, timings[i]);
}

std::vector<Operation> userOperations(QMainWindow& frame, 主界面* ui) {
    std::vector<Operation> operations;
    for (const TopicRow& topic : topicTable()) {
        if (topic.place == TopicPlace::Button) {
            auto* button = frame.findChild<QPushButton*>(topic.caption);
            if (!button)
                fail(QStringLiteral("no button ") + topic.caption);
            operations.push_back({topic.caption,
                                  [button] { QTest::mouseClick(button, Qt::LeftButton); },
                                  topic.saves});
            continue;
        }
        QMenuBar* bar = ui->mainmenubar;
        auto* action = bar->findChild<QAction*>(topic.caption);
        if (!action)
            fail(QStringLiteral("no menu entry ") + topic.caption);
        operations.push_back({QStringLiteral("menu ") + topic.caption,
                              [bar, action] {
                                  QTest::mouseClick(bar, Qt::LeftButton, {},
                                                    bar->actionGeometry(action).center());
                              },
                              topic.saves});
    }
    // A pick in the drop-down: the arrow keys pick the next and the previous crop.
    CropBox* crops = ui->轮作作物;
    operations.push_back({QStringLiteral("rotatingcrop 水稻→玉米"),
                          [crops] { QTest::keyClick(crops, Qt::Key_Down); }, false});
    operations.push_back({QStringLiteral("rotatingcrop 玉米→水稻"),
                          [crops] { QTest::keyClick(crops, Qt::Key_Up); }, false});
    return operations;
}

void clickInto(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

// A failed check switches its entry off for the rest of the run, so every repetition needs a
// window of its own: type abc into the area, then click into the next entry. The check empties
// the area and takes the focus back.
void timeFailedCheck(int reps) {
    Timing timing;
    for (int round = 0; round < warmupReps + reps; ++round) {
        Window window;
        主界面* ui = window.ui;
        clickInto(ui->field_area);
        ui->field_area->selectAll();
        QTest::keyClicks(ui->field_area, QStringLiteral("abc"));
        settle(ui);
        QElapsedTimer timer;
        timer.start();
        clickInto(ui->N);
        const double handler = millisecondsOf(timer);
        for (int i = 0; i < 100 && QApplication::focusWidget() != ui->field_area; ++i)
            QCoreApplication::processEvents();
        settle(ui);
        const double total = millisecondsOf(timer);
        if (!ui->field_areaV.get().isEmpty() || QApplication::focusWidget() != ui->field_area)
            fail(QStringLiteral("the area check did not fail as expected"));
        if (round >= warmupReps) {
            timing.totalMs.push_back(total);
            timing.handlerMs.push_back(handler);
        }
    }
    report(QStringLiteral("failed check (area abc, focus out)"), timing);
}

// The defaults as the window opens: the table's, with the sowing date of the date steps.
QStringList defaultValues() {
    QStringList values;
    for (const InputRow& row : inputTable())
        values << row.defaultText;
    values[int(Input::SowingDate)] = defaultSowingDate(QDate::currentDate());
    return values;
}

const QStringList defaults = defaultValues();
// What a user who has worked with the program has in the file: every value differs from the
// defaults, so that restoring it changes every entry and runs its check.
const QStringList sample{
    QStringLiteral("80"),   QStringLiteral("105"),        QStringLiteral("31"),
    QStringLiteral("118"),  QStringLiteral("3.5"),        QStringLiteral("24.8"),
    QStringLiteral("5.6"),  QStringLiteral("2025-04-12"), QStringLiteral("Carrow 7"),
    QStringLiteral("玉米"), QStringLiteral("Hale 3")};

void setInputs(主界面* ui, const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i)
        ui->valueOf(Input(i)).set(values[i]);
}

void timeSave(主界面* ui, int reps) {
    Timing timing;
    for (int round = 0; round < warmupReps + reps; ++round) {
        const auto before = backupStamp();
        QElapsedTimer timer;
        timer.start();
        ui->备份();
        const double total = millisecondsOf(timer);
        if (backupStamp() == before)
            fail(QStringLiteral("备份 wrote nothing"));
        if (round >= warmupReps) {
            timing.totalMs.push_back(total);
            timing.handlerMs.push_back(total);
        }
    }
    report(QStringLiteral("备份() (atomic write, commit)"), timing);
}

// What the disk alone asks for the same save: the file's bytes written to a new file, flushed and
// renamed over the old one with bare system calls. The flush depends on everything else the
// machine is writing at the time, so this row tells the program's share of 备份 from the disk's.
void timeBareFlush(int reps) {
    QFile saved(backupFileName());
    if (!saved.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no backup file to copy"));
    const QByteArray bytes = saved.readAll();
    const QByteArray target = QFile::encodeName(backupFileName());
    const QByteArray temporary = target + ".bare";
    Timing timing;
    for (int round = 0; round < warmupReps + reps; ++round) {
        QElapsedTimer timer;
        timer.start();
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) ==
                                            ssize_t(bytes.size());
        const bool flushed = written && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!flushed || std::rename(temporary.constData(), target.constData()) != 0)
            fail(QStringLiteral("the bare save failed"));
        const double total = millisecondsOf(timer);
        if (round >= warmupReps) {
            timing.totalMs.push_back(total);
            timing.handlerMs.push_back(total);
        }
    }
    report(QStringLiteral("disk alone: write, fdatasync, rename"), timing);
}

// Reading and decoding the file, and that plus putting the values into the entries (each change
// running its check), as the start-up does.
void timeRestore(主界面* ui, int reps) {
    setInputs(ui, sample);
    ui->备份();
    Timing readOnly, applied;
    for (int round = 0; round < warmupReps + reps; ++round) {
        setInputs(ui, defaults);
        QElapsedTimer timer;
        timer.start();
        const std::optional<QStringList> values = loadBackup(QDir::current());
        const double read = millisecondsOf(timer);
        if (!values || *values != sample)
            fail(QStringLiteral("the backup file did not read back"));
        setInputs(ui, *values);
        const double total = millisecondsOf(timer);
        if (round >= warmupReps) {
            readOnly.totalMs.push_back(read);
            readOnly.handlerMs.push_back(read);
            applied.totalMs.push_back(total);
            applied.handlerMs.push_back(read);
        }
    }
    report(QStringLiteral("loadBackup() (read, decode)"), readOnly);
    report(QStringLiteral("restore (loadBackup + apply values)"), applied);
}

// The whole build of the main window object, in a directory without and with a backup file:
// the difference is what the restore costs at start-up.
void timeConstruction(const QString& withFile, const QString& withoutFile, int reps) {
    Timing timings[2];
    const QString dirs[2] = {withoutFile, withFile};
    for (int round = 0; round < warmupReps + reps; ++round) {
        for (int i = 0; i < 2; ++i) {
            QDir::setCurrent(dirs[i]);
            QMainWindow frame;
            QElapsedTimer timer;
            timer.start();
            主界面* ui = ostrevan::setUpMainWindow(frame);
            const double total = millisecondsOf(timer);
            if ((ui->CaV.get() == sample[int(Input::Calcium)]) != (i == 1))
                fail(QStringLiteral("the restore did not run as expected"));
            if (round >= warmupReps) {
                timings[i].totalMs.push_back(total);
                timings[i].handlerMs.push_back(total);
            }
        }
    }
    report(QStringLiteral("build 主界面, no backup file"), timings[0]);
    report(QStringLiteral("build 主界面, with backup file"), timings[1]);
}

// One click of a topic, to its answer painted (and saved), with callgrind counting. (Its
// --toggle-collect, which would name this function instead, ends valgrind 3.19 here.)
void countedClick(主界面* ui, const Operation& operation) {
#ifdef OSTREVAN_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
    operation.trigger();
    settle(ui);
    CALLGRIND_STOP_INSTRUMENTATION;
#else
    Q_UNUSED(ui);
    Q_UNUSED(operation);
    fail(QStringLiteral("built without valgrind's header (apt-get install valgrind)"));
#endif
}

// The steady state a user meets after a few clicks (each topic's answer laid out and painted once,
// the file saved once), then the topic clicked after another topic's answer each time.
int countClicks(const QString& caption, int times) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no scratch directory"));
    QDir::setCurrent(scratch.path());
    Window window;
    const std::vector<Operation> operations = userOperations(*window.frame, window.ui);
    const auto counted = std::find_if(operations.begin(), operations.end(),
                                      [&](const Operation& o) { return o.name == caption; });
    if (counted == operations.end() || counted->name == operations.front().name)
        fail(QStringLiteral("no topic to count: ") + caption);
    for (int round = 0; round < warmupReps; ++round)
        for (const Operation& operation : operations) {
            operation.trigger();
            settle(window.ui);
        }
    for (int i = 0; i < times; ++i) {
        operations.front().trigger();
        settle(window.ui);
        const int revision = window.ui->textResult->document()->revision();
        countedClick(window.ui, *counted);
        if (window.ui->textResult->document()->revision() == revision)
            fail(caption + QStringLiteral(" did not change the result area"));
    }
    QDir::setCurrent(QDir::tempPath());
    return 0;
}

// The file a start-up with a backup file reads: saved by the program itself.
int writeSampleBackup(const QString& dir) {
    QDir::setCurrent(dir);
    QMainWindow frame;
    主界面* ui = ostrevan::setUpMainWindow(frame);
    setInputs(ui, sample);
    ui->备份();
    return QFile::exists(backupFileName()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int reps = 200;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--write-backup")); at > 0)
        return writeSampleBackup(arguments.value(at + 1));
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--count-click")); at > 0)
        return countClicks(arguments.value(at + 1), arguments.value(at + 2).toInt());
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--reps")); at > 0)
        reps = arguments.value(at + 1).toInt();
    std::printf("qt\t%s\n", qVersion());

    QTemporaryDir scratch;
    QTemporaryDir emptyDir;
    if (!scratch.isValid() || !emptyDir.isValid())
        fail(QStringLiteral("no scratch directory"));
    QDir::setCurrent(scratch.path());
    {
        Window window;
        timeOperations(window.ui, userOperations(*window.frame, window.ui), reps);
    }
    timeFailedCheck(reps);
    {
        Window window;
        timeSave(window.ui, reps);
        timeBareFlush(reps);
        timeRestore(window.ui, reps);
    }
    timeConstruction(scratch.path(), emptyDir.path(), reps / 4);
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
