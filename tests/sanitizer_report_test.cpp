// SPDX-License-Identifier: Zlib
// The short form of the sanitizers' reports that a checked build shows. The reports in
// sanitizer_reports/ were written by small faulty programs (each file names its source), built
// as checked builds and run in the terminal host; only their paths were changed afterwards: the
// student's sources are under /home/ann/, Vantry's under @VANTRY_ROOT@, which stands for this
// source tree.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "errors/sanitizer_report.h"

namespace {

// No test here writes a file by this name. The name is only passed to the summariser as its second
// argument and expected back in kReportLine, so the two constants must spell the same path.
constexpr const char *kReportFile = "/tmp/vantry-check.4242.txt";
// Ends a summary that has something to say; an empty summary goes without it. The expected lines
// before it all end in a newline, so it can be appended as it stands.
constexpr const char *kReportLine = "  (the sanitizer's full report: /tmp/vantry-check.4242.txt)\n";

// Works on its own copy of the text, so the caller's sample is unchanged, and gives that copy back
// as it was when nothing matches. `from` must not be empty: an empty string is found at every
// position and the loop would never end.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    // The search goes on after the inserted text, not inside it, so a `to` that contains `from` is
    // not replaced again. With "aa", "a" and "ba", the first pass gives "baa", the next search
    // starts at 2 and gives "baba", and the one from 4 finds nothing.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Takes the sample's name without folder or extension. A file that cannot be opened leaves the
// stream empty, which is reported as a failure naming the sample. The check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value, so the caller still goes on, with
// an empty report.
std::string Sample(const std::string &name) {
    std::ifstream file(std::string(VANTRY_SANITIZER_REPORTS) + "/" + name + ".txt");
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "no sample report " << name;
    // Puts this tree's real root where the sample has its placeholder, so that frames in Vantry's
    // own sources carry the path they would have in a report written here. Without it those frames
    // would show a path that exists nowhere.
    return Replaced(text.str(), "@VANTRY_ROOT@", VANTRY_SOURCE_ROOT);
}

// The tests all reach the summariser through here, with the same file name, which is why one
// kReportLine serves every expectation.
std::string Summary(const std::string &report) {
    return vantry::trace::SummariseSanitizerReport(report, kReportFile);
}

// One sample report and the summary it must give. The sample is named as Sample() takes it.
struct Case {
    const char *sample;
    // A std::string where the name is a plain pointer, so that kReportLine can be added to it with
    // +.
    std::string lines;  // Without the report's line, which follows them.
};

// Takes the cases from `begin` up to but not including `end`. The whole text is compared, so an
// extra, missing or reordered at-line fails, and a failed case does not stop those after it. Since
// kReportLine is always added, a sample whose summary should be empty cannot go through here.
void ExpectSummaries(const Case *begin, const Case *end) {
    for (const Case *c = begin; c != end; ++c) {
        EXPECT_EQ(Summary(Sample(c->sample)), c->lines + kReportLine) << "sample " << c->sample;
    }
}

}  // namespace

