// The window made smaller or larger than it opens: the panels follow the width and keep their
// height, the result area takes the height that is left but never less than three lines, and
// where the panels do not fit they scroll, never squeezed: every input and button can be brought
// into view.
#include "windowfixture.h"

#include "advice/topics.h"
#include "panels/cropbox.h"
#include "ui/widgetparts.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace ostrevan;

namespace {

QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Every caption and input of the three panels, in the order they were made.
QList<QWidget*> panelParts(const WindowFixture& f) {
    QList<QWidget*> parts;
    for (QGroupBox* panel : {f.ui->field_frame, f.ui->planting_frame, f.ui->function_frame})
        for (QWidget* part : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLabel*>(part) || qobject_cast<QLineEdit*>(part) ||
                qobject_cast<QComboBox*>(part) || qobject_cast<QPushButton*>(part))
                parts << part;
    return parts;
}

// The width a caption needs for its text, its inner padding included.
int neededWidth(const QWidget* caption) {
    if (const auto* label = qobject_cast<const QLabel*>(caption)) {
        const QMargins margins = label->contentsMargins();
        return label->fontMetrics().horizontalAdvance(label->text()) + margins.left() +
               margins.right();
    }
    const auto* entry = qobject_cast<const QLineEdit*>(caption);
    return entry->fontMetrics().horizontalAdvance(entry->text());
}

// The panel's parts in rows, each row left to right: parts whose heights overlap share a row.
QList<QList<QWidget*>> rowsOf(const QList<QWidget*>& parts, const QGroupBox* panel) {
    QList<QWidget*> inPanel;
    for (QWidget* part : parts)
        if (part->parentWidget() == panel)
            inPanel << part;
    std::sort(inPanel.begin(), inPanel.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<QList<QWidget*>> rows;
    for (QWidget* part : inPanel) {
        if (rows.isEmpty() || part->y() > rows.last().first()->geometry().bottom())
            rows.append(QList<QWidget*>());
        rows.last() << part;
    }
    for (QList<QWidget*>& row : rows)
        std::sort(row.begin(), row.end(),
                  [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    return rows;
}

// The holder the panels scroll in.
QScrollArea* holderOf(const WindowFixture& f) {
    QWidget* widget = f.ui->field_frame;
    while (widget && !qobject_cast<QScrollArea*>(widget))
        widget = widget->parentWidget();
    return qobject_cast<QScrollArea*>(widget);
}

// Why the widget is not wholly in sight: cut off by an ancestor (the window included) or covered
// by the result area; empty when it is in sight.
QString whyNotInSight(const WindowFixture& f, const QWidget* widget) {
    if (!widget->isVisible())
        return nameOf(widget) + QStringLiteral(" is hidden");
    for (const QWidget* ancestor = widget->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        const QRect inAncestor(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        if (!ancestor->rect().contains(inAncestor))
            return QStringLiteral("%1 is cut off by %2").arg(nameOf(widget), nameOf(ancestor));
    }
    QPlainTextEdit* area = f.ui->textResult;
    if (widget != area && !area->isAncestorOf(widget) &&
        inWindow(widget).intersects(inWindow(area)))
        return nameOf(widget) + QStringLiteral(" lies under the result area");
    return QString();
}

// Moves the holder's scroll bars as a user drags them, just far enough to show the widget whole.
void scrollIntoSight(QScrollArea* holder, const QWidget* widget) {
    const QRect wanted(widget->mapTo(holder->widget(), QPoint(0, 0)), widget->size());
    const QRect shown(-holder->widget()->pos(), holder->viewport()->size());
    QScrollBar* across = holder->horizontalScrollBar();
    QScrollBar* down = holder->verticalScrollBar();
    if (wanted.right() > shown.right())
        across->setValue(across->value() + wanted.right() - shown.right());
    if (wanted.left() < -holder->widget()->x())
        across->setValue(wanted.left());
    if (wanted.bottom() > shown.bottom())
        down->setValue(down->value() + wanted.bottom() - shown.bottom());
    if (wanted.top() < -holder->widget()->y())
        down->setValue(wanted.top());
}

// Every input and button: the entries, the caption entry, the drop-down, the fourteen buttons.
QList<QWidget*> inputsAndButtons(const WindowFixture& f) {
    QList<QWidget*> targets;
    for (QWidget* part : panelParts(f))
        if (!qobject_cast<QLabel*>(part))
            targets << part;
    return targets;
}

// The lines of the result area that stand whole in its view, and, when asked, all its lines.
int wholeLinesInView(QPlainTextEdit* area, int* all = nullptr) {
    int whole = 0;
    if (all)
        *all = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        // The area lays out only what it shows; this lays out the rest as scrolling would.
        area->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        if (all)
            *all += layout->lineCount();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + layout->lineAt(i).textStart());
            if (area->viewport()->rect().contains(area->cursorRect(cursor)))
                ++whole;
        }
    }
    return whole;
}

} // namespace

class TestSizes : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void panelsKeepTheirSize_data();
    void panelsKeepTheirSize();
    void resultAreaSpansTheWindow_data();
    void resultAreaSpansTheWindow();
    void partsStackWithoutGaps();
    void everyInputAndButtonComesIntoSight_data();
    void everyInputAndButtonComesIntoSight();
    void resultAreaShowsThreeLines_data();
    void resultAreaShowsThreeLines();
    void everyAdviceShowsThreeLinesWhereverScrolled();
    void entryGivenFocusBackComesIntoSight();
    void focusComesIntoSightAfterResize_data();
    void focusComesIntoSightAfterResize();
};

