// SPDX-License-Identifier: Zlib
// Reading and playing a mouse script.
// May use: common/ and the standard library (the platform layer's interface).
#include "graphics/services/event_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "common/clock.h"

namespace vantry::gfx {
namespace {

constexpr const char *kSteps = "move, press, release, click or wait";

// What reading the pointer costs on a virtual clock, so that a loop that reads it without ever
// pausing still sees the script's waits end.
constexpr double kReadingSeconds = 10e-6;

bool ReadNumber(std::string_view word, double &value) {
    const char *end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

// A position in pixels: "120", "120px" or "1.5in".
bool ReadPosition(std::string word, int dotsPerInch, int &pixels) {
    double scale = 1;
    if (word.size() > 2 && word.ends_with("in")) {
        scale = dotsPerInch;
        word.resize(word.size() - 2);
    } else if (word.size() > 2 && word.ends_with("px")) {
        word.resize(word.size() - 2);
    }
    double value;
    // Far beyond any screen, but still a pixel an int holds.
    if (!ReadNumber(word, value) || std::fabs(value * scale) > 1e9) return false;
    pixels = int(std::lround(value * scale));
    return true;
}

std::string Quoted(const std::string &word) {
    return "\"" + word + "\"";
}

}  // namespace

ParsedScript ParseEventScript(std::istream &text, int dotsPerInch) {
    ParsedScript script;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> word;
        for (std::string w; words >> w;) word.push_back(w);
        if (word.empty()) continue;

        auto fail = [&](std::string message) {
            script.errorLine = number;
            script.error = std::move(message);
            return script;
        };
        const std::string &name = word[0];
        ScriptStep step{ScriptStep::kMove};
        step.line = number;
        if (name == "wait") {
            step.kind = ScriptStep::kWait;
            if (word.size() != 2 || !ReadNumber(word[1], step.seconds) || step.seconds < 0)
                return fail("\"wait\" takes one number of seconds, 0 or more");
            script.steps.push_back(step);
            continue;
        }
        const bool positionNeeded = name == "move";
        if (name != "move" && name != "press" && name != "release" && name != "click")
            return fail("unknown step " + Quoted(name) + " (the steps are " + kSteps + ")");
        if (word.size() != 3 && (positionNeeded || word.size() != 1))
            return fail(Quoted(name) + (positionNeeded ? " takes X and Y" : " takes X and Y, or nothing"));
        if (word.size() == 3) {
            for (int i : {1, 2}) {
                if (!ReadPosition(word[i], dotsPerInch, i == 1 ? step.h : step.v))
                    return fail(Quoted(word[i]) + " is not a position (pixels, as in 120, or inches, as in 1.5in)");
            }
            step.moves = true;
        }
        if (name == "move") {
            script.steps.push_back(step);
            continue;
        }
        step.kind = name == "release" ? ScriptStep::kRelease : ScriptStep::kPress;
        script.steps.push_back(step);
        if (name == "click") {
            step.kind = ScriptStep::kRelease;
            step.moves = false;
            script.steps.push_back(step);
        }
    }
    return script;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, int contentWidth, int contentHeight)
    : steps_(std::move(steps)), lastHappened_(clock::Now()), width_(contentWidth), height_(contentHeight) {}

void ScriptPlayer::apply(const ScriptStep &step) {
    if (step.moves || step.kind == ScriptStep::kMove) {
        h_ = step.h;
        v_ = step.v;
    }
    if (step.kind == ScriptStep::kPress) down_ = true;
    if (step.kind == ScriptStep::kRelease) down_ = false;
}

Pointer ScriptPlayer::pointer() {
    const double now = clock::Now();
    for (; next_ < steps_.size(); ++next_) {
        const ScriptStep &step = steps_[next_];
        if (step.kind == ScriptStep::kWait) {
            const double ends = lastHappened_ + step.seconds;
            if (now < ends) break;
            lastHappened_ = ends;
            waitPassed_ = true;
        } else if (step.kind == ScriptStep::kMove || waitPassed_) {
            apply(step);
        } else {
            break;  // Kept for a waiting call.
        }
    }
    clock::Advance(kReadingSeconds);
    return {h_, v_, down_, h_ >= 0 && v_ >= 0 && h_ < width_ && v_ < height_};
}

bool ScriptPlayer::take(MouseKind kind) {
    const ScriptStep::Kind wanted = kind == MouseKind::Down ? ScriptStep::kPress : ScriptStep::kRelease;
    while (next_ < steps_.size()) {
        const ScriptStep &step = steps_[next_++];
        if (step.kind == ScriptStep::kWait) {
            lastHappened_ += step.seconds;
            clock::WaitUntil(lastHappened_);
            continue;
        }
        apply(step);
        if (step.kind == wanted) {
            // The program was waiting: the click happens now, however long it took to ask.
            lastHappened_ = std::fmax(lastHappened_, clock::Now());
            waitPassed_ = false;
            return true;
        }
    }
    return false;
}

}  // namespace vantry::gfx
