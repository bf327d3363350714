#pragma once

// A main window whose backup file lives in a scratch directory, started on a chosen day, shown and
// active, as a user meets it.
#include "app/mainwindow.h"
#include "backup/backupfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

struct WindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<QMainWindow> window;
    ostrevan::主界面* ui = nullptr;

    // backup: the content of the backup file to start with; a null array means no file.
    explicit WindowFixture(const QByteArray& backup = {}, QDate today = QDate(2026, 5, 20)) {
        if (!backup.isNull()) {
            QFile file(dir.filePath(ostrevan::backupFileName()));
            if (file.open(QIODevice::WriteOnly))
                file.write(backup);
        }
        window = std::make_unique<QMainWindow>();
        ui = ostrevan::setUpMainWindow(*window, today, QDir(dir.path()));
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        // Its first frame painted, the window finishes what waits for it, as it does long before
        // a user can act.
        window->repaint();
        QCoreApplication::processEvents();
    }

    QString result() const { return ui->textResult->toPlainText(); }

    // The format of the result area's character at the position.
    QTextCharFormat resultFormatAt(int position) const {
        QTextCursor cursor(ui->textResult->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // No move of the focus is still to come: a check that fails on leaving an entry queues the
    // move back to the entry of the value it emptied.
    bool focusSettled() const { return !ui->checks.isMovingFocus(); }

    QByteArray savedFile() const {
        QFile file(dir.filePath(ostrevan::backupFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool hasSavedFile() const { return QFile::exists(dir.filePath(ostrevan::backupFileName())); }

    // A widget of the window by its object name, as the window's code names it. None fails the
    // test, naming what was looked for, and gives a null pointer.
    template <class Widget = QWidget> Widget* find(const QString& objectName) const {
        auto* widget = window->findChild<Widget*>(objectName);
        if (!widget)
            notFound(Widget::staticMetaObject.className(), objectName);
        return widget;
    }

    static void notFound(const char* kind, const QString& name) {
        QTest::qFail(
            qPrintable(
                QStringLiteral("no %1 named \"%2\" in the window").arg(QLatin1String(kind), name)),
            __FILE__, __LINE__);
    }

    // Moves the focus into a widget with a mouse click, as a user does.
    static void clickInto(QWidget* widget) {
        QVERIFY2(widget, "no widget to click into");
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    }

    // Replaces the entry's text as a user does: click in, select all, type.
    static void typeInto(QLineEdit* entry, const QString& text) {
        QVERIFY2(entry, "no entry to type into");
        clickInto(entry);
        QTRY_VERIFY(entry->hasFocus());
        entry->selectAll();
        if (text.isEmpty())
            QTest::keyClick(entry, Qt::Key_Delete);
        else
            QTest::keyClicks(entry, text);
    }

    // Clicks a topic's button, or its entry on the menu bar; a caption that is neither fails the
    // test.
    void trigger(const QString& caption) const {
        if (auto* button = window->findChild<QPushButton*>(caption)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        auto* action = window->findChild<QAction*>(caption);
        QVERIFY2(action, qPrintable(QStringLiteral("no button or menu entry \"%1\"").arg(caption)));
        QMenuBar* bar = window->menuBar();
        QVERIFY2(bar->actions().contains(action),
                 qPrintable(QStringLiteral("\"%1\" is not on the menu bar").arg(caption)));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    }
};