void TestSizes::panelsKeepTheirSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1200 x 600, as it opens") << QSize(1200, 600);
    QTest::newRow("1100 x 600, the entries' padding giving way") << QSize(1100, 600);
    QTest::newRow("1064 x 600, the entries as wide as their columns") << QSize(1064, 600);
    QTest::newRow("1000 x 600, narrower than the panels") << QSize(1000, 600);
    QTest::newRow("800 x 500, narrower and lower than the panels") << QSize(800, 500);
    QTest::newRow("1200 x 400, lower than the panels") << QSize(1200, 400);
    QTest::newRow("1920 x 1080, a full screen") << QSize(1920, 1080);
    QTest::newRow("1600 x 600, wider than it opens") << QSize(1600, 600);
    QTest::newRow("1200 x 900, higher than it opens") << QSize(1200, 900);
}

void TestSizes::panelsKeepTheirSize() {
    QFETCH(QSize, size);
    WindowFixture f;
    const QList<QGroupBox*> panels{f.ui->field_frame, f.ui->planting_frame, f.ui->function_frame};
    QList<QRect> opened;
    for (QGroupBox* panel : panels)
        opened << inWindow(panel);
    // A part of the panels with the focus comes into view after a resize; here the panels alone.
    f.ui->textResult->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.ui->textResult->hasFocus());

    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QApplication::processEvents();
    // The panels keep their place and height, and span the holder's view where it is wider than
    // they need.
    QScrollArea* holder = holderOf(f);
    QVERIFY(holder);
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const QRect now = inWindow(panels[i]);
        QCOMPARE(now.topLeft(), opened[i].topLeft());
        QCOMPARE(now.height(), opened[i].height());
        QVERIFY2(now.width() >= qMin(holder->viewport()->width(), opened[i].width()),
                 qPrintable(nameOf(panels[i])));
        const auto* grid = static_cast<QGridLayout*>(panels[i]->layout());
        for (int column = 0; column < grid->columnCount(); ++column)
            QVERIFY2(grid->cellRect(0, column).width() >= 150,
                     qPrintable(QStringLiteral("%1 column %2").arg(nameOf(panels[i])).arg(column)));
    }

    const QList<QWidget*> parts = panelParts(f);
    QCOMPARE(parts.size(), 14 + 10 + 14);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            QVERIFY2(
                !inWindow(parts[i]).intersects(inWindow(parts[j])),
                qPrintable(nameOf(parts[i]) + QStringLiteral(" overlaps ") + nameOf(parts[j])));
    }
    // Neighbours in a row keep a few pixels between them, however narrow the window.
    for (const QGroupBox* panel : panels)
        for (const QList<QWidget*>& row : rowsOf(parts, panel))
            for (qsizetype i = 1; i < row.size(); ++i)
                QVERIFY2(
                    row[i]->x() - (row[i - 1]->geometry().right() + 1) >= 2 * minimumSidePadding,
                    qPrintable(nameOf(row[i - 1]) + QStringLiteral(" touches ") + nameOf(row[i])));
    for (QWidget* caption : parts) {
        if (qobject_cast<QLabel*>(caption) || caption == f.ui->label轮作品种)
            QVERIFY2(caption->width() >= neededWidth(caption), qPrintable(nameOf(caption)));
    }

    // The result area starts under the panels' holder and reaches down to the window's bottom
    // edge. From 1200 x 600 up nothing scrolls, and the area starts right under the buttons.
    const QRect result = inWindow(f.ui->textResult);
    QCOMPARE(result.top(), inWindow(holder).bottom() + 1);
    QCOMPARE(result.bottom(), f.window->height() - 1);
    if (size.width() >= 1200 && size.height() >= 600) {
        QVERIFY(!holder->horizontalScrollBar()->isVisible());
        QVERIFY(!holder->verticalScrollBar()->isVisible());
        QCOMPARE(result.top(), inWindow(f.ui->function_frame).bottom() + 1);
    }
}

