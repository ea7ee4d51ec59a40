// SPDX-License-Identifier: Zlib
// The console's window and text view and the platform layer under them, headless: the view driven
// with QtTest's key clicks over real pipes, its zoom and find bar, the window on a known offscreen
// screen, UTF-8 and Mac OS Roman both ways, the steps, searches and file writes of zoom, find and
// save, and the file handles.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vantry/console.h>

#include "common/mac_roman.h"
#include "common/replace_file.h"
#include "common/utf8.h"
#include "console/console_text_view.h"
#include "console/text_search.h"
#include "console/text_size.h"
#include "console/framework/framework_app.h"
#include "console/framework/qt/qt_text_view.h"

using namespace vantry;
using namespace vantry::console;

namespace {

using fw::detail::QtTextView;

std::string Utf8(const std::u16string &text) {
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())).toStdString();
}

// Runs the event loop until done() holds; false if it never did within the time.
bool PumpUntil(const std::function<bool()> &done, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(1);
    }
    return true;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        ASSERT_GT(n, 0);
        bytes.remove_prefix(std::size_t(n));
    }
}

// Reads until `count` bytes came or nothing came for a while.
std::string ReadBytes(int fd, std::size_t count) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20000) != 1) break;
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

// Runs work on a thread of its own, as the student's code runs, while the main loop turns.
void OnStudentThread(std::function<void()> work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    thread.join();
}

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        close(read);
        close(write);
    }
};

char ColorName(const QColor &color) {
    if (color == QColor(Qt::black)) return 'k';
    if (color == QColor(Qt::red)) return 'r';
    if (color == QColor(Qt::blue)) return 'b';
    return '?';
}

// The document's runs of one color: where each begins and how long it is. A line break between
// two blocks counts with the run before it.
struct ColorRun {
    long location, length;
    char color;
    bool operator==(const ColorRun &) const = default;
};

std::vector<ColorRun> ColorRuns(QTextDocument *document) {
    std::vector<ColorRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const char color = ColorName(fragment.charFormat().foreground().color());
            const long end = fragment.position() + fragment.length();
            if (!runs.empty() && runs.back().color == color) {
                runs.back().length = end - runs.back().location;
                continue;
            }
            if (!runs.empty()) runs.back().length = fragment.position() - runs.back().location;
            runs.push_back({fragment.position(), end - fragment.position(), color});
        }
    }
    if (!runs.empty()) runs.back().length = document->characterCount() - 1 - runs.back().location;
    return runs;
}

// The document's runs of one look: their text, and their color as #rrggbb with " bold" after it
// when bold.
struct StyledRun {
    std::string text, look;
    bool operator==(const StyledRun &) const = default;
};

void PrintTo(const StyledRun &run, std::ostream *os) {
    *os << '"' << run.text << "\" " << run.look;
}

std::vector<StyledRun> StyledRuns(QTextDocument *document) {
    std::vector<StyledRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const std::string look = format.foreground().color().name().toStdString() +
                                     (format.font().bold() ? " bold" : "");
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, u'\n');
            if (!runs.empty() && runs.back().look == look) {
                runs.back().text += text.toStdString();
            } else {
                runs.push_back({text.toStdString(), look});
            }
        }
    }
    return runs;
}

// The contrast of a color against another, as accessibility guidance measures it for text: 1 for
// the same color, 21 for black on white.
double Contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// --- The console view over real pipes ------------------------------------------------------------

struct ConsoleTest : testing::Test {
    void SetUp() override {
        window = std::make_unique<fw::Window>(fw::PointRect{100, 100, 640, 400}, fw::Window::kTitled | fw::Window::kResizable);
        view = new ConsoleTextView(fw::PointRect{0, 0, 640, 400});
        window->setContentView(view);
        view->setTerminateAction([this] { ++terminations; });
        view->setBeepAction([this] { ++beeps; });
        view->setInterruptAction([this] { ++interrupts; });
        view->setInput(input.write, output.read, error.read);
        fcntl(input.read, F_SETFL, O_NONBLOCK);
        window->makeKeyAndOrderFront();
        widget()->setFocus();
    }

    QtTextView *widget() const { return view->native(); }
    // Typed as key presses that carry the text, as a keyboard layout would send them.
    void type(const QString &text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget(), &press);
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(widget(), key, modifiers);
    }
    void select(long location, long length) { view->setSelectedRange({location, length}); }
    void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }

    // The program writes to one of its pipes; returns once the view shows it.
    void programWrites(int fd, std::string_view bytes) {
        const long before = view->length();
        WriteAll(fd, bytes);
        ASSERT_TRUE(PumpUntil([&] { return view->length() >= before + long(bytes.size()); }));
    }
    void programPrints(std::string_view bytes) { programWrites(output.write, bytes); }
    // The program writes; returns whether the view came to show `shown` (UTF-8) in time.
    bool programWritesShowing(int fd, std::string_view bytes, const std::string &shown) {
        WriteAll(fd, bytes);
        return PumpUntil([&] { return Utf8(view->string()) == shown; }, 10000);
    }
    // What Select All and Copy put on the clipboard.
    std::string copiedAll() {
        widget()->selectAll();
        widget()->copy();
        return clipboard();
    }

    // What reached the program's standard input so far.
    std::string sent() {
        std::string bytes;
        char buffer[4096];
        ssize_t n;
        while ((n = read(input.read, buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(n));
        return bytes;
    }

    void triggerContextMenu(const char *actionName) {
        std::unique_ptr<QMenu> menu(widget()->makeContextMenu(QPoint(5, 5)));
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(actionName)) action->trigger();
        }
    }

    void sendInputMethod(const QString &commit, int replacementStart = 0, int replacementLength = 0) {
        QInputMethodEvent event(QString(), {});
        event.setCommitString(commit, replacementStart, replacementLength);
        QApplication::sendEvent(widget(), &event);
    }

    Pipe input, output, error;
    std::unique_ptr<fw::Window> window;
    ConsoleTextView *view = nullptr;
    int terminations = 0, beeps = 0, interrupts = 0;
};

// One edit of the transcript or the pending input: what the user does, and what the text, the
// program's standard input, the beeps and the committed length are afterwards.
struct EditCase {
    const char *name;
    std::function<void(ConsoleTest &)> act;
    const char *text;
    std::string sent;
    int committed;
    int beeps = 0;
    int terminations = 0;
};

void PrintTo(const EditCase &c, std::ostream *os) {
    *os << c.name;
}

struct ConsoleEditTest : ConsoleTest, testing::WithParamInterface<EditCase> {};

TEST_P(ConsoleEditTest, Edit) {
    const EditCase &c = GetParam();
    c.act(*this);
    EXPECT_EQ(Utf8(view->string()), c.text);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(view->commitedLen(), c.committed);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(terminations, c.terminations);
}

