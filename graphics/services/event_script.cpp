// SPDX-License-Identifier: Zlib
// Reading and playing a script of mouse and key steps.
// May use: common/ and the standard library (the platform layer's interface).
#include "graphics/services/event_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "common/clock.h"
#include "graphics/services/key_names.h"

namespace vantry::gfx {
namespace {

// Turns script text into a flat list of steps, then plays them against the program's clock.
// Parsing goes line by line, expands a click or key into its down, wait, up and rest, and stops at
// the first bad line. The player's constructor folds the waits into delays, so its timeline holds
// only changes of pointer, button and keys. Readings and waiting calls both advance that timeline
// through happen(), and each event falls due a delay after the moment the one before it happened.
constexpr const char *kSteps = "move, press, release, click, key, keydown, keyup or wait";
// With the newline that getline removes, these are the characters at which >> splits words in the
// classic locale, so CommentStart and the parser agree on where words end.
constexpr std::string_view kBlanks = " \t\r\v\f";

// What reading the pointer costs on a virtual clock, so that a loop that reads it without ever
// pausing still sees the script's waits end.
constexpr double kReadingSeconds = 10e-6;

// The number must fill the word: "12x" and an empty word fail, and so does "+5", since from_chars
// takes no plus sign. It does read "inf" and "nan", which isfinite turns away. Negative numbers
// pass, so callers that need 0 or more test for it.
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
    // Rounds to the nearest pixel, halves away from zero: at 96 dots per inch "1.5in" gives 144.
    pixels = int(std::lround(value * scale));
    return true;
}

std::string Quoted(const std::string &word) {
    return "\"" + word + "\"";
}

bool IsKeyStep(std::string_view word) {
    return word == "key" || word == "keydown" || word == "keyup";
}

// Where a line's comment begins: at its first #, unless that # is a key step's name, alone.
std::size_t CommentStart(std::string_view line) {
    std::size_t from = 0;
    if (const std::size_t start = line.find_first_not_of(kBlanks); start != line.npos) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        const std::size_t name = line.find_first_not_of(kBlanks, end);
        // In "key # 2 # note" the first # stands alone after the step's name, so the search
        // resumes behind it and finds the second. In "key #a" the first # starts the comment,
        // which leaves "key" without a name.
        if (IsKeyStep(line.substr(start, end - start)) && name != line.npos && line[name] == '#' &&
            (name + 1 == line.size() || kBlanks.find(line[name + 1]) != kBlanks.npos))
            from = name + 1;
    }
    return line.find('#', from);
}

ScriptStep Wait(double seconds, int line) {
    ScriptStep wait{ScriptStep::kWait};
    wait.seconds = seconds;
    wait.line = line;
    return wait;
}

}  // namespace

// After a failure the steps of the lines before the bad one are still in the result, so errorLine
// tells whether the script was read, not an empty list.
ParsedScript ParseEventScript(std::istream &text, int dotsPerInch) {
    ParsedScript script;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        if (const auto hash = CommentStart(line); hash != std::string::npos) line.erase(hash);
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
        if (IsKeyStep(name)) {
            double hold = kKeyHold;
            // The hold time is popped once read, so that the two-word test below serves all three
            // key steps; "keydown a 0.5" keeps its three words and fails there.
            if (name == "key" && word.size() == 3) {
                if (!ReadNumber(word[2], hold) || hold < 0)
                    return fail(Quoted(word[2]) + " is not a time to hold the key (seconds, 0 or more)");
                word.pop_back();
            }
            if (word.size() != 2)
                return fail(Quoted(name) + (name == "key" ? " takes a key's name (then how long to hold it)" : " takes a key's name"));
            step.key = KeyName(word[1]);
            if (step.key.empty()) return fail(Quoted(word[1]) + " is not a key (" + kKeyNamesInWords + ")");
            step.kind = name == "keyup" ? ScriptStep::kKeyUp : ScriptStep::kKeyDown;
            script.steps.push_back(step);
            if (name == "key") {
                script.steps.push_back(Wait(hold, number));
                step.kind = ScriptStep::kKeyUp;
                script.steps.push_back(step);
                script.steps.push_back(Wait(kKeyRest, number));
            }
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
        // By now a click's hold time is gone, so one word means no position and three mean X and
        // Y; "click 0.5" has two and is refused.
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
            script.steps.push_back(Wait(hold, number));
            step.kind = ScriptStep::kRelease;
            // The release happens wherever the press left the pointer.
            step.moves = false;
            script.steps.push_back(step);
            script.steps.push_back(Wait(kClickRest, number));
        }
    }
    return script;
}

