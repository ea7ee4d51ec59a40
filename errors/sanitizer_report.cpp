// SPDX-License-Identifier: Zlib
// The sanitizers' reports in short: the report's first error (AddressSanitizer's "ERROR:" line,
// LeakSanitizer's leaks, UndefinedBehaviorSanitizer's "runtime error:"), the details below it
// that a beginner needs (what was read or written, the block or variable, how far past it), and
// its first stack, whose frames name their functions and source lines.
// May use: the standard library only.
#include "errors/sanitizer_report.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/trace.h"

namespace vantry::trace {
namespace {

using Lines = std::vector<std::string_view>;

Lines SplitLines(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimmedStart(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The number at the start of `text` (after `prefix`, when it is there), which is then moved past it.
std::optional<std::int64_t> TakeNumber(std::string_view &text, std::string_view prefix = {}) {
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(size_t(end - text.data()));
    return value;
}

// The number that follows the first `marker` in `line`.
std::optional<std::int64_t> NumberAfter(std::string_view line, std::string_view marker) {
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    line.remove_prefix(at + marker.size());
    return TakeNumber(line);
}

// The first quoted ('...') text after `marker` in `line`.
std::string_view QuotedAfter(std::string_view line, std::string_view marker = {}) {
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return {};
    const size_t open = line.find('\'', at + marker.size());
    const size_t close = open == std::string_view::npos ? open : line.find('\'', open + 1);
    if (close == std::string_view::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

std::string Count(std::int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Bytes(std::int64_t n) {
    return Count(n, "byte", "bytes");
}

// --- Stacks ---------------------------------------------------------------------------------

// A line of a stack: "    #3 0x55fca4656dd1 in Report(int) /home/ann/lab/main.cpp:15", or
// "in main (/home/ann/lab/build/main+0x1be5)" where the binary has no debug information.
struct Frame {
    std::string_view function, file;
    int line = 0;
};

bool IsFrameLine(std::string_view line) {
    line = TrimmedStart(line);
    return line.size() > 1 && line[0] == '#' && line[1] >= '0' && line[1] <= '9';
}

Frame ParseFrame(std::string_view line) {
    Frame frame;
    const size_t in = line.find(" in ");
    if (in == std::string_view::npos) return frame;  // Not even a function's name.
    std::string_view rest = line.substr(in + 4);
    if (rest.ends_with(')') && Contains(rest, " (")) {  // A binary and an offset, no source.
        frame.function = rest.substr(0, rest.rfind(" ("));
        return frame;
    }
    // A function's name has no " /" in it; a folder's name may have spaces in it.
    size_t split = rest.find(" /");
    if (split == std::string_view::npos) split = rest.rfind(' ');
    if (split == std::string_view::npos) return frame;
    frame.function = rest.substr(0, split);
    std::string_view location = rest.substr(split + 1);
    // FILE:LINE or FILE:LINE:COLUMN.
    for (int field = 0; field < 2; ++field) {
        const size_t colon = location.rfind(':');
        if (colon == std::string_view::npos) break;
        std::string_view digits = location.substr(colon + 1);
        const std::optional<std::int64_t> number = TakeNumber(digits);
        if (!number || !digits.empty()) break;
        frame.line = int(*number);
        location = location.substr(0, colon);
    }
    if (frame.line > 0) frame.file = location;
    return frame;
}

// The stack that starts at the first frame line at or after `from`: its frames, innermost first.
std::vector<Frame> StackFrom(const Lines &lines, size_t from) {
    while (from < lines.size() && !IsFrameLine(lines[from])) ++from;
    std::vector<Frame> stack;
    for (; from < lines.size() && IsFrameLine(lines[from]); ++from) stack.push_back(ParseFrame(lines[from]));
    return stack;
}

// The runtimes and the C library name their sources relative to where they were built
// ("../sysdeps/nptl/..."); a program's are named in full.
bool IsStudents(const Frame &frame) {
    return frame.line > 0 && frame.file.starts_with('/') && IsStudentSource(frame.file);
}

bool HasStudentFrame(const std::vector<Frame> &stack) {
    for (const Frame &frame : stack) {
        if (IsStudents(frame)) return true;
    }
    return false;
}

std::string StudentLines(const std::vector<Frame> &stack) {
    std::string lines, previous;
    int reported = 0;
    for (const Frame &frame : stack) {
        if (!IsStudents(frame)) continue;
        std::string line = AtLine(frame.file, frame.line, frame.function);
        if (line == previous) continue;  // A function that calls itself, once.
        lines += line;
        previous = std::move(line);
        if (++reported == kReportedFrames) break;
    }
    return lines;
}

// Whether a stack's innermost frame is C++'s delete rather than C's free.
bool ByDelete(const std::vector<Frame> &stack) {
    return !stack.empty() && stack.front().function.starts_with("operator delete");
}

// The line at or after `from` that contains `marker`, or lines.size().
size_t Find(const Lines &lines, std::string_view marker, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (Contains(lines[i], marker)) return i;
    }
    return lines.size();
}

// --- AddressSanitizer ----------------------------------------------------------------------

// The memory a bad access was at or near, as the lines under the error describe it.
struct Place {
    std::string what;       // "a block of 12 bytes", "the local variable 'board' (12 bytes)"
    enum Side { Unknown, Inside, After, Before, Across } side = Unknown;
    std::int64_t distance = 0;  // bytes past the end (After) or before the start (Before)
};

// "0x602000001c3c is located 0 bytes to the right of 12-byte region [...]" (or "0 bytes after")
// and the like for
// global variables; then "[32, 44) 'board' (line 8) <== Memory access at offset 44 overflows
// this variable" for a variable on the stack.
Place FindPlace(const Lines &lines, size_t from) {
    Place place;
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (Contains(line, " is located ") && (Contains(line, "-byte region") || Contains(line, "global variable"))) {
            std::string_view rest = line.substr(line.find(" is located ") + 12);
            const std::optional<std::int64_t> distance = TakeNumber(rest);
            if (!distance) continue;
            place.distance = *distance;
            // Older runtimes say "to the right of" and "to the left of", newer ones (GCC 14's)
            // "after" and "before".
            place.side = rest.starts_with(" bytes to the right of") || rest.starts_with(" bytes after ") ? Place::After
                         : rest.starts_with(" bytes to the left of") || rest.starts_with(" bytes before ")
                             ? Place::Before
                             : Place::Inside;
            if (Contains(line, "global variable")) {
                place.what = "the global variable '" + std::string(QuotedAfter(line, "global variable")) + "'";
                if (const auto size = NumberAfter(line, ") of size ")) place.what += " (" + Bytes(*size) + ")";
            } else if (const size_t region = line.find("-byte region"); region != std::string_view::npos) {
                const size_t start = line.rfind(' ', region) + 1;
                std::string_view digits = line.substr(start, region - start);
                if (const auto size = TakeNumber(digits)) place.what = "a block of " + Bytes(*size);
            }
            return place;
        }
        if (Contains(line, "<== Memory access at offset")) {
            std::string_view range = TrimmedStart(line);
            const std::optional<std::int64_t> begin = TakeNumber(range, "[");
            const std::optional<std::int64_t> end = TakeNumber(range, ", ");
            const std::optional<std::int64_t> offset = NumberAfter(line, "Memory access at offset ");
            if (!begin || !end || !offset) continue;
            place.what = "the local variable '" + std::string(QuotedAfter(line)) + "' (" + Bytes(*end - *begin) + ")";
            if (Contains(line, "partially")) {
                place.side = Place::Across;
            } else if (Contains(line, "overflows this variable")) {
                place.side = Place::After;
                place.distance = *offset - *end;
            } else if (Contains(line, "underflows this variable")) {
                place.side = Place::Before;
                place.distance = *begin - *offset;
            } else {
                place.side = Place::Inside;
            }
            return place;
        }
    }
    return place;
}

// "the program read 4 bytes just past the end of a block of 12 bytes"
std::string OutOfBounds(std::string_view access, const Place &place) {
    std::string words = "the program " + std::string(access);
    if (place.what.empty() || place.side == Place::Unknown || place.side == Place::Inside) {
        return words + " outside the memory it was given";
    }
    if (place.side == Place::Across) return words + " that run past the end of " + place.what;
    if (place.side == Place::After) {
        words += place.distance == 0 ? " just past the end of " : ", " + Bytes(place.distance) + " past the end of ";
    } else {
        words += ", " + Bytes(place.distance) + " before the start of ";
    }
    return words + place.what;
}

// "new []" is new[], "operator delete" delete; malloc and free as they are.
std::string AllocatorName(std::string_view name) {
    if (name.starts_with("operator ")) name.remove_prefix(9);
    std::string plain;
    for (char c : name) {
        if (c != ' ') plain += c;
    }
    return plain;
}

std::string Releaser(std::string_view maker) {
    if (maker == "new") return "delete";
    if (maker == "new[]") return "delete[]";
    return "free";
}

// The kind of error, as the report's last line names it ("SUMMARY: AddressSanitizer:
// heap-buffer-overflow ..."), or as its first line does when the report was cut short.
std::string_view AddressErrorKind(const Lines &lines, std::string_view description) {
    const size_t summary = Find(lines, "SUMMARY: AddressSanitizer: ");
    std::string_view kind = summary < lines.size()
                                ? lines[summary].substr(lines[summary].find("SUMMARY: AddressSanitizer: ") + 27)
                                : description;
    if (kind.starts_with("attempting double-free")) return "double-free";
    if (kind.starts_with("attempting free on address which was not malloc()-ed")) return "bad-free";
    return kind.substr(0, kind.find_first_of(" :"));
}

std::string AddressError(const Lines &lines, size_t errorLine) {
    std::string_view description = lines[errorLine].substr(lines[errorLine].find("AddressSanitizer: ") + 18);
    while (description.ends_with(':') || description.ends_with(' ')) description.remove_suffix(1);
    const std::string_view kind = AddressErrorKind(lines, description);
    const std::vector<Frame> stack = StackFrom(lines, errorLine + 1);

    // "READ of size 4 at 0x602000001c3c thread T0"
    std::string access;
    if (const size_t at = Find(lines, " of size ", errorLine + 1); at < lines.size() && at <= errorLine + 2) {
        const std::string_view line = TrimmedStart(lines[at]);
        if (const auto size = NumberAfter(line, " of size ")) {
            access = std::string(line.starts_with("WRITE") ? "wrote " : "read ") + Bytes(*size);
        }
    }
    const Place place = FindPlace(lines, errorLine + 1);
    const size_t freedAt = Find(lines, "freed by thread", errorLine + 1);
    const bool freedByDelete = ByDelete(StackFrom(lines, freedAt + 1));

    std::string words;
    if (kind == "heap-buffer-overflow" || kind == "stack-buffer-overflow" || kind == "stack-buffer-underflow" ||
        kind == "global-buffer-overflow") {
        if (!access.empty()) words = OutOfBounds(access, place);
    } else if (kind == "heap-use-after-free") {
        if (!access.empty() && place.what.starts_with("a block")) {
            words = "the program " + access + " of " + place.what + " after it was " +
                    (freedByDelete ? "deleted" : "freed");
        }
    } else if (kind == "stack-use-after-scope" || kind == "stack-use-after-return") {
        if (!access.empty() && place.what.starts_with("the local variable")) {
            const std::string variable = place.what.substr(0, place.what.find(" ("));
            words = "the program " + access + " of " + variable +
                    (kind == "stack-use-after-scope" ? " after the block that declares it had ended"
                                                     : " after its function had returned");
        }
    } else if (kind == "double-free") {
        const bool byDelete = ByDelete(stack);
        if (place.what.starts_with("a block")) {
            words = std::string(byDelete ? "the program deleted " : "the program freed ") + place.what + " that was " +
                    (byDelete ? "deleted" : "freed") + " already";
        }
    } else if (kind == "bad-free") {
        words = ByDelete(stack) ? "the program deleted memory that new did not make"
                                : "the program freed memory that malloc did not make";
        if (!place.what.empty() && !place.what.starts_with("a block")) {
            words += ": " + place.what.substr(0, place.what.find(" ("));
        }
    } else if (kind == "alloc-dealloc-mismatch") {
        // "alloc-dealloc-mismatch (operator new [] vs operator delete) on 0x602000001c30"
        const size_t open = description.find('('), vs = description.find(" vs "), close = description.find(')');
        if (open < vs && vs < close && close != std::string_view::npos) {
            const std::string maker = AllocatorName(description.substr(open + 1, vs - open - 1));
            const std::string releaser = AllocatorName(description.substr(vs + 4, close - vs - 4));
            words = "a block made with " + maker + " was released with " + releaser + ", not with " + Releaser(maker);
        }
    }
    const std::string said = words.empty() ? std::string(description) : std::string(kind) + ": " + words;
    return "Error: " + said + "\n" + StudentLines(stack);
}

// --- LeakSanitizer -------------------------------------------------------------------------

// "Direct leak of 40 byte(s) in 1 object(s) allocated from:" and its stack, for each leak;
// those with a frame of the student's make the report, the libraries' own are left out.
std::string Leaks(const Lines &lines, size_t errorLine) {
    std::int64_t bytes = 0, blocks = 0;
    std::vector<Frame> first;
    bool firstIsDirect = false;
    for (size_t i = errorLine + 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const bool direct = line.starts_with("Direct leak of ");
        if (!direct && !line.starts_with("Indirect leak of ")) continue;
        line.remove_prefix(direct ? 15 : 17);
        const std::optional<std::int64_t> size = TakeNumber(line);
        const std::optional<std::int64_t> objects = NumberAfter(line, " in ");
        std::vector<Frame> stack = StackFrom(lines, i + 1);
        if (!size || !objects || !HasStudentFrame(stack)) continue;
        bytes += *size;
        blocks += *objects;
        if (first.empty() || (direct && !firstIsDirect)) {
            first = std::move(stack);
            firstIsDirect = direct;
        }
    }
    if (blocks == 0) return "";
    const std::string words = blocks == 1 ? "a block of " + Bytes(bytes) + " was never deleted; it was made"
                                          : std::to_string(blocks) + " blocks (" + Bytes(bytes) +
                                                " in all) were never deleted; one of them was made";
    return "Error: memory leak: " + words + "\n" + StudentLines(first);
}

// --- UndefinedBehaviorSanitizer ------------------------------------------------------------

// A type as UBSan names it ('const int', 'struct Node', 'long unsigned int'), as a student
// writes it: int, Node, unsigned long.
std::string Readable(std::string_view type) {
    for (std::string_view word : {"const ", "volatile ", "struct ", "class ", "union ", "enum "}) {
        if (type.starts_with(word)) type.remove_prefix(word.size());
    }
    const struct {
        std::string_view gcc, written;
    } names[] = {{"long int", "long"},
                 {"long unsigned int", "unsigned long"},
                 {"long long int", "long long"},
                 {"long long unsigned int", "unsigned long long"},
                 {"short int", "short"},
                 {"short unsigned int", "unsigned short"}};
    for (const auto &name : names) {
        if (type == name.gcc) return std::string(name.written);
    }
    return std::string(type);
}

// "an int", "a Node"
std::string WithArticle(std::string_view type) {
    const std::string name = Readable(type);
    const bool vowel = !name.empty() && std::string_view("aeiouAEIOU").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

// "5 ints" for 'int [5]'; "4 elements of type 'Cell [4]'" for 'Cell [4][4]'.
std::string Elements(std::int64_t count, std::string_view element) {
    const std::string name = Readable(element);
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == ':' || c == ' ';
        if (!plain) return std::to_string(count) + " elements of type '" + std::string(element) + "'";
    }
    return std::to_string(count) + " " + name + "s";
}

// What an access through a pointer did to an object of `type`, by the words UBSan begins with:
// "read an int", "used a member of a Node".
std::string PointerUse(std::string_view message, std::string_view type) {
    if (message.starts_with("load of")) return "read " + WithArticle(type);
    if (message.starts_with("store to")) return "wrote " + WithArticle(type);
    if (message.starts_with("member access within")) return "used a member of " + WithArticle(type);
    if (message.starts_with("member call on")) return "called a member function of " + WithArticle(type);
    return "made a reference to " + WithArticle(type);
}

std::string UndefinedWords(std::string_view message) {
    const std::string_view type = QuotedAfter(message, "type ");
    constexpr std::string_view kCannot = " cannot be represented in type";
    if (message.starts_with("signed integer overflow: ") && Contains(message, kCannot)) {
        const std::string_view operation = message.substr(25, message.find(kCannot) - 25);
        return "signed-integer-overflow: the result of " + std::string(operation) + " does not fit in " +
               WithArticle(type);
    }
    if (message.starts_with("negation of ") && Contains(message, kCannot)) {
        const std::string_view value = message.substr(12, message.find(kCannot) - 12);
        return "signed-integer-overflow: the result of -(" + std::string(value) + ") does not fit in " +
               WithArticle(type);
    }
    if (message.starts_with("division of ") && Contains(message, " by ") && Contains(message, kCannot)) {
        const size_t by = message.find(" by ");
        const std::string_view dividend = message.substr(12, by - 12);
        const std::string_view divisor = message.substr(by + 4, message.find(kCannot) - by - 4);
        return "signed-integer-overflow: the result of " + std::string(dividend) + " / " + std::string(divisor) +
               " does not fit in " + WithArticle(type);
    }
    if (message.starts_with("shift exponent ")) {
        std::string_view rest = message.substr(15);
        const std::optional<std::int64_t> exponent = TakeNumber(rest);
        if (exponent && rest == " is negative") {
            return "invalid shift: a shift by a negative number of bits (" + std::to_string(*exponent) + ")";
        }
        if (const auto bits = NumberAfter(rest, " is too large for "); exponent && bits) {
            return "invalid shift: " + WithArticle(type) + " has " + std::to_string(*bits) +
                   " bits and cannot be shifted by " + std::to_string(*exponent);
        }
    }
    if (message.starts_with("left shift of negative value ")) {
        return "invalid shift: a negative value (" + std::string(message.substr(29)) + ") shifted left";
    }
    if (message.starts_with("left shift of ") && Contains(message, " places cannot be represented")) {
        const std::string_view shift = message.substr(14, message.find(" places") - 14);
        const size_t by = shift.find(" by ");
        if (by != std::string_view::npos) {
            return "invalid shift: " + std::string(shift.substr(0, by)) + " shifted left by " +
                   std::string(shift.substr(by + 4)) + " places does not fit in " + WithArticle(type);
        }
    }
    if (Contains(message, " null pointer of type ")) {
        const std::string use = PointerUse(message, type);
        return "null pointer: the program " + use +
               (message.starts_with("reference binding") ? " from a null pointer" : " through a null pointer");
    }
    if (Contains(message, " misaligned address ")) {
        if (const auto alignment = NumberAfter(message, ", which requires ")) {
            return "misaligned access: the program " + PointerUse(message, type) +
                   " at an address that is not a multiple of " + std::to_string(*alignment);
        }
    }
    if (message.starts_with("index ") && Contains(message, " out of bounds for type ")) {
        std::string_view rest = message.substr(6);
        const std::optional<std::int64_t> index = TakeNumber(rest);
        const size_t open = type.find(" [");
        if (index && open != std::string_view::npos) {
            std::string_view dimension = type.substr(open + 2);
            const std::optional<std::int64_t> count = TakeNumber(dimension);
            if (count && dimension.starts_with(']')) {
                std::string element(type.substr(0, open));
                if (dimension.size() > 1) element += " " + std::string(dimension.substr(1));
                return "index out of bounds: index " + std::to_string(*index) + " used on an array of " +
                       Elements(*count, element) + " (its indexes go from 0 to " + std::to_string(*count - 1) + ")";
            }
        }
    }
    if (message == "division by zero") return "division by zero: the program divided an integer by zero";
    return "undefined behavior: " + std::string(message);
}

// "/home/ann/lab/main.cpp:5:49: runtime error: division by zero", then the stack (unless the
// stack traces are turned off: then the line's own place).
std::string Undefined(const Lines &lines, size_t errorLine) {
    const std::string_view line = lines[errorLine];
    const size_t marker = line.find(": runtime error: ");
    std::string at = StudentLines(StackFrom(lines, errorLine + 1));
    if (at.empty()) {
        std::string_view where = line.substr(0, marker);
        Frame frame;  // FILE:LINE:COLUMN
        const size_t column = where.rfind(':');
        const size_t lineNumber = column == std::string_view::npos ? column : where.rfind(':', column - 1);
        if (lineNumber != std::string_view::npos) {
            std::string_view digits = where.substr(lineNumber + 1, column - lineNumber - 1);
            if (const auto number = TakeNumber(digits)) {
                frame.file = where.substr(0, lineNumber);
                frame.line = int(*number);
                if (IsStudents(frame)) at = AtLine(frame.file, frame.line, "");
            }
        }
    }
    return "Error: " + UndefinedWords(line.substr(marker + 17)) + "\n" + at;
}

}  // namespace

std::string SummariseSanitizerReport(std::string_view report, std::string_view reportFile) {
    const Lines lines = SplitLines(report);
    std::string summary;
    for (size_t i = 0; i < lines.size() && summary.empty(); ++i) {
        const std::string_view line = lines[i];
        if (Contains(line, "ERROR: LeakSanitizer: detected memory leaks")) {
            summary = Leaks(lines, i);
            break;  // A leak report that is not the student's is no report.
        }
        if (Contains(line, "LeakSanitizer has encountered a fatal error")) {
            summary = "Error: memory leak check: LeakSanitizer could not run (it cannot under a debugger or strace)\n";
        } else if (Contains(line, "ERROR: AddressSanitizer: ")) {
            summary = AddressError(lines, i);
        } else if (Contains(line, ": runtime error: ")) {
            summary = Undefined(lines, i);
        }
    }
    if (summary.empty()) return "";
    return summary + "  (the sanitizer's full report: " + std::string(reportFile) + ")\n";
}

}  // namespace vantry::trace
