// The application object, event loop, termination and main-thread hand-over, over Qt.
#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <unistd.h>

#include "console/framework_app.h"

namespace fw {
namespace {

std::unique_ptr<QApplication> application;
ApplicationDelegate *delegate = nullptr;  // Main thread only.
std::atomic<bool> terminating{false};     // Written by whichever thread terminates first.

}  // namespace

void CreateApplication(int &argc, char **argv) {
    application = std::make_unique<QApplication>(argc, argv);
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
    QMetaObject::invokeMethod(application.get(), std::move(work), Qt::QueuedConnection);
}

void PerformOnMainThreadAndWait(std::function<void()> work) {
    if (IsMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(application.get(), std::move(work), Qt::BlockingQueuedConnection);
}

void Beep() {
    QApplication::beep();
}

}  // namespace fw
