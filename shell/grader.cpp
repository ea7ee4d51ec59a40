// SPDX-License-Identifier: Zlib
// The grader's settings: each checked before the program starts, so that a mistake in them is
// one clear line and not a run that fails halfway.
// May use: every part of the library (the top layer).
#include "shell/grader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "console/input_echo.h"
#include "graphics/services/headless.h"

namespace vantry::shell {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void StartError(const std::string &message) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    std::exit(1);
}

std::string Setting(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string Absolute(const std::string &path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// "" when a new file can be made in the folder, otherwise why not.
std::string CanCreateIn(const fs::path &folder) {
    std::string probe = (folder / ".vantry-write-check-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

std::string CheckSnapshot(const std::string &path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "cannot write " + path + ": it is a folder";
    const fs::path folder = fs::path(path).parent_path();
    if (const std::string why = CanCreateIn(folder); !why.empty()) return "cannot write " + path + ": " + why;
    return {};
}

// "frame-" and five digits or more, ".png": a name FrameName gives.
bool IsFrameName(std::string_view name) {
    if (!name.starts_with("frame-") || !name.ends_with(".png")) return false;
    const std::string_view digits = name.substr(6, name.size() - 10);
    return digits.size() >= 5 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Made if missing; the frames of an earlier run in it are removed, so the folder holds this
// run's alone.
std::string PrepareFrames(const std::string &folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder + ": " + ec.message();
    if (const std::string why = CanCreateIn(folder); !why.empty()) return "cannot write in " + folder + ": " + why;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        if (IsFrameName(entry.path().filename().string())) fs::remove(entry.path(), ec);
    }
    return {};
}

// The event script: a regular file of at most this size (a FIFO would wait for a writer before
// the program starts, a device never end).
constexpr std::uintmax_t kLargestScript = 4 << 20;

void ReadScript(const std::string &name, int dotsPerInch, gfx::HeadlessSettings &settings) {
    const std::string path = Absolute(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        StartError("VANTRY_EVENTS: cannot read " + name + ": " + ec.message());
    if (fs::exists(status) && !fs::is_regular_file(status))
        StartError("VANTRY_EVENTS: " + name + " is not a regular file (" +
                   (fs::is_directory(status) ? "a folder" : fs::is_fifo(status) ? "a FIFO" : "a device or socket") +
                   ")");
    if (fs::exists(status) && fs::file_size(path, ec) > kLargestScript)
        StartError("VANTRY_EVENTS: " + name + " is larger than " + std::to_string(kLargestScript >> 20) +
                   " MB: not an event script");
    std::ifstream file(path, std::ios::binary);
    if (!file) StartError("VANTRY_EVENTS: cannot read " + name + ": " + std::strerror(errno));
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) StartError("VANTRY_EVENTS: cannot read " + name);
    // A byte-order mark, as some editors save UTF-8, is no part of the first step.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::istringstream steps(std::move(text));
    gfx::ParsedScript script = gfx::ParseEventScript(steps, dotsPerInch);
    if (script.errorLine) StartError("VANTRY_EVENTS: " + name + ":" + std::to_string(script.errorLine) + ": " + script.error);
    settings.scripted = true;
    settings.script = std::move(script.steps);
    settings.scriptName = name;
}

}  // namespace

void ApplyGraderSettings(const fw::VirtualScreen &screen) {
    if (const std::string clock = Setting("VANTRY_CLOCK"); clock == "virtual") {
        clock::UseVirtualTime();
    } else if (!clock.empty() && clock != "real") {
        StartError("VANTRY_CLOCK=" + clock + " is neither virtual nor real");
    }

    gfx::HeadlessSettings settings;
    if (const std::string events = Setting("VANTRY_EVENTS"); !events.empty()) ReadScript(events, screen.dotsPerInch, settings);
    if (const std::string snapshot = Setting("VANTRY_SNAPSHOT"); !snapshot.empty()) {
        settings.snapshotPath = Absolute(snapshot);
        if (const std::string why = CheckSnapshot(settings.snapshotPath); !why.empty()) StartError("VANTRY_SNAPSHOT: " + why);
    }
    if (const std::string frames = Setting("VANTRY_FRAMES"); !frames.empty()) {
        settings.framesFolder = Absolute(frames);
        if (const std::string why = PrepareFrames(settings.framesFolder); !why.empty()) StartError("VANTRY_FRAMES: " + why);
    }
    gfx::ConfigureHeadlessWindow(std::move(settings));

    if (Setting("VANTRY_ECHO_INPUT") == "1") console::EchoStandardInput();
}

}  // namespace vantry::shell
