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
        // A window that never becomes active is not the window a user meets: the test fails.
        if (!QTest::qWaitForWindowActive(window.get()))
            QTest::qFail("the main window did not become active", __FILE__, __LINE__);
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

    // A widget of the window by its object name, as the window's code names it, or a null
    // pointer, which the caller checks (QVERIFY(f.find(...))): the message names what was looked
    // for.
    template <class Widget = QWidget> Widget* find(const QString& objectName) const {
        auto* widget = window->findChild<Widget*>(objectName);
        if (!widget)
            qWarning("no %s named \"%s\" in the window", Widget::staticMetaObject.className(),
                     qPrintable(objectName));
        return widget;
    }

    // The helpers below act as a user does and return whether they could; the caller checks, as
    // in QVERIFY(WindowFixture::typeInto(entry, text)), so that a missing widget fails that test
    // function and the ones after it still run.

    // Moves the focus into a widget with a mouse click.
    [[nodiscard]] static bool clickInto(QWidget* widget) {
        if (!widget) {
            qWarning("no widget to click into");
            return false;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        return true;
    }

    // Replaces the entry's text: click in, select all, type.
    [[nodiscard]] static bool typeInto(QLineEdit* entry, const QString& text) {
        if (!entry) {
            qWarning("no entry to type into");
            return false;
        }
        if (!clickInto(entry) || !QTest::qWaitFor([entry] { return entry->hasFocus(); })) {
            qWarning("the entry \"%s\" did not take the focus", qPrintable(entry->objectName()));
            return false;
        }
        entry->selectAll();
        if (text.isEmpty())
            QTest::keyClick(entry, Qt::Key_Delete);
        else
            QTest::keyClicks(entry, text);
        return true;
    }

    // Clicks a topic's button, or its entry on the menu bar.
    [[nodiscard]] bool trigger(const QString& caption) const {
        if (auto* button = window->findChild<QPushButton*>(caption)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        auto* action = window->findChild<QAction*>(caption);
        if (!action) {
            qWarning("no button or menu entry \"%s\"", qPrintable(caption));
            return false;
        }
        QMenuBar* bar = window->menuBar();
        if (!bar->actions().contains(action)) {
            qWarning("\"%s\" is not on the menu bar", qPrintable(caption));
            return false;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
        return true;
    }
};