void TestSizes::resultAreaSpansTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1000 x 600, half of a wide screen") << QSize(1000, 600);
    QTest::newRow("800 x 500") << QSize(800, 500);
    QTest::newRow("1200 x 600, as it opens") << QSize(1200, 600);
}

// However narrow the window, the advice wraps at its right edge: the last character of every line
// stands inside the window, and so does the scroll bar.
void TestSizes::resultAreaSpansTheWindow() {
    QFETCH(QSize, size);
    WindowFixture f;
    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QVERIFY(f.trigger(QStringLiteral("施肥技术")));
    QApplication::processEvents();

    QPlainTextEdit* area = f.ui->textResult;
    QCOMPARE(inWindow(area).left(), 0);
    QCOMPARE(inWindow(area).right(), size.width() - 1);
    QScrollBar* bar = area->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(inWindow(bar).right() <= size.width() - 1);
    QVERIFY(inWindow(bar).top() < size.height());

    const int viewportRight = inWindow(area->viewport()).right();
    QVERIFY(viewportRight <= size.width() - 1);
    int lines = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        // The area lays out only what it shows; this lays out the rest as scrolling would.
        area->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textLength() == 0)
                continue;
            const int last = line.textStart() + line.textLength() - 1;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + last);
            const int lastLeft =
                area->viewport()->mapTo(f.window.get(), area->cursorRect(cursor).topLeft()).x();
            const qreal advance = line.cursorToX(last + 1) - line.cursorToX(last);
            QVERIFY2(lastLeft + advance <= viewportRight + 1,
                     qPrintable(QStringLiteral("line %1 ends at %2, the text at %3")
                                    .arg(lines)
                                    .arg(lastLeft + advance)
                                    .arg(viewportRight)));
            ++lines;
        }
    }
    QVERIFY(lines > 5);
}

// The sponsor line and the panels lie one under the other from the top of their column, with no
// strip of background between them, and the frame under the menu bar takes no room.
void TestSizes::partsStackWithoutGaps() {
    WindowFixture f;
    QCOMPARE(f.ui->height(), 0);
    QWidget* sponsor = f.find(QStringLiteral("fund_label"));
    QVERIFY(sponsor);
    QLayout* column = sponsor->parentWidget()->layout();
    QVERIFY(column);
    int nextTop = 0;
    int parts = 0;
    for (int i = 0; i < column->count(); ++i) {
        QWidget* part = column->itemAt(i)->widget();
        if (!part || part->isHidden())
            continue;
        QVERIFY2(part->geometry().top() == nextTop, qPrintable(QStringLiteral("%1 at %2, not %3")
                                                                   .arg(part->objectName())
                                                                   .arg(part->geometry().top())
                                                                   .arg(nextTop)));
        nextTop = part->geometry().bottom() + 1;
        ++parts;
    }
    QVERIFY(parts >= 4);
}

