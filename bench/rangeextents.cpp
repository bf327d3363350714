// Times what a screen reader's question for the extents of a range of an entry's text costs: the
// rectangle of each character of the range, asked one by one through the entry's text interface,
// as the AT-SPI bridge answers GetRangeExtents. The entry is the program's own, in a window of its
// own, with the caret at the end of the text, where typing leaves it.
//
//   bench_rangeextents [--limit SECONDS] [LENGTH...]   (default lengths: 1000 4000 32767)
//
// Output, one record a line, fields separated by tabs:
//   range LENGTH FIRST_QUERY_MS SECOND_QUERY_MS
// A length whose first query has not ended within the limit (default 120 s) is not reported: the
// run ends there with a line "range LENGTH over SECONDS".
#include "ui/fonts.h"
#include "ui/widgetparts.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <thread>

namespace {

// The text of an entry of that many UTF-16 units: words, numbers, Chinese and a character beyond
// the basic plane.
QString textOfLength(int length) {
    const QString piece = QStringLiteral(" Dunmar 12.  花育 23号! 🥜 ok ");
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.back() = u'x';
    return text;
}

// The union of the rectangles of the characters [0, count), as the bridge builds it.
QRect rangeExtents(QAccessibleTextInterface* text, int count) {
    QRect rect = text->characterRect(0);
    for (int offset = 1; offset <= count; ++offset)
        rect |= text->characterRect(offset);
    return rect;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    double limit = 120;
    QList<int> lengths;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--limit" && i + 1 < argc)
            limit = QByteArray(argv[++i]).toDouble();
        else
            lengths.append(QByteArray(argv[i]).toInt());
    }
    if (lengths.isEmpty())
        lengths = {1000, 4000, 32767};
    QLineEdit* entry =
        ostrevan::makeEntry(ostrevan::songti(18, true), 11, ostrevan::EntryWidth::AtLeast);
    entry->setMaxLength(32767);
    entry->show();
    QApplication::processEvents();
    for (int length : lengths) {
        entry->setText(textOfLength(length));
        entry->end(false);
        entry->repaint();
        QApplication::processEvents();
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(entry)->textInterface();
        const int count = text->characterCount();
        // A question that does not end in time ends the run with what it has.
        std::atomic<bool> answered = false;
        std::thread watch([&] {
            QElapsedTimer waited;
            waited.start();
            while (!answered && waited.elapsed() < limit * 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!answered) {
                std::printf("range\t%d\tover %g s\n", length, limit);
                std::fflush(stdout);
                std::_Exit(0);
            }
        });
        QElapsedTimer timer;
        timer.start();
        const QRect first = rangeExtents(text, count);
        const double firstMs = timer.nsecsElapsed() / 1e6;
        answered = true;
        watch.join();
        timer.restart();
        const QRect second = rangeExtents(text, count);
        const double secondMs = timer.nsecsElapsed() / 1e6;
        if (first != second)
            std::printf("range\t%d\tanswers differ\n", length);
        std::printf("range\t%d\t%.1f\t%.1f\n", length, firstMs, secondMs);
        std::fflush(stdout);
    }
    return 0;
}