const EditCase kEditCases[] = {
    {"TypedLineIsSentOnReturn", [](ConsoleTest &t) { t.type("abc"); t.press(Qt::Key_Return); }, "abc\n", "abc\n", 4},
    {"TypedLineIsSentOnEnter", [](ConsoleTest &t) { t.type("xy"); t.press(Qt::Key_Enter); }, "xy\n", "xy\n", 3},
    // As in a terminal: Ctrl+D sends the line typed so far without a newline; the line stays.
    {"CtrlDSendsThePartOfALineTyped",
     [](ConsoleTest &t) {
         t.programPrints("name? ");
         t.type("Ada");
         t.press(Qt::Key_D, Qt::ControlModifier);
         t.type("!");
     },
     "name? Ada!", "Ada", 9},
    {"DeleteAtCommittedLengthBeeps",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.press(Qt::Key_Backspace);
     },
     "out>", "", 4, 1},
    {"DeleteErasesOnePendingCharacter",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("xy");
         t.press(Qt::Key_Backspace);
     },
     "out>x", "", 4},
    {"DeleteInsideTranscriptBeeps",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("x");
         t.select(2, 0);
         t.press(Qt::Key_Backspace);
     },
     "out>x", "", 4, 1},
    {"DeleteOfSelectionFromTranscriptBeeps",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("xy");
         t.select(2, 3);
         t.press(Qt::Key_Backspace);
     },
     "out>xy", "", 4, 1},
    {"ForwardDeleteInTranscriptErasesNothing",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(1, 0);
         t.press(Qt::Key_Delete);
     },
     "out>", "", 4},
    {"WordDeleteReachingIntoTranscriptErasesNothing",
     [](ConsoleTest &t) {
         t.programPrints("abc");
         t.type("de");
         t.press(Qt::Key_Backspace, Qt::ControlModifier);
     },
     "abcde", "", 3},
    {"WordDeleteWithinPendingInput",
     [](ConsoleTest &t) {
         t.programPrints("> ");
         t.type("hello world");
         t.press(Qt::Key_Backspace, Qt::ControlModifier);
     },
     "> hello ", "", 2},
    {"TypingInTranscriptLandsAtEnd",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("ab");
         t.select(1, 0);
         t.type("z");
         EXPECT_EQ(t.view->selectedRange(), (fw::Range{7, 0}));
     },
     "out>abz", "", 4},
    // Output that arrives mid-line moves the part typed into the transcript, where it can no
    // longer be erased, but the program still gets it with the rest of the line.
    {"OutputMidLineKeepsTypedPartForTheLine",
     [](ConsoleTest &t) {
         t.type("ab");
         t.programPrints("X");
         t.press(Qt::Key_Backspace);
         t.type("c");
         t.press(Qt::Key_Return);
     },
     "abXc\n", "abc\n", 5, 1},
    {"CtrlDAfterOutputMidLineSendsTheTypedPart",
     [](ConsoleTest &t) {
         t.type("ab");
         t.programPrints("X");
         t.press(Qt::Key_D, Qt::ControlModifier);
     },
     "abX", "ab", 3},
    {"ReturnMidLineSendsWholePendingPart",
     [](ConsoleTest &t) {
         t.type("abcd");
         t.press(Qt::Key_Left);
         t.press(Qt::Key_Left);
         t.press(Qt::Key_Return);
     },
     "ab\ncd", "ab\ncd", 5},
    // As in a terminal, each pasted line goes as its newline arrives; a last line without one
    // waits for Return.
    {"PasteSendsEachWholeLine",
     [](ConsoleTest &t) {
         t.setClipboard("p1\np2");
         t.press(Qt::Key_V, Qt::ControlModifier);
     },
     "p1\np2", "p1\n", 3},
    {"PasteOfWholeLinesSendsThemAllAndNothingMore",
     [](ConsoleTest &t) {
         t.setClipboard("1\n2\n3\n");
         t.press(Qt::Key_V, Qt::ControlModifier);
     },
     "1\n2\n3\n", "1\n2\n3\n", 6},
    {"PasteAfterTypedTextSendsTheLineItCompletes",
     [](ConsoleTest &t) {
         t.programPrints("> ");
         t.type("ab");
         t.setClipboard("c\nd");
         t.press(Qt::Key_V, Qt::ControlModifier);
     },
     "> abc\nd", "abc\n", 6},
    {"ContextMenuPasteSendsWholeLinesToo",
     [](ConsoleTest &t) {
         t.setClipboard("x\ny");
         t.triggerContextMenu("edit-paste");
     },
     "x\ny", "x\n", 2},
    {"ReturnAfterPasteSendsItAll",
     [](ConsoleTest &t) {
         t.setClipboard("p1\r\np2");
         t.press(Qt::Key_V, Qt::ControlModifier);
         t.press(Qt::Key_Return);
     },
     "p1\np2\n", "p1\np2\n", 6},
    {"PasteIntoTranscriptLandsAtEnd",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("ab");
         t.select(1, 0);
         t.setClipboard("P");
         t.press(Qt::Key_V, Qt::ControlModifier);
     },
     "out>abP", "", 4},
    {"EditMenuPasteIntoTranscriptLandsAtEnd",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(1, 2);
         t.setClipboard("P");
         QMetaObject::invokeMethod(t.widget(), "paste");
     },
     "out>P", "", 4},
    {"CutKeyInTranscriptCopiesOnly",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(0, 3);
         t.press(Qt::Key_X, Qt::ControlModifier);
         EXPECT_EQ(t.clipboard(), "out");
     },
     "out>", "", 4},
    {"EditMenuCutInTranscriptCopiesOnly",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(2, 3);
         t.type("x");
         t.select(2, 3);
         QMetaObject::invokeMethod(t.widget(), "cut");
     },
     "out>x", "", 4},
    {"CutOfPendingInputRemovesIt",
     [](ConsoleTest &t) {
         t.type("abc");
         t.select(1, 1);
         t.press(Qt::Key_X, Qt::ControlModifier);
         EXPECT_EQ(t.clipboard(), "b");
     },
     "ac", "", 0},
    {"ContextMenuCutInTranscriptCopiesOnly",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(0, 3);
         t.triggerContextMenu("edit-cut");
         EXPECT_EQ(t.clipboard(), "out");
     },
     "out>", "", 4},
    {"ContextMenuDeleteInTranscriptErasesNothing",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(0, 3);
         t.triggerContextMenu("edit-delete");
     },
     "out>", "", 4},
    {"ContextMenuDeleteOfPendingInput",
     [](ConsoleTest &t) {
         t.type("abc");
         t.select(0, 2);
         t.triggerContextMenu("edit-delete");
     },
     "c", "", 0},
    {"UndoAfterCommitLeavesTranscript",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("ab");
         t.press(Qt::Key_Return);
         t.press(Qt::Key_Z, Qt::ControlModifier);
         t.press(Qt::Key_Z, Qt::ControlModifier);
     },
     "out>ab\n", "ab\n", 7},
    {"UndoTakesBackPendingInputOnly",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("ab");
         t.press(Qt::Key_Z, Qt::ControlModifier);
         t.press(Qt::Key_Z, Qt::ControlModifier);
     },
     "out>", "", 4},
    {"DropIntoTranscriptLandsAtEnd",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(1, 0);
         QMimeData dropped;
         dropped.setText("D");
         t.widget()->insertFromMimeData(&dropped);
     },
     "out>D", "", 4},
    {"InputMethodInTranscriptLandsAtEnd",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.select(1, 0);
         t.sendInputMethod(QStringLiteral("é"));
     },
     "out>é", "", 4},
    {"InputMethodCannotReplaceTranscript",
     [](ConsoleTest &t) {
         t.programPrints("out>");
         t.type("a");
         t.sendInputMethod("b", -3, 3);
     },
     "out>ab", "", 4},
    {"InputIsSentAsUtf8",
     [](ConsoleTest &t) {
         t.type(QStringLiteral("łódź €Ж"));
         t.sendInputMethod(QString::fromUtf16(u"\U0001F600"));
         t.press(Qt::Key_Return);
     },
     "łódź €Ж😀\n", "łódź €Ж😀\n", 10},
    {"ReturnAfterCompletionTerminates",
     [](ConsoleTest &t) {
         t.view->studentProgramCompleted();
         t.press(Qt::Key_Return);
     },
     "\n", "", 0, 0, 1},
    {"EnterAfterCompletionTerminates",
     [](ConsoleTest &t) {
         t.programPrints("done ");
         t.view->studentProgramCompleted();
         t.type("q");
         t.press(Qt::Key_Enter);
     },
     "done q\n", "", 5, 0, 1},
    {"OtherKeysStillEditAfterCompletion",
     [](ConsoleTest &t) {
         t.view->studentProgramCompleted();
         t.type("qr");
         t.press(Qt::Key_Backspace);
     },
     "q", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Console, ConsoleEditTest, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase> &info) { return info.param.name; });

// Output as a terminal shows it: each write in turn (standard output unless it says "err:"),
// then the text shown and copied.
struct OutputCase {
    const char *name;
    std::vector<std::string> writes;
    const char *shown;
};

void PrintTo(const OutputCase &c, std::ostream *os) {
    *os << c.name;
}

struct ConsoleOutputTest : ConsoleTest, testing::WithParamInterface<OutputCase> {};

