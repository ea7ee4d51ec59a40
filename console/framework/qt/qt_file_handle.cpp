// SPDX-License-Identifier: Zlib
// fw::FileHandle over QSocketNotifier and the descriptor's own calls. Reads never block and
// take at most kMaxAvailableData; after a large read the next wait starts only once a short
// timer has fired, so that a pipe that is always full cannot starve the event loop's timers.
// Writes never block: what the descriptor refuses waits in a queue for it to drain.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <deque>
#include <map>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "common/thread_owner.h"
#include "console/framework/framework_ui.h"

namespace vantry::fw {
namespace detail {

namespace {
constexpr int kPauseAfterLargeReadMs = 1;
constexpr std::size_t kLargeRead = 64 * 1024;

std::map<int, DescriptorObserver> &Observers() {
    static std::map<int, DescriptorObserver> observers;  // Main thread only.
    return observers;
}

const DescriptorObserver *ObserverOf(int fd) {
    const auto found = Observers().find(fd);
    return found == Observers().end() ? nullptr : &found->second;
}
}  // namespace

struct FileHandleState {
    int fd;
    std::function<void()> handler;

    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QTimer> pause;
    bool waiting = false;
    bool lastReadWasLarge = false;
    bool atEnd = false;

    std::unique_ptr<QSocketNotifier> writable;
    std::deque<std::string> queue;
    std::size_t sentOfFront = 0;
    std::size_t queuedBytes = 0;
    bool broken = false;

    void arm() {
        if (waiting) readable->setEnabled(true);
    }

    void notify() {
        readable->setEnabled(false);
        waiting = false;
        if (handler) handler();
    }

    // Writes what the descriptor takes now; returns how much that was. A descriptor that can no
    // longer be written takes everything, which is dropped.
    std::size_t writeSome(std::string_view bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n > 0) {
                written += std::size_t(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                broken = true;
                return bytes.size();
            }
        }
        return written;
    }

    void drain() {
        while (!queue.empty()) {
            std::string_view rest = std::string_view(queue.front()).substr(sentOfFront);
            std::size_t n = writeSome(rest);
            if (broken) {
                queue.clear();
                queuedBytes = 0;
                break;
            }
            queuedBytes -= n;
            if (n < rest.size()) {
                sentOfFront += n;
                return;
            }
            queue.pop_front();
            sentOfFront = 0;
        }
        writable->setEnabled(false);
    }
};

}  // namespace detail

FileHandle::FileHandle(int fd) : state_(std::make_unique<detail::FileHandleState>()) {
    VANTRY_ASSERT_THREAD(kMainThread, "a file handle (fw::FileHandle)");
    state_->fd = fd;
}

FileHandle::~FileHandle() = default;  // The descriptor stays open: it is not the handle's.

void FileHandle::setDataAvailableHandler(std::function<void()> handler) {
    state_->handler = std::move(handler);
}

void FileHandle::waitForDataInBackgroundAndNotify() {
    VANTRY_ASSERT_THREAD(kMainThread, "a file handle (fw::FileHandle)");
    detail::FileHandleState &s = *state_;
    if (s.waiting || s.atEnd) return;
    if (!s.readable) {
        s.readable = std::make_unique<QSocketNotifier>(s.fd, QSocketNotifier::Read);
        s.readable->setEnabled(false);
        QObject::connect(s.readable.get(), &QSocketNotifier::activated, s.readable.get(), [&s] { s.notify(); });
        s.pause = std::make_unique<QTimer>();
        s.pause->setSingleShot(true);
        s.pause->setInterval(detail::kPauseAfterLargeReadMs);
        QObject::connect(s.pause.get(), &QTimer::timeout, s.pause.get(), [&s] { s.arm(); });
    }
    s.waiting = true;
    if (s.lastReadWasLarge) {
        s.pause->start();
    } else {
        s.arm();
    }
}

std::string FileHandle::availableData() {
    detail::FileHandleState &s = *state_;
    int available = 0;
    if (ioctl(s.fd, FIONREAD, &available) < 0 || available <= 0) {
        // Readable with nothing to read is the end of the file: no notification will follow.
        pollfd p{s.fd, POLLIN, 0};
        if (poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP))) s.atEnd = true;
        s.lastReadWasLarge = false;
        return {};
    }
    std::string data(std::min(std::size_t(available), kMaxAvailableData), '\0');
    ssize_t n;
    do {
        n = ::read(s.fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    data.resize(n > 0 ? std::size_t(n) : 0);
    s.lastReadWasLarge = data.size() >= detail::kLargeRead;
    if (const DescriptorObserver *observer = detail::ObserverOf(s.fd); observer && observer->afterRead && n > 0)
        observer->afterRead();
    return data;
}

void FileHandle::writeData(std::string_view bytes) {
    VANTRY_ASSERT_THREAD(kMainThread, "a file handle (fw::FileHandle)");
    detail::FileHandleState &s = *state_;
    if (bytes.empty() || s.broken) return;
    if (const DescriptorObserver *observer = detail::ObserverOf(s.fd); observer && observer->beforeWrite)
        observer->beforeWrite(bytes.size());
    if (!s.writable) {
        // Only this handle writes through this end, so its blocking mode is the handle's to set.
        fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) | O_NONBLOCK);
        s.writable = std::make_unique<QSocketNotifier>(s.fd, QSocketNotifier::Write);
        s.writable->setEnabled(false);
        QObject::connect(s.writable.get(), &QSocketNotifier::activated, s.writable.get(), [&s] { s.drain(); });
    }
    if (s.queue.empty()) {
        std::size_t n = s.writeSome(bytes);
        if (s.broken || n == bytes.size()) return;
        bytes.remove_prefix(n);
    }
    s.queue.emplace_back(bytes);
    s.queuedBytes += bytes.size();
    s.writable->setEnabled(true);
}

std::size_t FileHandle::queuedWriteBytes() const {
    return state_->queuedBytes;
}

void ObserveDescriptor(int fd, DescriptorObserver observer) {
    VANTRY_ASSERT_THREAD(kMainThread, "the descriptors' observers (fw::ObserveDescriptor)");
    detail::Observers()[fd] = std::move(observer);
}

}  // namespace vantry::fw