ScriptPlayer::ScriptPlayer(const std::vector<ScriptStep> &steps, int contentWidth, int contentHeight)
    : lastHappened_(clock::Now()), width_(contentWidth), height_(contentHeight) {
    double waited = 0;
    for (const ScriptStep &step : steps) {
        if (step.kind == ScriptStep::kWait) {
            // Waits in a row add up: a click's rest of 0.1 and a following "wait 0.3" delay the
            // next event by 0.4 seconds. Waits after the last event are dropped.
            waited += step.seconds;
            continue;
        }
        // The first event may come at once, with delay 0; later ones are held to kStepGap at
        // least.
        events_.push_back({step, events_.empty() ? waited : std::fmax(waited, kStepGap)});
        waited = 0;
    }
}

// Needs an event still to come. Advancing happened_ and lastHappened_ together makes due() speak
// of the next event, measured from this one.
void ScriptPlayer::happen(double at) {
    const ScriptStep &step = events_[happened_++].step;
    lastHappened_ = at;
    if (step.moves || step.kind == ScriptStep::kMove) {
        h_ = step.h;
        v_ = step.v;
    }
    if (step.kind == ScriptStep::kPress) down_ = true;
    if (step.kind == ScriptStep::kRelease) down_ = false;
    if (step.kind == ScriptStep::kKeyDown) keysDown_.insert(step.key);
    if (step.kind == ScriptStep::kKeyUp) keysDown_.erase(step.key);
}

void ScriptPlayer::catchUp() {
    // The clock is read once, and events happen at their due times, not at now: with two delays of
    // 0.1 after time 0, a reading at 0.25 plays them at 0.1 and 0.2, so late readings don't shift
    // the script.
    const double now = clock::Now();
    while (happened_ < events_.size() && due() <= now) happen(due());
    clock::Advance(kReadingSeconds);
}

Pointer ScriptPlayer::pointer() {
    catchUp();
    return {h_, v_, down_, h_ >= 0 && v_ >= 0 && h_ < width_ && v_ < height_};
}

bool ScriptPlayer::keyIsDown(const std::string &name) {
    catchUp();
    return keysDown_.contains(name);
}

bool ScriptPlayer::take(MouseKind kind) {
    // Both kinds share one position, so waiting for a release gives up the presses it passes.
    return take(mouseTaken_, kind == MouseKind::Down ? ScriptStep::kPress : ScriptStep::kRelease);
}

bool ScriptPlayer::takeKey(std::string &name) {
    if (!take(keyTaken_, ScriptStep::kKeyDown)) return false;
    // A successful take leaves keyTaken_ just past the event it found.
    name = events_[keyTaken_ - 1].step.key;
    return true;
}

bool ScriptPlayer::take(std::size_t &taken, ScriptStep::Kind wanted) {
    // One that has happened already, while the program was busy.
    for (; taken < happened_; ++taken) {
        if (events_[taken].step.kind == wanted) {
            ++taken;
            return true;
        }
    }
    // Otherwise the next to come.
    while (happened_ < events_.size()) {
        const double time = due();
        clock::WaitUntil(time);
        // Looked up before happen() moves happened_ on.
        const bool found = events_[happened_].step.kind == wanted;
        // No reading saw it come: it happens as the program takes it.
        happen(found ? std::fmax(time, clock::Now()) : time);
        // Keeps this caller's position level with the timeline, so events passed over here are not
        // offered to it again.
        taken = happened_;
        if (found) return true;
    }
    return false;
}

}  // namespace vantry::gfx