TEST_P(ConsoleOutputTest, ShownAndCopied) {
    const OutputCase &c = GetParam();
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
        const std::string &write = c.writes[i];
        const bool toError = write.rfind("err:", 0) == 0;
        WriteAll(toError ? error.write : output.write, toError ? write.substr(4) : write);
        // Each write is taken on its own, as separate reads of the pipe.
        ASSERT_TRUE(PumpUntil([&] {
            pollfd p[2] = {{output.read, POLLIN, 0}, {error.read, POLLIN, 0}};
            return poll(p, 2, 0) == 0;
        })) << "write " << i;
        QTest::qWait(5);
    }
    const std::string shown = c.shown;
    EXPECT_TRUE(PumpUntil([&] { return Utf8(view->string()) == shown; }, 5000)) << Utf8(view->string());
    EXPECT_EQ(copiedAll(), shown);
    EXPECT_EQ(view->commitedLen(), view->length());
}

const OutputCase kOutputCases[] = {
    {"Utf8", {"caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC \xF0\x9F\x98\x80"}, "café € ü 😀"},
    {"Utf8SplitAcrossWrites", {"caf\xC3", "\xA9 \xE2", "\x82", "\xAC!"}, "café €!"},
    {"Utf8SplitBetweenStreamsStaysApart", {"\xC3", "err:\xA9", "\xA9"}, "©é"},
    {"InvalidBytesAsMacRomanOneByOne", {"\xE9t\xE9 \xC0\xAF \xED\xA0\x80 \xC3("}, "ÈtÈ ¿Ø Ì†Ä √("},
    {"LeadByteWithoutItsRestAsMacRoman", {"\xE2\x82", "x"}, "‚Çx"},
    {"CrLfIsOneLineBreak", {"line\r\n", "next\r\n"}, "line\nnext\n"},
    {"CrLfSplitAcrossWrites", {"line\r", "\nnext"}, "line\nnext"},
    {"LoneCrOverwritesTheLine", {"10%\r", "42%\r100%"}, "100%"},
    {"OverwriteKeepsTheRestOfALongerLine", {"hello\rab\n", "end"}, "abllo\nend"},
    {"CrGoesBackToTheLastLineOnly", {"first\nsecond\rX"}, "first\nXecond"},
    {"OverwriteRunsOnPastTheLineEnd", {"ab\rwxyz"}, "wxyz"},
    {"ErrorOutputOverwritesToo", {"50%\r", "err:failed\n"}, "failed\n"},
    {"CrOnAnEmptyLineChangesNothing", {"a\n\r\rb"}, "a\nb"},
};

INSTANTIATE_TEST_SUITE_P(Console, ConsoleOutputTest, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase> &info) { return info.param.name; });

// The controls and escape sequences a program writes as a terminal takes them: colors, the title,
// charset selections and every other sequence unseen, the screen cleared by its sequences (those
// of the clear command included), the line erased from the output position, backspace one
// character back within the last line, the bell and other controls shown as nothing.
const OutputCase kTerminalCases[] = {
    {"ColorsAreNotShown", {"\033[1;31mError:\033[0m none"}, "Error: none"},
    {"SequenceSplitAcrossWrites", {"\033[3", "2mok\033", "[0m."}, "ok."},
    {"TitleIsNotShown", {"\033]0;My program\007hello", "\033]2;t\033\\!"}, "hello!"},
    {"CharsetSelectionsAreNotShown", {"\033(Bplain\033(0\033)B"}, "plain"},
    {"OtherSequencesAreNotShown", {"\033[?25l\033[5A\033[2;3r\0337x\0338\033[?1049h\033[6n"}, "x"},
    {"OtherControlsAreNotShown", {std::string("a\0\x01\x0e\x0f\x7f" "b", 7)}, "ab"},
    {"BellIsNotShown", {"ding\a!"}, "ding!"},
    {"BackspaceGoesBackOneCharacter", {"abc\bX"}, "abX"},
    {"BackspacesOverAPercentage", {"50%\b\b\b75%"}, "75%"},
    {"BackspacesAcrossWrites", {"50%", "\b\b\b", "75%"}, "75%"},
    {"BackspaceStaysInTheLastLine", {"ab\ncd\b\b\b\bX"}, "ab\nXd"},
    {"BackspaceAtTheStartStays", {"\b\bx"}, "x"},
    {"BackspaceOverAWholeCharacter", {"a\xF0\x9F\x98\x80\bb"}, "ab"},
    {"EraseLineAfterCarriageReturn", {"downloading 100%\r", "done\033[K\n"}, "done\n"},
    {"EraseLineInOneWrite", {"12345\rab\033[K"}, "ab"},
    {"EraseLineAtTheEndErasesNothing", {"abc\033[Kd"}, "abcd"},
    {"EraseWholeLineKeepsTheColumn", {"abc\033[2Kd"}, "   d"},
    {"EraseLineStartUpToTheOutputPosition", {"abcdef\b\b\033[1Kx"}, "    xf"},
    {"ClearAndHome", {"old\nlines\n\033[2J\033[1;1Hnew"}, "new"},
    {"ClearCommandsBytes", {"old\n", "\033[H\033[2J\033[3J", "new\n"}, "new\n"},
    {"HomeAloneClears", {"frame 1\n\033[Hframe 2\n"}, "frame 2\n"},
    {"ResetClears", {"old\033cnew"}, "new"},
    {"ClearFromTheErrorStream", {"out\n", "err:\033[2Jerr"}, "err"},
    {"CarriageReturnAfterAClear", {"abc\n", "\033[2J", "xyz\rA"}, "Ayz"},
    {"BackspaceAfterAClear", {"abc\033[2J\b\bX"}, "X"},
};

INSTANTIATE_TEST_SUITE_P(Terminal, ConsoleOutputTest, testing::ValuesIn(kTerminalCases),
                         [](const testing::TestParamInfo<OutputCase> &info) { return info.param.name; });

TEST_F(ConsoleTest, OverwrittenTextTakesTheColorOfItsStream) {
    ASSERT_TRUE(programWritesShowing(output.write, "progress 50%\r", "progress 50%"));
    ASSERT_TRUE(programWritesShowing(error.write, "ERROR", "ERRORess 50%"));
    const std::vector<ColorRun> expected = {{0, 5, 'r'}, {5, 7, 'k'}};
    EXPECT_EQ(ColorRuns(widget()->document()), expected);
}

TEST_F(ConsoleTest, CarriageReturnAfterATypedLineStartsAtTheNewLine) {
    programPrints("answer: ");
    type("7");
    press(Qt::Key_Return);
    ASSERT_TRUE(programWritesShowing(output.write, "\rok", "answer: 7\nok"));
    EXPECT_EQ(sent(), "7\n");
}

TEST_F(ConsoleTest, HeldPartOfACharacterShowsOnceTheProgramStopsOrEnds) {
    ASSERT_TRUE(programWritesShowing(output.write, "a\xE2\x82", "a"));
    view->showHeldOutput();
    EXPECT_EQ(Utf8(view->string()), "a‚Ç");
    ASSERT_TRUE(programWritesShowing(error.write, "b\xC3", "a‚Çb"));
    view->studentProgramCompleted();
    EXPECT_EQ(Utf8(view->string()), "a‚Çb√");
}

// --- The transcript's bound ------------------------------------------------------------------------

std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += std::to_string(i) + "\n";
    return text;
}

std::string DroppedNotice(long lines) {
    return Utf8(ConsoleTextView::droppedOutputNotice(lines));
}