void TestSizes::everyInputAndButtonComesIntoSight_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("byKeyboard"); // Tab from input to input, or the holder's scroll bars
    const QList<std::pair<const char*, QSize>> sizes{
        {"1200 x 600, as it opens", QSize(1200, 600)},
        {"1000 x 600, half of a wide screen", QSize(1000, 600)},
        {"768 x 560, half of a 1920 screen at 125 %", QSize(768, 560)},
        {"683 x 728, half of a 1366 x 768 screen", QSize(683, 728)},
        {"640 x 480, half of a 1920 screen at 150 %", QSize(640, 480)},
    };
    for (const auto& [name, size] : sizes) {
        QTest::addRow("%s, by Tab", name) << size << true;
        QTest::addRow("%s, by the scroll bars", name) << size << false;
    }
}

// Each entry, the drop-down and each button can be brought wholly into sight inside the window,
// cut off by nothing: by the keyboard, whose focus brings it there, and by the mouse, which drags
// the holder's scroll bars, themselves wholly in sight.
void TestSizes::everyInputAndButtonComesIntoSight() {
    QFETCH(QSize, size);
    QFETCH(bool, byKeyboard);
    WindowFixture f;
    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QApplication::processEvents();
    // Without a holder (the panels cut off at the window's edge) only the keyboard moves them.
    QScrollArea* holder = holderOf(f);
    if (holder) {
        for (QScrollBar* bar : {holder->horizontalScrollBar(), holder->verticalScrollBar()})
            if (bar->maximum() > 0)
                QVERIFY2(whyNotInSight(f, bar).isEmpty(), qPrintable(whyNotInSight(f, bar)));
    }

    const QList<QWidget*> targets = inputsAndButtons(f);
    QCOMPARE(targets.size(), 13 + 14);
    if (!byKeyboard) {
        for (QWidget* target : targets) {
            if (holder)
                scrollIntoSight(holder, target);
            QApplication::processEvents();
            QVERIFY2(whyNotInSight(f, target).isEmpty(), qPrintable(whyNotInSight(f, target)));
        }
        return;
    }
    // Tab by Tab from the first entry, each input and button once.
    f.ui->field_area->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.ui->field_area->hasFocus());
    QSet<QWidget*> reached;
    for (qsizetype step = 0; step < targets.size(); ++step) {
        if (step > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        const auto target = std::find_if(targets.begin(), targets.end(), [&](QWidget* part) {
            return part == focused || part->isAncestorOf(focused);
        });
        QVERIFY2(target != targets.end(), qPrintable(QStringLiteral("step %1").arg(step)));
        QVERIFY2(whyNotInSight(f, *target).isEmpty(), qPrintable(whyNotInSight(f, *target)));
        reached << *target;
    }
    QCOMPARE(reached.size(), targets.size());
}

void TestSizes::resultAreaShowsThreeLines_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1200 x 600, as it opens") << QSize(1200, 600);
    QTest::newRow("1000 x 600") << QSize(1000, 600);
    QTest::newRow("768 x 560") << QSize(768, 560);
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("1200 x 400, lower than the panels") << QSize(1200, 400);
}

