// The application object, event loop, termination and main-thread hand-over, over Qt.
#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "console/framework_app.h"

namespace fw {
namespace {

// Made once and never destroyed, like every object the process needs throughout: the process
// ends through _exit, and Qt's teardown must not race the student thread.
QApplication *application = nullptr;
ApplicationDelegate *delegate = nullptr;  // Main thread only.
std::atomic<bool> terminating{false};     // Written by whichever thread terminates first.
int diagnostics = -1;                      // The standard error the process was started with.

// Qt's own warnings go to the terminal the app was started from. Standard error is about to
// become the console's error pipe, where they would show in red among the program's errors
// and hold up the main thread with its pacing.
void WriteDiagnostic(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    for (qsizetype done = 0; done < line.size();) {
        ssize_t n = write(diagnostics, line.constData() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
}

}  // namespace

void CreateApplication(int &argc, char **argv) {
    diagnostics = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    qInstallMessageHandler(WriteDiagnostic);
    application = new QApplication(argc, argv);
    // A window closed through the window manager ends the application explicitly, so the
    // last window going away must not quit behind the delegate's back.
    QApplication::setQuitOnLastWindowClosed(false);
}

void SetApplicationName(const std::string &name) {
    QApplication::setApplicationName(QString::fromStdString(name));
}

void SetDelegate(ApplicationDelegate *newDelegate) {
    delegate = newDelegate;
}

ApplicationDelegate *Delegate() {
    return delegate;
}

bool IsMainThread() {
    return application && QThread::currentThread() == application->thread();
}

void Run() {
    QTimer::singleShot(0, [] {
        if (delegate) delegate->applicationDidFinishLaunching();
    });
    QApplication::exec();
    Terminate();  // The loop only returns if something quit it directly.
}

void Terminate() {
    if (IsMainThread()) {
        if (!terminating.exchange(true) && delegate) {
            delegate->applicationWillTerminate();
        }
        // _exit, not exit: the student thread may still be running, and static destructors
        // (the standard streams, Qt's globals) must not be torn down under it.
        _exit(0);
    }
    PerformOnMainThread([] { Terminate(); });
    for (;;) {
        pause();  // The main thread ends the process.
    }
}

void PerformOnMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

void PerformOnMainThreadAndWait(std::function<void()> work) {
    if (IsMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(work), Qt::BlockingQueuedConnection);
}

void Beep() {
    QApplication::beep();
}

}  // namespace fw