TEST_F(ConsoleTest, KeepsTheMostRecentLinesAndSaysSoOnceAtTheTop) {
    view->setScrollbackLines(5);
    ASSERT_TRUE(programWritesShowing(output.write, Lines(1, 5), Lines(1, 5)));
    ASSERT_TRUE(programWritesShowing(output.write, Lines(6, 12), DroppedNotice(5) + Lines(8, 12)));
    ASSERT_TRUE(programWritesShowing(output.write, Lines(13, 14) + "partial", DroppedNotice(5) + Lines(10, 14) + "partial"));
    type("typed");
    press(Qt::Key_Return);
    EXPECT_EQ(sent(), "typed\n");
    ASSERT_TRUE(programWritesShowing(error.write, "err\n", DroppedNotice(5) + Lines(12, 14) + "partialtyped\nerr\n"));
    EXPECT_EQ(view->commitedLen(), view->length());
    const std::vector<ColorRun> runs = ColorRuns(widget()->document());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), (ColorRun{0, long(DroppedNotice(5).size()), '?'}));  // Neither output nor input.
    // The transcript's start stays out of reach of edits.
    select(0, 3);
    press(Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
}

TEST_F(ConsoleTest, ALineLongerThanTheBoundKeepsItsEnd) {
    view->setScrollbackLines(2);
    const long keep = 2 * kScrollbackCharactersPerLine;
    std::string line;
    for (int i = 0; i < 1000; ++i) line.push_back(char('a' + i % 26));
    ASSERT_TRUE(programWritesShowing(output.write, line, DroppedNotice(2) + line.substr(line.size() - keep)));
    ASSERT_TRUE(programWritesShowing(output.write, "\rXY", DroppedNotice(2) + "XY" + line.substr(line.size() - keep + 2)));
}

TEST_F(ConsoleTest, CarriageReturnFindsItsLineAfterEarlierOutputWasDropped) {
    view->setScrollbackLines(3);
    ASSERT_TRUE(programWritesShowing(output.write, Lines(1, 9) + "abc\rX", DroppedNotice(3) + Lines(7, 9) + "Xbc"));
}

TEST_F(ConsoleTest, ColorsAndBoldShowAndResetToTheStreamsOwn) {
    ASSERT_TRUE(programWritesShowing(output.write, "\033[31mred\033[1m bold\033[22m \033[0mplain", "red bold plain"));
    ASSERT_TRUE(programWritesShowing(error.write, "\033[92mgreen\033[mred", "red bold plaingreenred"));
    const std::vector<StyledRun> expected = {{"red", "#b00000"}, {" bold", "#b00000 bold"}, {" ", "#b00000"},
                                             {"plain", "#000000"}, {"green", "#008a00"}, {"red", "#ff0000"}};
    EXPECT_EQ(StyledRuns(widget()->document()), expected);
}

TEST_F(ConsoleTest, EachStreamKeepsItsOwnColors) {
    ASSERT_TRUE(programWritesShowing(output.write, "\033[34mout ", "out "));
    ASSERT_TRUE(programWritesShowing(error.write, "err ", "out err "));
    ASSERT_TRUE(programWritesShowing(output.write, "more", "out err more"));
    const std::vector<StyledRun> expected = {{"out ", "#0000b0"}, {"err ", "#ff0000"}, {"more", "#0000b0"}};
    EXPECT_EQ(StyledRuns(widget()->document()), expected);
}

// The 16 colors, yellow and white among them, read on the console's background as well as text
// should (4.5:1), and no two look alike.
TEST_F(ConsoleTest, EveryColorReadsOnTheBackground) {
    std::string bytes, shown;
    for (int code : {30, 31, 32, 33, 34, 35, 36, 37, 90, 91, 92, 93, 94, 95, 96, 97}) {
        bytes += "\033[" + std::to_string(code) + "m" + std::to_string(code);
        shown += std::to_string(code);
    }
    ASSERT_TRUE(programWritesShowing(output.write, bytes, shown));
    const QColor background = widget()->palette().color(QPalette::Base);
    const std::vector<StyledRun> runs = StyledRuns(widget()->document());
    ASSERT_EQ(runs.size(), 16u);
    std::set<std::string> looks;
    for (const StyledRun &run : runs) {
        EXPECT_GE(Contrast(QColor(QString::fromStdString(run.look)), background), 4.5) << run.text << " " << run.look;
        looks.insert(run.look);
    }
    EXPECT_EQ(looks.size(), 16u);
}

TEST_F(ConsoleTest, BellBeeps) {
    ASSERT_TRUE(programWritesShowing(output.write, "ding\a", "ding"));
    EXPECT_GE(beeps, 1);
}

// Typed input not yet sent stays through a clear, at the top, and becomes transcript as typed
// input does whenever output arrives: its lines count among the transcript's.
TEST_F(ConsoleTest, ClearKeepsTypedInput) {
    programPrints("old output\n");
    type("ab");
    ASSERT_TRUE(programWritesShowing(output.write, "\033[H\033[2J", "ab"));
    ASSERT_TRUE(programWritesShowing(output.write, "\rX", "Xb"));
    EXPECT_EQ(view->commitedLen(), view->length());
    // What was typed still goes to the program with its line.
    type("c");
    press(Qt::Key_Return);
    EXPECT_EQ(sent(), "abc\n");
}

// After a clear the transcript starts afresh: its lines, the line a carriage return goes back to,
// the count of lines kept and the line about dropped output.
TEST_F(ConsoleTest, ClearStartsTheTranscriptAfresh) {
    view->setScrollbackLines(3);
    ASSERT_TRUE(programWritesShowing(output.write, Lines(1, 9), DroppedNotice(3) + Lines(7, 9)));
    ASSERT_TRUE(programWritesShowing(output.write, "\033[2J\033[1;1Hab\rX", "Xb"));
    EXPECT_EQ(view->commitedLen(), view->length());
    // Three lines are within the bound; one more is not.
    ASSERT_TRUE(programWritesShowing(output.write, "\n1\n2\n", "Xb\n1\n2\n"));
    ASSERT_TRUE(programWritesShowing(output.write, "3\npartial\rP", DroppedNotice(3) + Lines(1, 3) + "Partial"));
    EXPECT_EQ(view->commitedLen(), view->length());
    select(0, 3);
    press(Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
}

// Tab stops every 8 characters of the console's font, as in a terminal: a tab-separated table
// lines up whatever the lengths before its tabs, also once the text is zoomed (by the steps the
// parameter says) after it showed.
struct ConsoleTabTest : ConsoleTest, testing::WithParamInterface<int> {};

TEST_P(ConsoleTabTest, TabsStopEveryEightCharacters) {
    programPrints("a\tX\n1234567\tX\n12345678\tX\n123456789\tX\n\tX\n");
    for (int step = 0; step < GetParam(); ++step) view->textLarger();
    for (int step = 0; step > GetParam(); --step) view->textSmaller();
    // Where each line's X starts, from the start of its line, in the view's own layout.
    const QString text = widget()->document()->toPlainText();
    const auto x = [&](int position) {
        QTextCursor cursor(widget()->document());
        cursor.setPosition(position);
        return double(widget()->cursorRect(cursor).left());
    };
    std::vector<double> offsets;
    for (int lineStart = 0, at; (at = int(text.indexOf(QLatin1Char('X'), lineStart))) >= 0; lineStart = at + 2) {
        offsets.push_back(x(at) - x(lineStart));
    }
    ASSERT_EQ(offsets.size(), 5u) << text.toStdString();
    // A character's width: where the tab of "12345678\tX" starts, over 8.
    const int third = int(text.indexOf(QLatin1String("12345678\t")));
    const double character = (x(third + 8) - x(third)) / 8;
    const double stops[] = {8, 8, 16, 16, 8};
    for (size_t line = 0; line < offsets.size(); ++line) {
        EXPECT_NEAR(offsets[line], stops[line] * character, 1.5) << "line " << line;
    }
}
INSTANTIATE_TEST_SUITE_P(Console, ConsoleTabTest, testing::Values(0, 3, -2));

// --- Zoom and find in the view ---------------------------------------------------------------------

TEST_F(ConsoleTest, ZoomedTextKeepsItsColorsAndTypingTakesTheNewSize) {
    programWrites(output.write, "out\n");
    programWrites(error.write, "err\n");
    type("in");
    view->textLarger();
    view->textLarger();
    const double size = view->font().pointSize;
    ASSERT_GT(size, fw::UserFixedPitchFontOfSize(0).pointSize);
    type("put");
    EXPECT_EQ(Utf8(view->string()), "out\nerr\ninput");
    const std::vector<ColorRun> expected = {{0, 4, 'k'}, {4, 4, 'r'}, {8, 5, 'b'}};
    EXPECT_EQ(ColorRuns(widget()->document()), expected);
    for (QTextBlock block = widget()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_EQ(it.fragment().charFormat().font().pointSizeF(), size) << it.fragment().text().toStdString();
        }
    }
}