// However low the window, three whole lines of advice stand in the result area, at its start and
// wherever it is scrolled to, and the area spans the window's width.
void TestSizes::resultAreaShowsThreeLines() {
    QFETCH(QSize, size);
    WindowFixture f;
    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QVERIFY(f.trigger(QStringLiteral("病虫防治")));
    QApplication::processEvents();
    QPlainTextEdit* area = f.ui->textResult;
    QVERIFY2(whyNotInSight(f, area->viewport()).isEmpty(),
             qPrintable(whyNotInSight(f, area->viewport())));
    QCOMPARE(inWindow(area).left(), 0);
    QCOMPARE(inWindow(area).right(), size.width() - 1);
    QScrollBar* bar = area->verticalScrollBar();
    for (const int value : {0, bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(value);
        QApplication::processEvents();
        QVERIFY2(
            wholeLinesInView(area) >= 3,
            qPrintable(
                QStringLiteral("scrolled to %1: %2 lines").arg(value).arg(wholeLinesInView(area))));
    }
}

// In the smallest window every text shown in the advice's font keeps three whole lines (or all
// it has) at every step of its scroll bar, including the lines whose symbols come from fallback
// faces.
void TestSizes::everyAdviceShowsThreeLinesWhereverScrolled() {
    WindowFixture f;
    f.window->resize(640, 480);
    QTRY_COMPARE(f.window->size(), QSize(640, 480));
    QPlainTextEdit* area = f.ui->textResult;
    QScrollBar* bar = area->verticalScrollBar();
    // The two numbers the computed topics read, with phosphate in the fertiliser's advice.
    f.ui->field_area->setText(QStringLiteral("10"));
    f.ui->Ca->setText(QStringLiteral("2.5"));
    const auto inputOf = [&](const TopicRow& row) {
        if (row.reads == Input::Area)
            return f.ui->field_area->text();
        if (row.reads == Input::Calcium)
            return f.ui->Ca->text();
        return row.reads ? f.ui->轮作作物->currentText() : QString();
    };
    for (const TopicRow& row : topicTable()) {
        const TopicAnswer answer = row.rule(inputOf(row));
        if (answer.action != TopicAnswer::Action::Show || answer.style == TextStyle::LargeBold)
            continue;
        QVERIFY(f.trigger(row.caption));
        QApplication::processEvents();
        QVERIFY2(f.result().startsWith(answer.text.left(20)), qPrintable(row.caption));
        for (int value = 0; value <= bar->maximum(); ++value) {
            bar->setValue(value);
            QApplication::processEvents();
            int all = 0;
            const int whole = wholeLinesInView(area, &all);
            QVERIFY2(whole >= std::min(3, all),
                     qPrintable(QStringLiteral("%1 scrolled to %2: %3 lines")
                                    .arg(row.caption)
                                    .arg(value)
                                    .arg(whole)));
        }
    }
}

// A failed check gives the focus back to the entry left, which the user may have scrolled away
// from: it comes into sight with the focus, and a click on an entry in sight scrolls nothing.
void TestSizes::entryGivenFocusBackComesIntoSight() {
    WindowFixture f;
    f.window->resize(640, 480);
    QTRY_COMPARE(f.window->size(), QSize(640, 480));
    QApplication::processEvents();
    QVERIFY(WindowFixture::typeInto(f.ui->field_area, QStringLiteral("abc")));
    QScrollArea* holder = holderOf(f);
    scrollIntoSight(holder, f.ui->生育天数);
    QVERIFY(!whyNotInSight(f, f.ui->field_area).isEmpty());
    const QPoint scrolled = holder->widget()->pos();
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.ui->field_area->hasFocus());
    QVERIFY2(whyNotInSight(f, f.ui->field_area).isEmpty(),
             qPrintable(whyNotInSight(f, f.ui->field_area)));
    QCOMPARE(f.ui->field_area->text(), QString());

    scrollIntoSight(holder, f.ui->生育天数);
    QCOMPARE(holder->widget()->pos(), scrolled);
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.ui->生育天数->hasFocus());
    QCOMPARE(holder->widget()->pos(), scrolled);
}

void TestSizes::focusComesIntoSightAfterResize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("focus"); // empty: the growth days, where the start puts it
    QTest::newRow("snapped to 683 px right after the start") << QSize(683, 728) << QString();
    QTest::newRow("640 x 480 right after the start") << QSize(640, 480) << QString();
    QTest::newRow("640 x 480 with the focus in pH") << QSize(640, 480) << "pH";
    QTest::newRow("640 x 480 with the focus on the last button") << QSize(640, 480) << "茎叶利用";
}

// A resize that leaves the part with the focus outside the panels' view brings it back into
// sight, as a focus change does: what the user types goes where they can see it.
void TestSizes::focusComesIntoSightAfterResize() {
    QFETCH(QSize, size);
    QFETCH(QString, focus);
    WindowFixture f;
    QWidget* focused = focus.isEmpty() ? f.ui->生育天数 : f.find(focus);
    QVERIFY2(focused, qPrintable(focus));
    focused->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QTRY_VERIFY2(whyNotInSight(f, focused).isEmpty(), qPrintable(whyNotInSight(f, focused)));
    QVERIFY(focused->hasFocus());
}

QTEST_MAIN(TestSizes)
#include "tst_sizes.moc"
