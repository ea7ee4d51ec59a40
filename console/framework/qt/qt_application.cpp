// SPDX-License-Identifier: Zlib
// The two back ends' application objects, the event loop, termination and main-thread hand-over,
// over Qt: a widget application on a display, or a GUI application on Qt's offscreen platform
// with a virtual screen.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "common/stop_point.h"
#include "common/toolkit_log.h"
#include "console/framework/framework_app.h"

namespace vantry::fw {
namespace {

enum class Kind { None, Window, Headless };

// Made once. The window back end's is never destroyed, like every object the process needs
// throughout: the process ends through _exit, and Qt's teardown must not race the student
// thread. The headless one goes at a normal exit, which only a process with no other thread left
// takes (its fonts' caches with it).
QGuiApplication *application = nullptr;
Kind kind = Kind::None;                   // Set once, before the student program runs.
ApplicationDelegate *delegate = nullptr;  // Set once at start-up.
std::atomic<bool> terminating{false};     // Written by whichever thread terminates first.
int diagnostics = -1;                      // The standard error the process was started with.
// Headless hand-overs run on the caller's thread, one at a time, as they would on a main thread.
std::recursive_mutex headlessWork;

// Qt's own warnings go to the toolkit log, by default the terminal the app was started from.
// Standard error is about to become the console's error pipe, where they would show in red among
// the program's errors and hold up the main thread with its pacing.
void WriteLine(const QByteArray &line) {
    for (qsizetype done = 0; done < line.size();) {
        ssize_t n = write(diagnostics, line.constData() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
}

void WriteDiagnostic(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Qt's xcb platform says this when the display has gone, then calls exit(): static
    // destructors (fonts, Qt's globals) would run under a student thread still drawing with them.
    // The process ends here instead, at once, with one line where the app was started from.
    if (kind == Kind::Window && message.startsWith(QLatin1String("The X11 connection broke"))) {
        WriteLine("Error: the connection to the display was lost\n");
        _exit(1);
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    WriteToolkitDiagnostic(std::string_view(line.constData(), std::size_t(line.size())));
}

// Once the headless platform is up, standard error is the program's: Qt's lines go to the
// toolkit log, and only a fatal one, which ends the process, shows there as well.
void WriteHeadlessDiagnostic(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    WriteToolkitDiagnostic(std::string_view(line.constData(), std::size_t(line.size())));
    if (type == QtFatalMsg) std::fputs(line.constData(), stderr);
}

// In the headless back end standard error is the program's own: Qt's start-up chatter (a
// missing runtime folder, say) would land among its errors. Only serious messages go through.
void QuietStartup(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The offscreen platform reads its screens from a file: an anonymous one, named by its
// descriptor, so nothing is left behind. -1 when it cannot be made.
int ScreenDescription(const VirtualScreen &screen) {
    const std::string json = "{\"screens\":[{\"name\":\"V0\",\"x\":0,\"y\":0,\"width\":" + std::to_string(screen.width) +
                             ",\"height\":" + std::to_string(screen.height) +
                             ",\"logicalDpi\":" + std::to_string(screen.dotsPerInch) +
                             ",\"logicalBaseDpi\":96,\"dpr\":1}]}";
    const int fd = memfd_create("vantry-screen", MFD_CLOEXEC);
    if (fd < 0) return -1;
    if (write(fd, json.data(), json.size()) != ssize_t(json.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

bool Headless() {
    return kind != Kind::Window;
}

// Work on its way to the main thread, inside Qt's event. Qt orders the two threads itself (its
// queue's lock, the semaphore of a blocking call), out of sight of ThreadSanitizer, which sees
// only instrumented code. The work says the same order through an atomic of its own, where the
// threads meet: moved into the event last, on the way in, it is published before the main thread
// runs it; once it has run, the thread that destroys the event's copy (the caller's, after a
// blocking call) reads what running it published. A few uncontended atomic operations a
// hand-over.
class HandedOver {
public:
    explicit HandedOver(std::function<void()> work) : work_(std::move(work)) {}
    HandedOver(HandedOver &&other) noexcept : work_(std::move(other.work_)) {
        ran_.store(false, std::memory_order_release);
    }
    HandedOver &operator=(HandedOver &&) = delete;
    ~HandedOver() { (void)ran_.load(std::memory_order_acquire); }

    void operator()() {
        (void)ran_.load(std::memory_order_acquire);
        work_();
        ran_.store(true, std::memory_order_release);
    }

private:
    std::function<void()> work_;
    std::atomic<bool> ran_{false};
};

}  // namespace

bool CanShowWindows(std::string &unreachableDisplay) {
    unreachableDisplay.clear();
    // A platform that shows nothing (as CI machines often set) has no one to type or click: the
    // program runs headless instead of waiting forever.
    if (const char *platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        const std::string name = std::string(platform).substr(0, std::string(platform).find(':'));
        return name != "offscreen" && name != "minimal";
    }
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return false;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool usable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!usable) unreachableDisplay = display;
    return usable;
}

void CreateApplication(int &argc, char **argv) {
    diagnostics = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    SetToolkitFallback(diagnostics);
    qInstallMessageHandler(WriteDiagnostic);
    application = new QApplication(argc, argv);
    kind = Kind::Window;
    // A window closed through the window manager ends the application explicitly, so the
    // last window going away must not quit behind the delegate's back.
    QApplication::setQuitOnLastWindowClosed(false);
}

void CreateHeadlessApplication(const VirtualScreen &screen) {
    // The offscreen platform whatever QT_QPA_PLATFORM says: the command line wins over it.
    const int description = ScreenDescription(screen);
    static std::string platform = description >= 0
        ? "offscreen:configfile=/proc/self/fd/" + std::to_string(description)
        : std::string("offscreen");
    static char name[] = "vantry", option[] = "-platform";
    static char *argv[] = {name, option, platform.data(), nullptr};
    static int argc = 3;
    qInstallMessageHandler(QuietStartup);
    static QGuiApplication headless(argc, argv);
    application = &headless;
    qInstallMessageHandler(WriteHeadlessDiagnostic);
    if (description >= 0) close(description);  // Read while the platform started.
    kind = Kind::Headless;
}

bool HaveWindowSystem() {
    return kind == Kind::Window;
}

void SetApplicationName(const std::string &name) {
    QCoreApplication::setApplicationName(QString::fromStdString(name));
}

void SetDelegate(ApplicationDelegate *newDelegate) {
    delegate = newDelegate;
}

bool IsMainThread() {
    return application && QThread::currentThread() == application->thread();
}

void Run() {
    QTimer::singleShot(0, [] {
        if (delegate) delegate->applicationDidFinishLaunching();
    });
    QCoreApplication::exec();
    Terminate();  // The loop only returns if something quit it directly.
}

void Terminate() {
    if (Headless() || IsMainThread()) {
        if (!terminating.exchange(true)) {
            if (delegate) delegate->applicationWillTerminate();
            // _exit, not exit: another thread may still be running, and static destructors
            // (the standard streams, Qt's globals) must not be torn down under it.
            _exit(0);
        }
        if (IsMainThread() && !Headless()) _exit(0);
    } else {
        PerformOnMainThread([] { Terminate(); });
    }
    for (;;) {
        pause();  // The first caller ends the process.
    }
}

void PerformOnMainThread(std::function<void()> work) {
    if (Headless()) {
        std::lock_guard hold(headlessWork);
        work();
        return;
    }
    // Posting takes the main thread's event queue lock.
    const SharedHold shared;
    QMetaObject::invokeMethod(application, HandedOver(std::move(work)), Qt::QueuedConnection);
}

void PerformOnMainThreadAndWait(std::function<void()> work) {
    if (Headless()) {
        std::lock_guard hold(headlessWork);
        work();
        return;
    }
    if (IsMainThread()) {
        work();
        return;
    }
    const SharedHold shared;
    QMetaObject::invokeMethod(application, HandedOver(std::move(work)), Qt::BlockingQueuedConnection);
}

void Beep() {
    QApplication::beep();
}

}  // namespace vantry::fw
