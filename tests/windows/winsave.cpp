// A helper program for the save checks under Wine (save_test.sh): one save of the backup file, or
// the unreadable one moved aside, optionally while another process holds the file open without
// sharing its deletion, as a virus scanner or a cloud-sync client does.
//
//   win_save save PATH TEXT [HOLD-MS]   writes TEXT to PATH
//   win_save keep-aside DIR [HOLD-MS]   moves DIR's backup file aside
//   win_save hold PATH MS               (the holding process) opens PATH, says "held", waits MS
//
// Exit status: 0 done, 1 refused, 2 the check could not be set up.
#include "backup/atomicwrite.h"
#include "backup/backupfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <windows.h>

namespace {

int hold(const QString& path, DWORD milliseconds) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    std::puts("held");
    std::fflush(stdout);
    Sleep(milliseconds);
    CloseHandle(file);
    return 0;
}

// Starts the holding process and waits until it holds the file.
bool startHolder(QProcess& holder, const QString& path, const QString& milliseconds) {
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("hold"), path, milliseconds});
    while (!holder.canReadLine()) {
        if (!holder.waitForReadyRead(30 * 1000))
            return false;
    }
    return holder.readLine().trimmed() == "held";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"hold")
        return hold(args[1], args[2].toULong());

    const bool save = args.size() >= 3 && args.size() <= 4 && args[0] == u"save";
    const bool keepAside = args.size() >= 2 && args.size() <= 3 && args[0] == u"keep-aside";
    if (!save && !keepAside) {
        std::fputs("usage: win_save save PATH TEXT [HOLD-MS] | keep-aside DIR [HOLD-MS]\n", stderr);
        return 2;
    }
    const QString path = save ? args[1] : QDir(args[1]).filePath(ostrevan::backupFileName());
    const QString holdFor = args.size() == (save ? 4 : 3) ? args.last() : QString();
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!holdFor.isEmpty() && !startHolder(holder, path, holdFor)) {
        std::fputs("the holding process did not hold the file\n", stderr);
        return 2;
    }
    const bool done =
        save ? ostrevan::writeFileAtomically(path, args[2].toUtf8())
             : ostrevan::keepUnreadableBackup(QDir(args[1])) == ostrevan::KeepResult::Kept;
    holder.waitForFinished(-1);
    std::puts(done ? "done" : "refused");
    return done ? 0 : 1;
}
