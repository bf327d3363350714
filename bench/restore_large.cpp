// The start-up restore of large and hostile backup files: the time loadBackup takes and the
// memory it needs, each row in fresh processes so that the peak resident memory is the row's own.
//
//   bench_restore_large [--runs N]         (writes the files to a scratch directory, runs the rows)
//   bench_restore_large --read DIR         (one restore of DIR's backup file, for the driver)
//   bench_restore_large --write DIR        (each row's file in a folder of DIR of its own, for
//                                           bench/run to start the program in; prints
//                                           FOLDER NAME FILE_MIB a line)
//
// Output, one record a line, fields separated by tabs:
//   restore NAME FILE_MIB MEDIAN_MS WORST_MS PEAK_RSS_MIB GROWTH_MIB RUNS
// where GROWTH is the peak resident memory less what the process held just before the read: the
// restore's own share, to be set against the file's size.
#include "stats.h"

#include "backup/backup.h"
#include "backup/backupfile.h"
#include "record/backuprecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ostrevan;
using ostrevan::bench::summarise;

namespace {

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "bench_restore_large: %s\n", qPrintable(message));
    std::exit(2);
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576 : 0;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// One restore, as the start-up does it; prints milliseconds, peak and growth.
int readOnce(const QString& dir) {
    const double before = residentMiB();
    QElapsedTimer timer;
    timer.start();
    const std::optional<QStringList> values = loadBackup(QDir(dir));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f\t%.1f\t%.1f\t%d\n", ms, peakMiB(), peakMiB() - before,
                values ? int(values->size()) : -1);
    return 0;
}

// Writes the file in pieces, so that the driver itself stays small.
void writeFile(const QString& path, const std::function<void(QFile&)>& write) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write ") + path);
    write(file);
}

void repeat(QFile& file, const QByteArray& piece, qint64 times) {
    constexpr qint64 batch = 1 << 16;
    const QByteArray many = piece.repeated(batch);
    for (qint64 done = 0; done < times; done += batch)
        file.write(times - done >= batch ? many : piece.repeated(times - done));
}

struct Row {
    QString name;
    std::function<void(QFile&)> write;
    int expectedValues; // -1 for a file that cannot be read
};

// A value of that many characters (ASCII) in the place of the peanut variety.
std::function<void(QFile&)> longValue(qint64 characters) {
    return [characters](QFile& file) {
        BackupValues values;
        values.fill(QStringLiteral("1"));
        values[8] = QStringLiteral("@");
        const QList<QByteArray> around = encodeBackup(values).split('@');
        file.write(around[0]);
        repeat(file, "x", characters);
        file.write(around[1]);
    };
}

std::vector<Row> rows() {
    constexpr qint64 sixtyMB = 60'000'000;
    return {
        {QStringLiteral("1 MB value"), longValue(1'000'000), backupValueCount},
        {QStringLiteral("5 MB value"), longValue(5'000'000), backupValueCount},
        // What a save wrote when the entries held any length: eleven million CJK characters,
        // six bytes each in the file.
        {QStringLiteral("11-million-character record"),
         [](QFile& file) {
             BackupValues values;
             values.fill(QStringLiteral("1"));
             values[8] = QString(11'000'000, u'花');
             file.write(encodeBackup(values));
         },
         backupValueCount},
        {QStringLiteral("100,000 members"),
         [](QFile& file) {
             file.write("{");
             for (int i = 0; i < 100'000; ++i)
                 file.write(QByteArray(i ? ", " : "") + "\"key" + QByteArray::number(i) +
                            "\": \"value " + QByteArray::number(i) + '"');
             file.write("}");
         },
         backupValueCount},
        {QStringLiteral("60 MB of ["), [](QFile& file) { repeat(file, "[", sixtyMB); }, -1},
        {QStringLiteral("60 MB of [ after a key, never closed"),
         [](QFile& file) {
             file.write("{\"a\": ");
             repeat(file, "[", sixtyMB);
         },
         -1},
        {QStringLiteral("60 MB string"),
         [](QFile& file) {
             file.write("{\"a\": \"");
             repeat(file, "x", sixtyMB);
             file.write("\"}");
         },
         1},
        // Keys and numbers are held to a bound as values are: a key by its length and a hash.
        {QStringLiteral("60 MB key"),
         [](QFile& file) {
             file.write("{\"");
             repeat(file, "k", sixtyMB);
             file.write("\": \"1\"}");
         },
         1},
        {QStringLiteral("60 MB number"),
         [](QFile& file) {
             file.write("{\"a\": 1.");
             repeat(file, "0", sixtyMB);
             file.write("}");
         },
         1},
        {QStringLiteral("10 M-deep object, 60 MB"),
         [](QFile& file) {
             repeat(file, "{\"a\":", sixtyMB / 6);
             file.write("1");
             repeat(file, "}", sixtyMB / 6);
         },
         1},
    };
}

// The files side by side, for starts of the whole program.
int writeAll(const QString& into) {
    const QDir base(into);
    int index = 0;
    for (const Row& row : rows()) {
        const QString folder = base.filePath(QString::number(++index));
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot make ") + folder);
        const QString path = QDir(folder).filePath(backupFileName());
        writeFile(path, row.write);
        std::printf("%s\t%s\t%.1f\n", qPrintable(folder), qPrintable(row.name),
                    double(QFile(path).size()) / 1048576);
    }
    return 0;
}

int drive(int runs) {
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no scratch directory"));
    const QDir dir(scratch.path());
    for (const Row& row : rows()) {
        const QString path = dir.filePath(backupFileName());
        writeFile(path, row.write);
        const double fileMiB = double(QFile(path).size()) / 1048576;
        std::vector<double> ms, peak, growth;
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--read"), dir.path()});
            if (!child.waitForFinished(120'000) || child.exitCode() != 0)
                fail(row.name + QStringLiteral(": the restore did not finish"));
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\t');
            if (fields.size() != 4 || fields[3].toInt() != row.expectedValues)
                fail(row.name + QStringLiteral(": the restore read other than expected"));
            ms.push_back(fields[0].toDouble());
            peak.push_back(fields[1].toDouble());
            growth.push_back(fields[2].toDouble());
        }
        const auto time = summarise(ms);
        std::printf("restore\t%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\n", qPrintable(row.name),
                    fileMiB, time.median, time.worst, summarise(peak).worst,
                    summarise(growth).worst, runs);
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--read")); at > 0)
        return readOnce(arguments.value(at + 1));
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--write")); at > 0)
        return writeAll(arguments.value(at + 1));
    int runs = 5;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0)
        runs = arguments.value(at + 1).toInt();
    return drive(runs);
}