// Lines that wrap differently at each size, in blocks of many lines: the line at the top stays at
// the top whatever the size, and a view that showed the end of the text still shows it.
TEST_F(ConsoleTest, ZoomKeepsTheLineBeingReadInView) {
    std::string lines;
    for (int line = 1; line <= 200; ++line) lines += std::to_string(line) + std::string(250, 'x') + "\n";
    programPrints(lines);
    const auto endShown = [&] { return widget()->viewport()->rect().contains(widget()->cursorRect()); };
    EXPECT_TRUE(endShown());
    view->textLarger();
    EXPECT_TRUE(endShown());

    // The user scrolls up to line 100; the insertion point stays at the end, out of sight.
    const auto topLine = [&] {
        const int top = widget()->cursorForPosition(QPoint(0, widget()->fontMetrics().height() / 2)).position();
        return 1 + int(std::count(lines.begin(), lines.begin() + top, '\n'));
    };
    // Every block laid out, as scrolling past them does, so that the scroll bar counts real lines.
    for (QTextBlock block = widget()->document()->begin(); block.isValid(); block = block.next()) {
        widget()->document()->documentLayout()->blockBoundingRect(block);
    }
    QScrollBar *bar = widget()->verticalScrollBar();
    while (bar->value() > 0 && topLine() > 100) bar->setValue(bar->value() - 1);
    ASSERT_EQ(topLine(), 100);
    for (auto zoom : {&ConsoleTextView::textLarger, &ConsoleTextView::textLarger, &ConsoleTextView::textLarger,
                      &ConsoleTextView::textSmaller, &ConsoleTextView::textActualSize, &ConsoleTextView::textSmaller}) {
        (view->*zoom)();
        EXPECT_EQ(topLine(), 100) << "at " << view->font().pointSize << " points";
        EXPECT_FALSE(endShown());
    }
}

TEST_F(ConsoleTest, CtrlWithTheWheelStepsTheSizeANotchAtATime) {
    const double size = view->font().pointSize;
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(at, widget()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget()->viewport(), &event);
    };
    turn(120, Qt::ControlModifier);
    EXPECT_EQ(view->font().pointSize, SteppedTextSize(size, 1));
    turn(-240, Qt::ControlModifier);
    EXPECT_EQ(view->font().pointSize, SteppedTextSize(size, -1));
    // A touchpad's small turns add up to a notch.
    turn(60, Qt::ControlModifier);
    EXPECT_EQ(view->font().pointSize, SteppedTextSize(size, -1));
    turn(60, Qt::ControlModifier);
    EXPECT_EQ(view->font().pointSize, size);
    turn(120, Qt::NoModifier);  // Without Ctrl the wheel scrolls.
    EXPECT_EQ(view->font().pointSize, size);
}

// The find bar's keys search and close it, and whatever is typed there stays in its field: the
// transcript and the pending input are as they were, and typing after Escape goes on with the input.
TEST_F(ConsoleTest, FindBarSearchesWithoutEditingAndGivesTheKeyboardBack) {
    programPrints("apple pie\nApple tart\n");
    type("ab");
    view->findNext();  // Nothing to find yet: the bar opens for it.
    ASSERT_TRUE(view->findBarShown());
    QLineEdit *field = widget()->findBar->field;
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == field; }, 5000));
    QTest::keyClicks(field, "APPLE");
    const std::pair<Qt::KeyboardModifiers, fw::Range> steps[] = {
        {Qt::NoModifier, {0, 5}}, {Qt::NoModifier, {10, 5}}, {Qt::NoModifier, {0, 5}},
        {Qt::ShiftModifier, {10, 5}}, {Qt::ShiftModifier, {0, 5}},
    };
    for (const auto &[modifiers, match] : steps) {
        QTest::keyClick(field, Qt::Key_Return, modifiers);
        EXPECT_EQ(view->selectedRange(), match);
    }
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "zebra");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text().toStdString(), "APPLzebra");
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(widget()->findBar->notFound->isHidden());
    EXPECT_EQ(view->selectedRange(), (fw::Range{0, 5}));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(widget()->findBar->notFound->isHidden());  // Gone once the text to find changes.

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(view->findBarShown());
    EXPECT_EQ(QApplication::focusWidget(), widget());
    type("c");
    EXPECT_EQ(Utf8(view->string()), "apple pie\nApple tart\nabc");
    EXPECT_EQ(sent(), "");
    press(Qt::Key_Return);
    EXPECT_EQ(sent(), "abc\n");
}

// Ctrl+C copies a selection, as everywhere; with nothing selected it stops the program, as in a
// terminal, and once the program has ended it does nothing.
TEST_F(ConsoleTest, CtrlCCopiesASelectionAndOtherwiseInterrupts) {
    programPrints("hello world\n");
    select(0, 5);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "hello");
    EXPECT_EQ(interrupts, 0);
    select(view->length(), 0);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(interrupts, 1);
    view->studentProgramCompleted();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(sent(), "");
}

// Scrolled up, the view stays where the user put it while output goes on; at the bottom, it
// follows. A selection outlives the output that arrives after it.
TEST_F(ConsoleTest, ViewFollowsOutputOnlyFromTheBottomAndSelectionsSurvive) {
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\n";
    programPrints(lines);
    QScrollBar *bar = widget()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    select(5, 4);
    bar->setValue(10);
    programPrints("more\n");
    programPrints("and more\n");
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(view->selectedRange(), (fw::Range{5, 4}));
    bar->setValue(bar->maximum());
    programPrints("last\n");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(view->selectedRange(), (fw::Range{5, 4}));
    // Typing still goes to the end, and output arriving then keeps the caret there.
    select(view->length(), 0);
    type("x");
    programPrints("after\n");
    EXPECT_EQ(view->selectedRange(), (fw::Range{view->length(), 0}));
}

TEST_F(ConsoleTest, EachSourceShowsInItsColor) {
    programWrites(output.write, "out\n");
    programWrites(error.write, "err\n");
    type("in");
    press(Qt::Key_Return);
    programWrites(output.write, "more");
    EXPECT_EQ(Utf8(view->string()), "out\nerr\nin\nmore");
    const std::vector<ColorRun> expected = {{0, 4, 'k'}, {4, 4, 'r'}, {8, 3, 'b'}, {11, 4, 'k'}};
    EXPECT_EQ(ColorRuns(widget()->document()), expected);
}

TEST_F(ConsoleTest, OutputShowsTheConsoleWindowWithoutTheKeyboard) {
    fw::Window hidden(fw::PointRect{0, 0, 300, 200}, fw::Window::kTitled);
    auto *other = new ConsoleTextView(fw::PointRect{0, 0, 300, 200});
    hidden.setContentView(other);
    Pipe in, out, err;
    other->setInput(in.write, out.read, err.read);
    EXPECT_FALSE(hidden.isVisible());
    WriteAll(out.write, "x");
    ASSERT_TRUE(PumpUntil([&] { return other->length() == 1; }));
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_EQ(other->commitedLen(), 1);
}

