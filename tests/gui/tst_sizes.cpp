// The window made smaller or larger than it opens: the panels follow the width and keep their
// height, the result area takes the height that is left, and what does not fit is cut off at the
// window's right and bottom edge, never squeezed.
#include "windowfixture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

} // namespace

class TestSizes : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void panelsKeepTheirSize_data();
    void panelsKeepTheirSize();
};

void TestSizes::panelsKeepTheirSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1200 x 600, as it opens") << QSize(1200, 600);
    QTest::newRow("1000 x 600, narrower than the panels") << QSize(1000, 600);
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

QTEST_MAIN(TestSizes)
#include "tst_sizes.moc"
