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
        double hold = kClickHold;
        if (name == "click" && word.size() == 4) {
            if (!ReadNumber(word[3], hold) || hold < 0)
                return fail(Quoted(word[3]) + " is not a time to hold the button (seconds, 0 or more)");
            word.pop_back();
        }
        if (word.size() != 3 && (positionNeeded || word.size() != 1))
            return fail(Quoted(name) + (positionNeeded      ? " takes X and Y"
                                        : name == "click" ? " takes X and Y (then how long to hold the button), or nothing"
                                                          : " takes X and Y, or nothing"));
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
            const ScriptStep wait{ScriptStep::kWait, false, 0, 0, hold, number};
            script.steps.push_back(wait);
            step.kind = ScriptStep::kRelease;
            step.moves = false;
            script.steps.push_back(step);
            script.steps.push_back(ScriptStep{ScriptStep::kWait, false, 0, 0, kClickRest, number});
        }
    }
    return script;
}

ScriptPlayer::ScriptPlayer(const std::vector<ScriptStep> &steps, int contentWidth, int contentHeight)
    : lastHappened_(clock::Now()), width_(contentWidth), height_(contentHeight) {
    double waited = 0;
    for (const ScriptStep &step : steps) {
        if (step.kind == ScriptStep::kWait) {
            waited += step.seconds;
            continue;
        }
        events_.push_back({step, events_.empty() ? waited : std::fmax(waited, kStepGap)});
        waited = 0;
    }
}

void ScriptPlayer::happen(double at) {
    const ScriptStep &step = events_[happened_++].step;
    lastHappened_ = at;
    if (step.moves || step.kind == ScriptStep::kMove) {
        h_ = step.h;
        v_ = step.v;
    }
    if (step.kind == ScriptStep::kPress) down_ = true;
    if (step.kind == ScriptStep::kRelease) down_ = false;
}

Pointer ScriptPlayer::pointer() {
    const double now = clock::Now();
    while (happened_ < events_.size() && due() <= now) happen(due());
    clock::Advance(kReadingSeconds);
    return {h_, v_, down_, h_ >= 0 && v_ >= 0 && h_ < width_ && v_ < height_};
}

bool ScriptPlayer::take(MouseKind kind) {
    const ScriptStep::Kind wanted = kind == MouseKind::Down ? ScriptStep::kPress : ScriptStep::kRelease;
    // One that has happened already, while the program was busy.
    for (; taken_ < happened_; ++taken_) {
        if (events_[taken_].step.kind == wanted) {
            ++taken_;
            return true;
        }
    }
    // Otherwise the next to come.
    while (happened_ < events_.size()) {
        const double time = due();
        clock::WaitUntil(time);
        const bool found = events_[happened_].step.kind == wanted;
        // No reading saw it come: it happens as the program takes it.
        happen(found ? std::fmax(time, clock::Now()) : time);
        taken_ = happened_;
        if (found) return true;
    }
    return false;
}

}  // namespace vantry::gfx