// 20 MB on standard output in 4 KB writes, with a line on standard error after every 5 MB, each
// written once the view shows everything before it. Every byte value that shows as a character:
// all but the control characters other than tab and line feed, which act (a carriage return goes
// back to the line's start, an escape begins a sequence) or show nothing. In this order no bytes
// form UTF-8, so each shows as Mac OS Roman. Each part ends a line, so that no byte waits for the
// rest of a character.
TEST_F(ConsoleTest, LargeOutputArrivesWholeInOrderAndInterleaved) {
    view->setScrollbackLines(1000000);
    std::string chunk;
    for (std::size_t i = 0; chunk.size() < 5 * 1024 * 1024; ++i) {
        const unsigned char byte = static_cast<unsigned char>(i % 256);
        if (byte >= 0x20 ? byte != 0x7F : byte == '\t' || byte == '\n') chunk.push_back(char(byte));
    }
    chunk.push_back('\n');
    std::string expected;
    std::vector<ColorRun> expectedRuns;
    for (int i = 0; i < 4; ++i) {
        expectedRuns.push_back({long(expected.size()), long(chunk.size()), 'k'});
        expected += chunk;
        const std::string line = "error " + std::to_string(i) + "\n";
        expectedRuns.push_back({long(expected.size()), long(line.size()), 'r'});
        expected += line;
    }

    std::atomic<long> shown{0};
    std::thread program([&] {
        long total = 0;
        for (int i = 0; i < 4; ++i) {
            for (std::size_t at = 0; at < chunk.size(); at += 4096) {
                WriteAll(output.write, std::string_view(chunk).substr(at, 4096));
            }
            total += long(chunk.size());
            while (shown < total) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::string line = "error " + std::to_string(i) + "\n";
            WriteAll(error.write, line);
            total += long(line.size());
            while (shown < total) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const bool arrived = PumpUntil(
        [&] {
            shown = view->length();
            return shown >= long(expected.size());
        },
        120000);
    program.join();
    ASSERT_TRUE(arrived) << view->length() << " of " << expected.size();

    const std::u16string text = view->string();
    const std::u16string want = DecodeMacRoman(expected);
    ASSERT_EQ(text.size(), want.size());
    const auto mismatch = std::mismatch(text.begin(), text.end(), want.begin());
    EXPECT_TRUE(mismatch.first == text.end()) << "first difference at " << (mismatch.first - text.begin());
    EXPECT_EQ(ColorRuns(widget()->document()), expectedRuns);
}

TEST_F(ConsoleTest, PastedMegabyteIsSentWithoutBlockingTheWindow) {
    std::string pasted;
    for (int line = 0; pasted.size() < 1024 * 1024; ++line) {
        pasted += std::to_string(line) + std::string(200, char('a' + line % 26)) + "\n";
    }
    setClipboard(QString::fromLatin1(pasted.data(), qsizetype(pasted.size())));
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);  // Nobody reads yet: this must come back anyway.
    pasted += "\n";

    fcntl(input.read, F_SETFL, 0);
    std::string received;
    std::atomic<bool> done{false};
    std::thread program([&] {
        received = ReadBytes(input.read, pasted.size());
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    program.join();
    EXPECT_TRUE(received == pasted) << received.size() << " of " << pasted.size() << " bytes";
}

// --- Mac OS Roman ---------------------------------------------------------------------------------

TEST(MacRoman, EveryByteDecodesToOneCharacterOfItsOwn) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    const std::u16string text = DecodeMacRoman(all);
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 128; ++b) EXPECT_EQ(text[b], char16_t(b)) << b;
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u);
    const std::pair<int, char16_t> landmarks[] = {{0x80, u'Ä'}, {0xA5, u'•'}, {0xCA, u'\u00A0'}, {0xD0, u'–'},
                                                   {0xDB, u'€'}, {0xF0, u'\uF8FF'}, {0xFF, u'ˇ'}};
    for (auto [byte, character] : landmarks) EXPECT_EQ(text[byte], character) << byte;
}

TEST(MacRoman, EncodingUndoesDecodingForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(EncodeMacRoman(DecodeMacRoman(byte)), byte) << b;
    }
}

TEST(MacRoman, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(EncodeMacRoman(u"aЖ€\U0001F600b"), "a?\xDB?b");
    EXPECT_EQ(EncodeMacRoman(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");
}

// --- UTF-8 -----------------------------------------------------------------------------------------

TEST(Utf8, ValidSequencesDecodeAndEveryOtherByteShowsAsMacRoman) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"plain", u"plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"café € \U0001F600"},
        {"\xE9t\xE9", u"ÈtÈ"},                      // Latin-1, not UTF-8
        {"\xC0\xAF\xC1\xBF", u"¿Ø¡ø"},              // overlong forms
        {"\xED\xA0\x80", u"Ì†Ä"},                   // a surrogate
        {"\xF4\x90\x80\x80", u"ÙêÄÄ"},              // above U+10FFFF
        {"\xC3(\xE2\x82x", u"√(‚Çx"},               // cut short by another byte
        {"ab\xF0\x9F\x98", u"ab\uF8FFüò"},               // cut short by the end
        {"\x80\xBF", u"Äø"},                        // continuation bytes alone
    };
    for (const auto &[bytes, text] : cases) EXPECT_EQ(DecodeUtf8OrMacRoman(bytes), text) << bytes;
}

// However the bytes are split into pieces, the pieces show what the whole would.
TEST(Utf8, StreamDecodingDoesNotDependOnWhereThePiecesSplit) {
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3(\xE2\x82z\xF0\x9F\x98\xE2\x82\xAC\xC3";
    const std::u16string whole = DecodeUtf8OrMacRoman(bytes);
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        for (std::size_t j = i; j <= bytes.size(); ++j) {
            Utf8StreamDecoder decoder;
            std::u16string text = decoder.decode(bytes.substr(0, i));
            text += decoder.decode(bytes.substr(i, j - i));
            text += decoder.decode(bytes.substr(j));
            text += decoder.flush();
            EXPECT_EQ(text, whole) << "split at " << i << " and " << j;
        }
    }
}

TEST(Utf8, EncodingUndoesDecoding) {
    const std::u16string text = u"łódź € Ж \U0001F600 ~";
    EXPECT_EQ(EncodeUtf8(text), "\xC5\x82\xC3\xB3\x64\xC5\xBA \xE2\x82\xAC \xD0\x96 \xF0\x9F\x98\x80 ~");
    EXPECT_EQ(DecodeUtf8OrMacRoman(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800)) + u"x" + std::u16string(1, char16_t(0xDC00))),
              "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

// --- Zoom's steps ----------------------------------------------------------------------------------

TEST(TextSize, StepsAlongTheSizesAndStopsAtTheBounds) {
    struct Case {
        double from;
        int steps;
        double to;
    };
    const Case cases[] = {
        {9, 1, 10},     {9, -1, 8},    {14, 1, 16},   {16, -1, 14},  {9, 3, 12},
        {15, 1, 16},    {15, -1, 14},  {8.996, 1, 10}, {9.004, -1, 8},  // between steps; the toolkit's fractions
        {72, 1, 72},    {6, -1, 6},    {9, 100, 72},  {9, -100, 6},
        {100, 1, 100},  {100, -1, 72}, {4, -1, 4},    {4, 1, 6},     // beyond a bound: only ever towards it
    };
    for (const Case &c : cases) EXPECT_EQ(SteppedTextSize(c.from, c.steps), c.to) << c.from << " by " << c.steps;
}

// --- Finding ----------------------------------------------------------------------------------------

TEST(FindText, GoesOnFromTheSelectionRoundPastTheEnds) {
    struct Case {
        const char16_t *text, *wanted;
        fw::Range from;
        bool forward;
        fw::Range found;
    };
    constexpr long none = fw::kNotFound;
    const Case cases[] = {
        {u"ab ab ab", u"ab", {8, 0}, true, {0, 2}},   // from the end, round to the start
        {u"ab ab ab", u"ab", {0, 2}, true, {3, 2}},   // from a match, the next
        {u"ab ab ab", u"ab", {6, 2}, true, {0, 2}},   // from the last, round
        {u"ab ab ab", u"ab", {3, 0}, true, {3, 2}},   // a caret just before a match finds it
        {u"ab ab ab", u"ab", {1, 3}, true, {3, 2}},   // a selection that is not a match
        {u"ab ab ab", u"ab", {3, 2}, false, {0, 2}},  // back from a match, the one before
        {u"ab ab ab", u"ab", {0, 2}, false, {6, 2}},  // back from the first, round to the last
        {u"ab ab ab", u"ab", {0, 0}, false, {6, 2}},
        {u"xab", u"ab", {3, 0}, false, {1, 2}},       // back from the end, the one ending there
        {u"aaaa", u"aa", {0, 2}, true, {1, 2}},       // matches overlap: one character on
        {u"aaaa", u"aa", {2, 2}, false, {1, 2}},
        {u"one ab", u"ab", {4, 2}, true, {4, 2}},     // a lone match is found again
        {u"one ab", u"ab", {4, 2}, false, {4, 2}},
        {u"ab", u"AB", {0, 0}, true, {none, 0}},      // code units as they are: fold both first
        {u"ab", u"", {0, 0}, true, {none, 0}},
        {u"ab", u"abc", {0, 0}, false, {none, 0}},
        {u"", u"a", {0, 0}, true, {none, 0}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindText(c.text, c.wanted, c.from, c.forward), c.found)
            << Utf8(c.text) << " / " << Utf8(c.wanted) << " from " << c.from.location << "+" << c.from.length
            << (c.forward ? " forward" : " backward");
    }
}

