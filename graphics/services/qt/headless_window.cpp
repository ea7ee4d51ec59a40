// The headless back end's graphics window: no widget, only the pixels it was last given, kept in
// a QImage. Its clicks and pointer come from the host's mouse script, if it has one; its
// pictures go to files: the latest, replaced whole at most every so often and at the end, and
// each new one as a numbered frame. PNG encoding runs on a writer thread of its own, so a copy
// to the window costs the student thread one copy of the pixels.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "graphics/services/headless.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {
namespace {

HeadlessSettings settings;  // Set on the main thread before the program starts.

// How often, at most, the snapshot is replaced while the program runs: a program stopped by a
// time limit leaves one at most this old.
constexpr auto kSnapshotInterval = std::chrono::milliseconds(250);
// Frames waiting to be encoded; a program that draws faster than they are written waits.
constexpr std::size_t kMostQueuedFrames = 8;

// "" or what went wrong. QSaveFile writes beside the file and renames it over the old one, so
// the file is whole at every moment.
std::string WritePng(const QImage &image, const std::string &path) {
    QSaveFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) return {};
    return "cannot write " + path + ": " + file.errorString().toStdString();
}

class PictureWriter {
public:
    PictureWriter(std::string snapshotPath, std::string framesFolder)
        : snapshotPath_(std::move(snapshotPath)), framesFolder_(std::move(framesFolder)) {}
    ~PictureWriter() { stop(); }
    PictureWriter(const PictureWriter &) = delete;
    PictureWriter &operator=(const PictureWriter &) = delete;

    bool wanted() const { return !snapshotPath_.empty() || !framesFolder_.empty(); }
    bool wantsFrames() const { return !framesFolder_.empty(); }

    // The student thread, for each picture the window is given.
    void snapshot(const QImage &picture) {
        if (snapshotPath_.empty()) return;
        std::lock_guard hold(mutex_);
        if (stopping_) return;
        start();
        latest_ = picture;
        changed_.notify_all();
    }
    void frame(const QImage &picture) {
        std::unique_lock hold(mutex_);
        if (stopping_) return;
        start();
        room_.wait(hold, [this] { return frames_.size() < kMostQueuedFrames; });
        frames_.push_back({picture, framesFolder_ + "/" + FrameName(++frameCount_)});
        changed_.notify_all();
    }

    // Every frame written and the snapshot replaced by the final picture.
    std::string finish(const QImage &last) {
        stop();
        std::lock_guard hold(mutex_);
        if (!snapshotPath_.empty() && error_.empty()) error_ = WritePng(last, snapshotPath_);
        return error_;
    }

private:
    // The frames queued so far written, and the writer thread ended.
    void stop() {
        std::thread thread;
        {
            std::lock_guard hold(mutex_);
            stopping_ = true;
            latest_.reset();
            thread.swap(thread_);
        }
        changed_.notify_all();
        if (thread.joinable()) thread.join();
    }

    struct Frame {
        QImage picture;
        std::string path;
    };

    void start() {
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock hold(mutex_);
        auto written = std::chrono::steady_clock::time_point();
        for (;;) {
            std::string failure;
            if (!frames_.empty()) {
                Frame frame = std::move(frames_.front());
                frames_.pop_front();
                room_.notify_all();
                hold.unlock();
                failure = WritePng(frame.picture, frame.path);
                hold.lock();
            } else if (stopping_) {
                return;
            } else if (latest_ && std::chrono::steady_clock::now() >= written + kSnapshotInterval) {
                QImage picture = *std::exchange(latest_, std::nullopt);
                hold.unlock();
                failure = WritePng(picture, snapshotPath_);
                hold.lock();
                written = std::chrono::steady_clock::now();
            } else if (latest_) {
                changed_.wait_until(hold, written + kSnapshotInterval);
            } else {
                changed_.wait(hold);
            }
            if (!failure.empty() && error_.empty()) error_ = failure;
        }
    }

    const std::string snapshotPath_, framesFolder_;
    std::mutex mutex_;
    std::condition_variable changed_, room_;
    std::optional<QImage> latest_;  // A picture newer than the snapshot file.
    std::deque<Frame> frames_;
    int frameCount_ = 0;
    bool stopping_ = false;
    std::string error_;  // The first failure.
    std::thread thread_;
};

class HeadlessWindow final : public GraphicsWindow {
public:
    explicit HeadlessWindow(Rect content)
        : shown_(content.right - content.left, content.bottom - content.top, QImage::Format_RGB32),
          writer_(settings.snapshotPath, settings.framesFolder) {
        shown_.fill(Qt::white);
        if (settings.scripted) script_.emplace(settings.script, shown_.width(), shown_.height());
    }

    void show() override {}
    void setTitle(const std::string &) override {}
    void setMouseHandler(std::function<void(MouseKind)>) override {}

    // Called under the buffer lock, from whichever thread asked for the copy.
    void copyFrom(const Surface &surface) override {
        // The writer may still hold the last picture: this one gets pixels of its own.
        if (!shown_.isDetached()) shown_ = QImage(shown_.size(), shown_.format());
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        if (!writer_.wanted()) return;
        writer_.snapshot(shown_);
        if (writer_.wantsFrames() && !SamePixels(shown_, lastFrame_)) {
            lastFrame_ = shown_;
            writer_.frame(shown_);
        }
    }
    std::uint32_t shownPixel(int h, int v) const override { return shown_.pixel(h, v); }

    Pointer readPointer() override {
        std::lock_guard hold(scriptLock_);
        return script_ ? script_->pointer() : Pointer{};
    }
    Clicks clicks() const override { return script_ ? Clicks::kFromScript : Clicks::kNone; }
    bool takeScriptedClick(MouseKind kind) override {
        std::lock_guard hold(scriptLock_);
        return script_ && script_->take(kind);
    }
    std::string scriptName() const override { return settings.scriptName; }

    std::string finishOutput() override { return writer_.finish(shown_); }

private:
    static bool SamePixels(const QImage &a, const QImage &b) {
        return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
    }

    QImage shown_, lastFrame_;
    PictureWriter writer_;
    std::mutex scriptLock_;
    std::optional<ScriptPlayer> script_;
};

}  // namespace

void ConfigureHeadlessWindow(HeadlessSettings wanted) {
    settings = std::move(wanted);
}

std::string FrameName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", n);
    return name;
}

GraphicsWindow *CreateHeadlessWindow(Rect content) {
    return new HeadlessWindow(content);  // Lives until exit, like the window back end's.
}

}  // namespace vantry::gfx
