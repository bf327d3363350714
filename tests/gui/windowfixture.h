#pragma once

// A main window whose backup file lives in a scratch directory, started on a chosen day, shown and
// active, as a user meets it.
#include "app/mainwindow.h"
#include "params/backupfile.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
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
    }

    QString result() const { return ui->textResult->toPlainText(); }

    QByteArray savedFile() const {
        QFile file(dir.filePath(ostrevan::backupFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool hasSavedFile() const { return QFile::exists(dir.filePath(ostrevan::backupFileName())); }

    // Moves the focus into a widget with a mouse click, as a user does.
    static void clickInto(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    }
};