TEST(FoldedCase, FoldsEachCharacterAndKeepsTheLength) {
    EXPECT_EQ(fw::FoldedCase(u"Apple ÉCOLE Σ Straße"), u"apple école σ straße");
    const std::u16string beyond = u"\U0001F600A\xD800";  // A pair, a letter, half a pair alone.
    EXPECT_EQ(fw::FoldedCase(beyond), u"\U0001F600a\xD800");
}

// --- Saving ----------------------------------------------------------------------------------------

struct ReplaceFileTest : testing::Test {
    void SetUp() override {
        char name[] = "/tmp/vantry-replace-XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string contents(const std::string &path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string &path, const std::string &bytes, mode_t mode) const {
        std::ofstream(path, std::ios::binary) << bytes;
        chmod(path.c_str(), mode);
    }
    mode_t mode(const std::string &path) const {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // The folder's entries, hidden ones included.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
        return names;
    }

    std::string folder;
};

TEST_F(ReplaceFileTest, ANewFileGetsTheUsualPermissions) {
    const mode_t mask = umask(027);
    const std::string path = folder + "/transcript.txt";
    EXPECT_EQ(ReplaceFile(path, "caf\xC3\xA9\n"), "");
    umask(mask);
    EXPECT_EQ(contents(path), "caf\xC3\xA9\n");
    EXPECT_EQ(mode(path), 0640u);
    EXPECT_EQ(entries(), (std::set<std::string>{"transcript.txt"}));
}

TEST_F(ReplaceFileTest, AnExistingFileIsReplacedAndKeepsItsPermissions) {
    const std::string path = folder + "/transcript.txt";
    write(path, "old, and longer than the new text\n", 0604);
    EXPECT_EQ(ReplaceFile(path, "new"), "");
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(mode(path), 0604u);
    EXPECT_EQ(entries(), (std::set<std::string>{"transcript.txt"}));
}

TEST_F(ReplaceFileTest, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    write(folder + "/real.txt", "old", 0644);
    std::filesystem::create_symlink("real.txt", folder + "/link.txt");
    EXPECT_EQ(ReplaceFile(folder + "/link.txt", "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.txt"));
    EXPECT_EQ(contents(folder + "/real.txt"), "new");
    EXPECT_EQ(entries(), (std::set<std::string>{"link.txt", "real.txt"}));
}

// The disk fills halfway through (here a limit on the size of files the process may write): the
// old file is whole, nothing is left beside it, and the line says why.
TEST_F(ReplaceFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    const std::string path = folder + "/transcript.txt";
    write(path, "old\n", 0644);
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);  // The write fails with EFBIG instead.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string failure = ReplaceFile(path, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
    EXPECT_EQ(failure, "Cannot write " + path + ": File too large");
    EXPECT_EQ(contents(path), "old\n");
    EXPECT_EQ(entries(), (std::set<std::string>{"transcript.txt"}));
}