// The expected lines fix the wording as well as the facts: "just past the end" where the access
// starts right at the block's end, but a distance where it starts further on, as with 8 bytes past
// a block of 32; and "1 byte" in the singular. At-lines run from the innermost call outwards, with
// the file's name but not its folder.
TEST(SanitizerSummary, AddressSanitizerErrors) {
    const Case cases[] = {
        {"heap-read",
         "Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12 bytes\n"
         "  at heap_read.cpp:6 in Total\n"
         "  at heap_read.cpp:10 in Average\n"
         "  at heap_read.cpp:15 in Report\n"},
        {"heap-write",
         "Error: heap-buffer-overflow: the program wrote 8 bytes, 8 bytes past the end of a block of 32 bytes\n"
         "  at heap_write.cpp:5 in Fill\n"
         "  at heap_write.cpp:11 in Main\n"},
        {"heap-before",
         "Error: heap-buffer-overflow: the program read 1 byte, 1 byte before the start of a block of 10 bytes\n"
         "  at heap_before.cpp:4 in Previous\n"
         "  at heap_before.cpp:8 in Main\n"},
        {"stack-write",
         "Error: stack-buffer-overflow: the program wrote 4 bytes just past the end of the local variable 'board' "
         "(12 bytes)\n"
         "  at stack_write.cpp:4 in Clear\n"
         "  at stack_write.cpp:9 in Main\n"},
        {"global-read",
         "Error: global-buffer-overflow: the program read 4 bytes just past the end of the global variable 'table' "
         "(16 bytes)\n"
         "  at global_read.cpp:5 in Look\n"
         "  at global_read.cpp:7 in Main\n"},
        {"use-after-free",
         "Error: heap-use-after-free: the program read 4 bytes of a block of 40 bytes after it was deleted\n"
         "  at use_after_free.cpp:13 in Main\n"},
        {"after-scope",
         "Error: stack-use-after-scope: the program read 4 bytes of the local variable 'x' after the block that "
         "declares it had ended\n"
         "  at stack_scope.cpp:9 in Main\n"},
        {"double-free",
         "Error: double-free: the program deleted a block of 20 bytes that was deleted already\n"
         "  at double_free.cpp:3 in Release\n"
         "  at double_free.cpp:8 in Main\n"},
        {"new-array-delete",
         "Error: alloc-dealloc-mismatch: a block made with new[] was released with delete, not with delete[]\n"
         "  at mismatch.cpp:5 in Main\n"},
        {"delete-local",
         "Error: bad-free: the program deleted memory that new did not make: the local variable 'x'\n"
         "  at delete_local.cpp:6 in Main\n"},
        // Any other kind: the sanitizer's own line.
        {"overlap",
         "Error: memcpy-param-overlap: memory ranges [0x7f4cb08000c1,0x7f4cb08000c9) and "
         "[0x7f4cb08000c0, 0x7f4cb08000c8) overlap\n"
         "  at overlap.cpp:4 in Shift\n"
         "  at overlap.cpp:9 in Main\n"},
        {"space-in-path",
         "Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 8 bytes\n"
         "  at main.cpp:4 in Last\n"
         "  at main.cpp:8 in Main\n"},
    };
    ExpectSummaries(std::begin(cases), std::end(cases));
}

// Newer runtimes (GCC 14's) say where in words of their own: "after" and "before" a region.
TEST(SanitizerSummary, NewerRuntimesWordsForWhere) {
    // The samples have the older runtimes' words, so the newer report is made from one by changing
    // that phrase alone. The expected sentence is the one heap-read gives in its older wording.
    const std::string after = Replaced(Sample("heap-read"), "bytes to the right of", "bytes after");
    // Only the first line is compared; the at-lines of this sample are checked with the other
    // AddressSanitizer errors.
    EXPECT_EQ(Summary(after).substr(0, Summary(after).find('\n')),
              "Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12 bytes");
    // The same for the other side of a block, where the distance must survive the change of words:
    // still 1 byte before the start.
    const std::string before = Replaced(Sample("heap-before"), "bytes to the left of", "bytes before");
    EXPECT_EQ(Summary(before).substr(0, Summary(before).find('\n')),
              "Error: heap-buffer-overflow: the program read 1 byte, 1 byte before the start of a block of 10 bytes");
}

// Whole reports, one for each kind, with the values checked as well as the wording. In the
// overflow sample 13 * 479001600 is 6227020800, beyond an int's 2147483647; in the index sample an
// array of 5 ends at index 4, so index 5 is the first one outside.
TEST(SanitizerSummary, UndefinedBehaviour) {
    const Case cases[] = {
        // A function that calls itself shows once.
        {"overflow",
         "Error: signed-integer-overflow: the result of 13 * 479001600 does not fit in an int\n"
         "  at overflow.cpp:6 in Factorial\n"
         "  at overflow.cpp:10 in Main\n"},
        {"shift",
         "Error: invalid shift: an int has 32 bits and cannot be shifted by 32\n"
         "  at shift.cpp:5 in Bit\n"
         "  at shift.cpp:9 in Main\n"},
        {"null-store",
         "Error: null pointer: the program wrote an int through a null pointer\n"
         "  at null_store.cpp:5 in Set\n"
         "  at null_store.cpp:10 in Main\n"},
        {"null-member",
         "Error: null pointer: the program used a member of a Node through a null pointer\n"
         "  at null_member.cpp:8 in Second\n"
         "  at null_member.cpp:12 in Main\n"},
        {"misaligned",
         "Error: misaligned access: the program read an int at an address that is not a multiple of 4\n"
         "  at misaligned.cpp:3 in ReadInt\n"
         "  at misaligned.cpp:7 in Main\n"},
        {"index",
         "Error: index out of bounds: index 5 used on an array of 5 ints (its indexes go from 0 to 4)\n"
         "  at bounds.cpp:5 in Mark\n"
         "  at bounds.cpp:9 in Main\n"},
        {"divide",
         "Error: division by zero: the program divided an integer by zero\n"
         "  at divide.cpp:5 in Share\n"
         "  at divide.cpp:9 in Main\n"},
        // Any other kind: the sanitizer's own line.
        {"bad-bool",
         "Error: undefined behavior: load of value 7, which is not a valid value for type 'bool'\n"
         "  at bad_bool.cpp:7 in Flag\n"
         "  at bad_bool.cpp:12 in Main\n"},
    };
    ExpectSummaries(std::begin(cases), std::end(cases));
}

