// SPDX-License-Identifier: Zlib
// The headless back end's graphics window: no widget, only the pixels it was last given, kept in
// a QImage. Its clicks, pointer and keys come from the host's event script, if it has one; its
// pictures go to files: each new one as a numbered frame, written before the copy returns so
// that a program that crashes right after still leaves it; and the latest, replaced whole at
// most every so often by a writer thread of its own (so a copy costs the student thread one copy
// of the pixels), and last at the end.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QImage>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "common/replace_file.h"
#include "common/thread_owner.h"
#include "graphics/services/headless.h"
#include "graphics/services/qt/png_encoder.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {
namespace {

HeadlessSettings settings;  // Set on the main thread before the program starts.

// How often, at most, the snapshot is replaced while the program runs: a program stopped by a
// time limit leaves one at most this old.
constexpr auto kSnapshotInterval = std::chrono::milliseconds(250);

// "" or what went wrong. The picture is encoded whole in memory first, then replaces the file
// whole (common/replace_file.h): a full disk leaves the old file, never a part of the new one. A
// link at that name is replaced, not written through; a picture soon followed by the next one
// is not waited for on the disk.
std::string WritePng(const QImage &image, const std::string &path) {
    const QByteArray bytes = EncodePng(image);
    if (bytes.isEmpty()) return "cannot write " + path + ": not enough memory to encode the picture";
    const std::string failure = ReplaceFile(path, {bytes.constData(), std::size_t(bytes.size())},
                                            {.followLink = false, .toDisk = false});
    if (!failure.empty()) return "cannot write " + path + ": " + failure.substr(failure.rfind(": ") + 2);
    return {};
}

// The window's two files. Frames are written on the thread that gives them; the snapshot by a
// thread that takes the latest picture at most every kSnapshotInterval.
class PictureWriter {
public:
    PictureWriter(std::string snapshotPath, std::string framesFolder)
        : snapshotPath_(std::move(snapshotPath)), framesFolder_(std::move(framesFolder)) {}
    ~PictureWriter() { stop(); }
    PictureWriter(const PictureWriter &) = delete;
    PictureWriter &operator=(const PictureWriter &) = delete;

    bool wanted() const { return !snapshotPath_.empty() || !framesFolder_.empty(); }
    bool wantsFrames() const { return !framesFolder_.empty(); }

    // Under the buffer lock, for each picture the window is given.
    void snapshot(const QImage &picture) {
        if (snapshotPath_.empty()) return;
        std::lock_guard hold(mutex_);
        if (stopping_) return;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        latest_ = picture;
        changed_.notify_all();
    }
    void frame(const QImage &picture) {
        note(WritePng(picture, framesFolder_ + "/" + FrameName(++frameCount_)));
    }

    // The snapshot replaced by the final picture, and the first failure of either file.
    std::string finish(const QImage &last) {
        stop();
        if (!snapshotPath_.empty()) note(WritePng(last, snapshotPath_));
        std::lock_guard hold(mutex_);
        return error_;
    }

    // Whether the snapshot's thread holds these pixels, waiting or being written: they must
    // not change under it.
    bool uses(const QImage &picture) {
        std::lock_guard hold(mutex_);
        return (latest_ && latest_->constBits() == picture.constBits()) || encoding_ == picture.constBits();
    }
    void fail(const std::string &failure) { note(failure); }

private:
    void note(const std::string &failure) {
        std::lock_guard hold(mutex_);
        if (error_.empty()) error_ = failure;
    }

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

    void run() {
        std::unique_lock hold(mutex_);
        auto written = std::chrono::steady_clock::time_point();
        while (!stopping_) {
            if (!latest_) {
                changed_.wait(hold);
            } else if (std::chrono::steady_clock::now() < written + kSnapshotInterval) {
                changed_.wait_until(hold, written + kSnapshotInterval);
            } else {
                const QImage picture = *std::exchange(latest_, std::nullopt);
                encoding_ = picture.constBits();
                hold.unlock();
                const std::string failure = WritePng(picture, snapshotPath_);
                hold.lock();
                encoding_ = nullptr;
                if (error_.empty()) error_ = failure;
                written = std::chrono::steady_clock::now();
            }
        }
    }