TEST_F(ReplaceFileTest, WhatCannotBeWrittenIsSaidAndNothingIsLeft) {
    std::filesystem::create_directory(folder + "/a folder");
    const std::pair<std::string, std::string> cases[] = {
        {"/missing/transcript.txt", "Cannot create a file in " + folder + "/missing: No such file or directory"},
        {"/a folder", "Cannot replace " + folder + "/a folder: Is a directory"},
    };
    for (const auto &[name, said] : cases) EXPECT_EQ(ReplaceFile(folder + name, "text"), said) << name;
    EXPECT_EQ(entries(), (std::set<std::string>{"a folder"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder + "/a folder"));
}

// --- File handles ---------------------------------------------------------------------------------

TEST(FileHandle, EachWaitYieldsOneNotification) {
    Pipe pipe;
    fw::FileHandle handle(pipe.read);
    int notifications = 0;
    handle.setDataAvailableHandler([&] { ++notifications; });
    handle.waitForDataInBackgroundAndNotify();
    handle.waitForDataInBackgroundAndNotify();
    WriteAll(pipe.write, "abc");
    ASSERT_TRUE(PumpUntil([&] { return notifications == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(notifications, 1);  // Not asked again, though bytes are still there.

    handle.waitForDataInBackgroundAndNotify();
    ASSERT_TRUE(PumpUntil([&] { return notifications == 2; }));
    EXPECT_EQ(handle.availableData(), "abc");
    handle.waitForDataInBackgroundAndNotify();
    QTest::qWait(50);
    EXPECT_EQ(notifications, 2);
    WriteAll(pipe.write, "d");
    ASSERT_TRUE(PumpUntil([&] { return notifications == 3; }));
}

TEST(FileHandle, AvailableDataTakesWhatIsThereUpToItsCap) {
    Pipe pipe;
    fw::FileHandle handle(pipe.read);
    EXPECT_EQ(handle.availableData(), "");  // Returns at once on an empty pipe.
    ASSERT_GE(fcntl(pipe.write, F_SETPIPE_SZ, 1024 * 1024), 1024 * 1024);
    const std::string bytes(fw::FileHandle::kMaxAvailableData + 1000, 'z');
    WriteAll(pipe.write, bytes);
    EXPECT_EQ(handle.availableData().size(), fw::FileHandle::kMaxAvailableData);
    EXPECT_EQ(handle.availableData().size(), 1000u);
}

TEST(FileHandle, WritesThatDoNotFitWaitInOrder) {
    Pipe pipe;
    std::string expected;
    {
        fw::FileHandle handle(pipe.write);
        for (int i = 0; i < 8; ++i) {
            const std::string part(40000, char('a' + i));
            handle.writeData(part);
            expected += part;
        }
        EXPECT_GT(handle.queuedWriteBytes(), 0u);
        std::string received;
        std::thread reader([&] { received = ReadBytes(pipe.read, expected.size()); });
        EXPECT_TRUE(PumpUntil([&] { return handle.queuedWriteBytes() == 0; }));
        reader.join();
        EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size() << " bytes";
    }
    EXPECT_NE(fcntl(pipe.write, F_GETFD), -1);  // The handle left its descriptor open.
}

// --- The console window ---------------------------------------------------------------------------

QRect ContentOnScreen() {
    QWidget *content = gConsoleView->native();
    return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
}

QSize Pixels(fw::Size size) {
    return QSize(int(std::ceil(size.width - 1e-3)), int(std::ceil(size.height - 1e-3)));
}

struct ConsoleWindowTest : testing::Test {
    static void SetUpTestSuite() {
        fw::Menu *edit = fw::NewMenu("Edit");
        fw::AddItem(edit, "Copy", "copy:", "c");
        fw::AddToMenuBar(edit);
        gConsoleView = ConsoleTextView::createConsoleInWindow();
        hiddenAtStart = !gConsoleView->window()->isVisible();
        gConsoleView->window()->orderFront();
        const fw::Window *window = gConsoleView->window();
        startContent = window->contentRectForFrameRect(window->frame());
    }

    // Back to the start: the default font, 80 by 20, the content where it first was.
    void SetUp() override {
        gConsoleView->setPointSize(0, 20, 80, false);
        fw::Window *window = gConsoleView->window();
        window->setFrame(window->frameRectForContentRect(startContent), true);
        QTest::qWait(10);
    }

    static inline bool hiddenAtStart = false;
    static inline fw::PointRect startContent;
};

TEST_F(ConsoleWindowTest, StartsTitledHiddenAndWithoutCloseControl) {
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_EQ(gConsoleView->window()->title(), "Console Window");
    const Qt::WindowFlags flags = gConsoleView->window()->native()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(ConsoleWindowTest, StartsCentredWithItsContentTopAHundredPointsDown) {
    const fw::Size size = ConsoleTextView::contentSizeForPointSize(0, 20, 80);
    const QRect content = ContentOnScreen();
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1440, 900));
    EXPECT_EQ(content.size(), Pixels(size));
    EXPECT_EQ(content.top(), 100);
    EXPECT_NEAR(content.left(), (1440 - size.width) / 2, 1);
    // The menu bar sits above the content, like the title bar.
    EXPECT_LT(gConsoleView->window()->native()->geometry().top(), 100);
}

TEST_F(ConsoleWindowTest, EightyColumnsAndTwentyRowsReallyShow) {
    QtTextView *widget = gConsoleView->native();
    widget->clear();
    std::u16string rows;
    for (int row = 0; row < 20; ++row) rows += (row ? u"\n" : u"") + std::u16string(80, u'M');
    gConsoleView->appendString(rows, {gConsoleView->font(), fw::kBlackColor});
    QTest::qWait(20);
    int lines = 0;
    for (QTextBlock block = widget->document()->begin(); block.isValid(); block = block.next()) {
        widget->document()->documentLayout()->blockBoundingRect(block);
        lines += block.layout()->lineCount();
    }
    EXPECT_EQ(lines, 20);  // Not one row wrapped.
    EXPECT_EQ(widget->verticalScrollBar()->maximum(), 0);  // And all of them are in view.

    gConsoleView->appendString(u"\nM", {gConsoleView->font(), fw::kBlackColor});
    QTest::qWait(20);
    EXPECT_GT(widget->verticalScrollBar()->maximum(), 0);
}

TEST_F(ConsoleWindowTest, SetConsoleSizeKeepsTheContentsTopLeft) {
    const QRect before = ContentOnScreen();
    OnStudentThread([] { SetConsoleSize(14, 10, 40, false); });
    const fw::Window *window = gConsoleView->window();
    const fw::PointRect content = window->contentRectForFrameRect(window->frame());
    const fw::Size size = ConsoleTextView::contentSizeForPointSize(14, 10, 40);
    EXPECT_EQ(QSize(int(content.width), int(content.height)), Pixels(size));  // Made before the call returned.
    const QRect after = ContentOnScreen();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    EXPECT_EQ(after.size(), Pixels(size));
    EXPECT_EQ(gConsoleView->font().pointSize, 14);
}

TEST_F(ConsoleWindowTest, SetConsoleSizeCentredKeepsTheTop) {
    gConsoleView->window()->setFrame({20, 300, 500, 300}, true);
    const QRect before = ContentOnScreen();
    OnStudentThread([] { SetConsoleSize(0, 30, 100, true); });
    const fw::Size size = ConsoleTextView::contentSizeForPointSize(0, 30, 100);
    const QRect after = ContentOnScreen();
    EXPECT_EQ(after.top(), before.top());
    EXPECT_NEAR(after.left(), (1440 - size.width) / 2, 1);
    EXPECT_EQ(after.size(), Pixels(size));
}

TEST_F(ConsoleWindowTest, LargerPointSizeMakesALargerWindowAndText) {
    const QRect before = ContentOnScreen();
    OnStudentThread([] { SetConsoleSize(18, 20, 80, false); });
    const QRect after = ContentOnScreen();
    EXPECT_GT(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());

    QtTextView *widget = gConsoleView->native();
    gConsoleView->setSelectedRange({gConsoleView->length(), 0});
    QTest::keyClicks(widget, "t");
    QTextCursor typed(widget->document());
    typed.setPosition(int(gConsoleView->length()));
    EXPECT_EQ(typed.charFormat().font().pointSizeF(), 18);
    EXPECT_EQ(ColorName(typed.charFormat().foreground().color()), 'b');
}

// Zooming keeps the window as it is, the lines wrapping anew; Actual Size goes back to the size
// the program last gave SetConsoleSize, which keeps sizing the window to its rows and columns.
TEST_F(ConsoleWindowTest, ZoomKeepsTheWindowAndActualSizeIsTheProgramsSize) {
    OnStudentThread([] { SetConsoleSize(14, 10, 40, false); });
    const QRect window = ContentOnScreen();
    gConsoleView->textLarger();
    gConsoleView->textLarger();
    EXPECT_EQ(gConsoleView->font().pointSize, 18);
    EXPECT_EQ(ContentOnScreen(), window);
    gConsoleView->textActualSize();
    EXPECT_EQ(gConsoleView->font().pointSize, 14);
    EXPECT_EQ(ContentOnScreen(), window);

    gConsoleView->textSmaller();
    OnStudentThread([] { SetConsoleSize(0, 20, 80, false); });
    EXPECT_EQ(ContentOnScreen().size(), Pixels(ConsoleTextView::contentSizeForPointSize(0, 20, 80)));
    gConsoleView->textLarger();
    gConsoleView->textActualSize();
    EXPECT_EQ(gConsoleView->font(), fw::UserFixedPitchFontOfSize(0));
}

// A menu opened with the mouse and closed with Escape leaves the keyboard with the console's text:
// the next keys type there, and the Edit menu's keys reach the view.
TEST_F(ConsoleWindowTest, EscapeFromAMenuGivesTheKeyboardBackToTheText) {
    QtTextView *widget = gConsoleView->native();
    gConsoleView->window()->makeKeyAndOrderFront();
    widget->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == widget; }, 5000));
    QMenuBar *bar = gConsoleView->window()->native()->menuBar();
    QAction *edit = bar->actions().value(0);
    ASSERT_TRUE(edit);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit).center());
    ASSERT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), widget);
    EXPECT_FALSE(bar->activeAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(QApplication::activePopupWidget());  // Return does not open the menu again.
}

TEST_F(ConsoleWindowTest, CocoaConsoleResizeSetsTheFrameAsGiven) {
    CocoaConsoleResize(10, 20, 500, 300);
    EXPECT_EQ(gConsoleView->window()->frame(), (fw::PointRect{10, 20, 500, 300}));
    EXPECT_EQ(gConsoleView->window()->native()->frameGeometry(), QRect(10, 900 - 320, 500, 300));
}

TEST_F(ConsoleWindowTest, RaiseConsoleWindowShowsItFromAnyThread) {
    gConsoleView->window()->native()->hide();
    OnStudentThread([] { RaiseConsoleWindow(); });
    EXPECT_TRUE(PumpUntil([] { return gConsoleView->window()->isVisible(); }));
}

TEST(Window, CloseThroughTheWindowManagerAsksTheHandler) {
    fw::Window window(fw::PointRect{50, 50, 200, 100}, fw::Window::kTitled | fw::Window::kResizable);
    int requests = 0;
    window.setCloseRequestHandler([&] { ++requests; });
    window.orderFront();
    window.native()->close();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(Window, FrameAndContentRectsConvertBothWays) {
    fw::Window window(fw::PointRect{50, 60, 300, 200}, fw::Window::kTitled | fw::Window::kResizable);
    EXPECT_EQ(window.contentRectForFrameRect(window.frame()), (fw::PointRect{50, 60, 300, 200}));
    const fw::PointRect frame{5, 6, 400, 250};
    EXPECT_EQ(window.frameRectForContentRect(window.contentRectForFrameRect(frame)), frame);
    EXPECT_EQ(window.native()->geometry(), QRect(50, 900 - 260, 300, 200));
}

}  // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // Listing needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fw::CreateApplication(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Ends as the application does, without static destructors: Qt's globals go before the
    // application object would.
    std::fflush(nullptr);
    _exit(result);
}