// The messages that UndefinedBehaviorSanitizer words differently for other operands and types,
// on the first line of a report; the rest of the line is what the divide sample has.
TEST(SanitizerSummary, UndefinedBehaviourWording) {
    // Starts at the newline itself, so a new first line can be put straight in front and the stack
    // below it stays whole. An empty sample would have no newline, and substr would then throw,
    // which fails the test.
    const std::string rest = Sample("divide").substr(Sample("divide").find('\n'));
    // Types are expected as a student writes them: 'long int' as long, 'struct Grid' as Grid,
    // 'const double' as double, with "a" or "an" to suit. For 'Cell [4][4]' the index applies to
    // the outer array, so the elements are themselves of type 'Cell [4]' and the indexes go from 0
    // to 3.
    const struct {
        // `message` is what follows "runtime error: " in the report, and `said` what follows
        // "Error: " in the summary.
        const char *message, *said;
    } cases[] = {
        {"signed integer overflow: -2147483648 - 1 cannot be represented in type 'int'",
         "signed-integer-overflow: the result of -2147483648 - 1 does not fit in an int"},
        {"signed integer overflow: 9223372036854775807 + 1 cannot be represented in type 'long int'",
         "signed-integer-overflow: the result of 9223372036854775807 + 1 does not fit in a long"},
        {"negation of -2147483648 cannot be represented in type 'int'; cast to an unsigned type to negate this "
         "value to itself",
         "signed-integer-overflow: the result of -(-2147483648) does not fit in an int"},
        {"division of -2147483648 by -1 cannot be represented in type 'int'",
         "signed-integer-overflow: the result of -2147483648 / -1 does not fit in an int"},
        {"shift exponent -1 is negative", "invalid shift: a shift by a negative number of bits (-1)"},
        {"shift exponent 64 is too large for 64-bit type 'long long unsigned int'",
         "invalid shift: an unsigned long long has 64 bits and cannot be shifted by 64"},
        {"load of null pointer of type 'const double'",
         "null pointer: the program read a double through a null pointer"},
        {"member call on null pointer of type 'struct Grid'",
         "null pointer: the program called a member function of a Grid through a null pointer"},
        {"reference binding to null pointer of type 'Item'",
         "null pointer: the program made a reference to an Item from a null pointer"},
        {"store to misaligned address 0x7ffd3a2b for type 'long int', which requires 8 byte alignment",
         "misaligned access: the program wrote a long at an address that is not a multiple of 8"},
        {"member access within misaligned address 0x55d1 for type 'struct Point', which requires 4 byte alignment",
         "misaligned access: the program used a member of a Point at an address that is not a multiple of 4"},
        {"index -1 out of bounds for type 'double [3]'",
         "index out of bounds: index -1 used on an array of 3 doubles (its indexes go from 0 to 2)"},
        {"index 4 out of bounds for type 'Cell [4][4]'",
         "index out of bounds: index 4 used on an array of 4 elements of type 'Cell [4]' (its indexes go from 0 to 3)"},
    };
    for (const auto &c : cases) {
        // The place in front of the message is in the same source file as the divide sample's, so
        // the new first line agrees with the frames in `rest`.
        const std::string report = "/home/ann/lab3/divide.cpp:5:49: runtime error: " + std::string(c.message) + rest;
        const std::string summary = Summary(report);
        EXPECT_EQ(summary.substr(0, summary.find('\n')), "Error: " + std::string(c.said)) << c.message;
        // The function's name stands only in `rest`, so finding it shows that the stack is still
        // read whatever the message says.
        EXPECT_NE(summary.find("  at divide.cpp:5 in Share\n"), std::string::npos) << summary;
    }
}