    const std::string snapshotPath_, framesFolder_;
    int frameCount_ = 0;  // Under the buffer lock.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QImage> latest_;  // A picture newer than the snapshot file.
    const uchar *encoding_ = nullptr;  // The pixels being written now.
    bool stopping_ = false;
    std::string error_;  // The first failure.
    std::thread thread_;
};

[[maybe_unused]] constexpr const char *kScriptState = "the event script's player (HeadlessWindow)";
constexpr const char *kNoMemory = "not enough memory for the window's picture";

class HeadlessWindow final : public GraphicsWindow {
public:
    explicit HeadlessWindow(PixelRect content)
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
        // With no file to write, nothing reads the picture but a test: it is copied only when
        // one asks for a pixel. An UpdateDisplay then costs the program what it costs in a window.
        if (!writer_.wanted()) {
            unshown_ = &surface;
            return;
        }
        // The writer may still hold the last picture: this one gets pixels of its own. Where
        // there is no memory for them, the window keeps the picture it had, and the run ends
        // saying so.
        if (shown_.isNull()) return writer_.fail(kNoMemory);
        if (!shown_.isDetached() || writer_.uses(shown_)) {
            QImage fresh(shown_.size(), shown_.format());
            if (fresh.isNull()) return writer_.fail(kNoMemory);
            shown_ = std::move(fresh);
        }
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        if (!writer_.wanted()) return;
        writer_.snapshot(shown_);
        if (writer_.wantsFrames() && !SamePixels(shown_, lastFrame_)) {
            lastFrame_ = shown_;
            writer_.frame(shown_);
        }
    }
    bool copiesWhenLookedAt() const override { return !writer_.wanted(); }
    // The buffer as it is now, when no file wanted each copy, as a window painted now shows it.
    // The caller holds the buffer lock, or no other thread draws.
    std::uint32_t shownPixel(int h, int v) const override {
        if (unshown_ && !shown_.isNull()) unshown_->copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        unshown_ = nullptr;
        return shown_.pixel(h, v);
    }

    // The script's player is the program's: it waits for and moves the program's clock, on the
    // threads that read the mouse and the keys.
    Pointer readPointer() override {
        VANTRY_ASSERT_THREAD(kStudentThread, kScriptState);
        std::lock_guard hold(scriptLock_);
        return script_ ? script_->pointer() : Pointer{};
    }
    Clicks clicks() const override { return script_ ? Clicks::kFromScript : Clicks::kNone; }
    bool takeScriptedClick(MouseKind kind) override {
        VANTRY_ASSERT_THREAD(kStudentThread, kScriptState);
        std::lock_guard hold(scriptLock_);
        return script_ && script_->take(kind);
    }
    bool takeScriptedKey(std::string &name) override {
        VANTRY_ASSERT_THREAD(kStudentThread, kScriptState);
        std::lock_guard hold(scriptLock_);
        return script_ && script_->takeKey(name);
    }
    bool scriptedKeyIsDown(const std::string &name) override {
        VANTRY_ASSERT_THREAD(kStudentThread, kScriptState);
        std::lock_guard hold(scriptLock_);
        return script_ && script_->keyIsDown(name);
    }
    std::string scriptName() const override { return settings.scriptName; }

    std::string finishOutput() override { return writer_.finish(shown_); }

private:
    static bool SamePixels(const QImage &a, const QImage &b) {
        return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
    }

    mutable QImage shown_;
    QImage lastFrame_;
    mutable const Surface *unshown_ = nullptr;  // Copied into shown_ when it is next read.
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

GraphicsWindow *CreateHeadlessWindow(PixelRect content) {
    return new HeadlessWindow(content);  // Lives until exit, like the window back end's.
}

}  // namespace vantry::gfx
