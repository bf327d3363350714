// The window made smaller or larger than it opens: the panels follow the width and keep their
// height, the result area takes the height that is left, and what does not fit is cut off at the
// window's right and bottom edge, never squeezed.
#include "windowfixture.h"

#include "ui/widgetparts.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

} // namespace

class TestSizes : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void panelsKeepTheirSize_data();
    void panelsKeepTheirSize();
    void resultAreaSpansTheWindow_data();
    void resultAreaSpansTheWindow();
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
}

void TestSizes::panelsKeepTheirSize() {
    QFETCH(QSize, size);
    WindowFixture f;
    const QList<QGroupBox*> panels{f.ui->field_frame, f.ui->planting_frame, f.ui->function_frame};
    QList<QRect> opened;
    for (QGroupBox* panel : panels)
        opened << inWindow(panel);

    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QApplication::processEvents();

    for (qsizetype i = 0; i < panels.size(); ++i) {
        const QRect now = inWindow(panels[i]);
        QCOMPARE(now.topLeft(), opened[i].topLeft());
        QCOMPARE(now.height(), opened[i].height());
        QVERIFY2(now.width() >= qMin(size.width(), opened[i].width()),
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

    // The result area starts under the buttons and reaches down to the window's bottom edge, or
    // beyond it where the window is lower than the panels and the area together.
    const QRect result = inWindow(f.ui->textResult);
    QCOMPARE(result.top(), inWindow(f.ui->function_frame).bottom() + 1);
    QVERIFY(result.bottom() >= f.window->height() - 1);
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
    f.trigger(QStringLiteral("施肥技术"));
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

QTEST_MAIN(TestSizes)
#include "tst_sizes.moc"