// Covers the three outcomes: leaks of the student's, counted and added up when there are several;
// leaks of a library's alone, which give an empty summary without even kReportLine and so are
// compared directly; and a leak check that could not run, which is reported with no at-line.
TEST(SanitizerSummary, LeaksOfTheStudentsOwn) {
    const Case cases[] = {
        {"leak",
         "Error: memory leak: 2 blocks (56 bytes in all) were never deleted; one of them was made\n"
         "  at leak.cpp:14 in Main\n"},
        // The font library's own leaks are neither counted nor shown.
        {"leak-with-library",
         "Error: memory leak: a block of 32 bytes was never deleted; it was made\n"
         "  at leak_mixed.cpp:5 in Label\n"
         "  at leak_mixed.cpp:9 in Main\n"},
    };
    ExpectSummaries(std::begin(cases), std::end(cases));
    // Leaks of the libraries' alone are no mistake of the student's.
    EXPECT_EQ(Summary(Sample("library-leak")), "");
    // Under strace LeakSanitizer cannot stop the program's threads, and stops the program.
    EXPECT_EQ(Summary(Sample("leak-check-failed")),
              std::string("Error: memory leak check: LeakSanitizer could not run (it cannot under a debugger or "
                          "strace)\n") +
                  kReportLine);
}

// Neither an empty report nor a runtime's warning on its own counts as a mistake, so the result is
// empty and kReportLine is missing too.
TEST(SanitizerSummary, NothingToReport) {
    EXPECT_EQ(Summary(""), "");
    EXPECT_EQ(Summary("==4242==WARNING: ASan doesn't fully support makecontext/swapcontext functions and may "
                      "produce false positives in some cases!\n"),
              "");
}

// Where a mistake is in no source of the student's (Vantry's or an installed library's), the
// report says what happened, with no at-line.
TEST(SanitizerSummary, NoFrameOfTheStudents) {
    // One path under Vantry's root and one among the installed headers. The first is joined by the
    // preprocessor's rule for adjacent literals, so VANTRY_SOURCE_ROOT must be a string literal.
    for (const char *elsewhere : {VANTRY_SOURCE_ROOT "/graphics/lines.cpp", "/usr/include/c++/12/bits/stl_vector.h"}) {
        // Only the path changes; functions and line numbers stay. The three at-lines that
        // heap-read otherwise gives must therefore vanish because of where the source lies.
        const std::string report = Replaced(Sample("heap-read"), "/home/ann/lab3/heap_read.cpp", elsewhere);
        EXPECT_EQ(Summary(report), std::string("Error: heap-buffer-overflow: the program read 4 bytes just past the "
                                               "end of a block of 12 bytes\n") +
                                       kReportLine)
            << elsewhere;
    }
}

// A report cut short (the process was killed as it wrote it) still says what kind of mistake it was.
TEST(SanitizerSummary, ReportCutShort) {
    // Cuts at the first "#1", which belongs to the stack of the faulty access, so the error's
    // heading and frame #0 are left. The description of the block comes later in a report and is
    // lost with the rest.
    const std::string whole = Sample("heap-read");
    const size_t firstFrame = whole.find("    #1 ");
    const std::string summary = Summary(whole.substr(0, firstFrame));
    // rfind with position 0 matches only at the very start. The comparison stops after "4 bytes"
    // because the block's size, 12 bytes in the whole report, is in the part cut off.
    EXPECT_EQ(summary.rfind("Error: heap-buffer-overflow: the program read 4 bytes", 0), 0u) << summary;
    // Frame #0 was kept, so its at-line must still appear.
    EXPECT_NE(summary.find("  at heap_read.cpp:6 in Total\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find(kReportLine), std::string::npos) << summary;
}
