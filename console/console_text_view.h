// SPDX-License-Identifier: Zlib
// ConsoleTextView: the console window's one view. It shows the program's standard output in black
// and standard error in red, and sends the user's typed lines (blue) to its standard input on
// Return or Enter. The user can zoom its text, find in it and save it. Built on the platform
// layer of framework_ui.h.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "console/framework/framework_ui.h"
#include "console/terminal_output.h"

namespace vantry::console {

inline constexpr int DELETE_KEY_CODE = fw::kDeleteKeyCode;
inline constexpr int RETURN_KEY_CODE = fw::kReturnKeyCode;
inline constexpr int ENTER_KEY_CODE = fw::kEnterKeyCode;
inline constexpr int END_OF_INPUT_KEY_CODE = fw::kEndOfInputKeyCode;
inline constexpr int INTERRUPT_KEY_CODE = fw::kInterruptKeyCode;

// How many lines of the transcript the console keeps unless VANTRY_SCROLLBACK says otherwise, and
// how many characters a line may take on average before the oldest are dropped regardless.
inline constexpr long kDefaultScrollbackLines = 100000;
inline constexpr long kScrollbackCharactersPerLine = 100;

// The text is the committed part, from the start up to _commitedLen (program output and lines
// already sent: the transcript, which the user cannot change), then the pending part, the input
// being typed. Output is shown as a terminal shows it: bytes as UTF-8 (Mac OS Roman where they
// are not), a carriage return back to the start of the last line, where later output overwrites,
// a backspace one character back within it, the colors and bold of escape sequences, the screen
// cleared by its sequences (the transcript so far goes), and only the most recent lines kept,
// with a line at the top once earlier ones were dropped. Main thread only.
class ConsoleTextView : public fw::TextView {
public:
    // The content size for a grid of characters of the fixed-pitch font (0 = its default size).
    static fw::Size contentSizeForPointSize(int pointSize, int numRows, int numCols);
    // The console window, hidden until first ordered front, and its view. Once, at start-up.
    static ConsoleTextView *createConsoleInWindow();

    explicit ConsoleTextView(fw::PointRect frame);
    ~ConsoleTextView() override;

    void setFont(const fw::Font &font) override;
    // New font size, rows and columns; keeps the content's top edge, and its left edge unless
    // center, which centres the window across the main screen.
    void setPointSize(int pointSize, int numRows, int numCols, bool center);
    void registerForNotifications();
    // The input pipe's write end and the output and error pipes' read ends.
    void setInput(int in, int out, int err);
    void gotDataOnOut();
    void gotDataOnErr();
    // Output text of one stream, its controls and escape sequences as a terminal takes them:
    // `terminal` reads it, the stream's own, and `attributes` are the stream's look.
    void appendString(std::u16string string, const fw::TextAttributes &attributes, TerminalOutput &terminal);
    // Output text as if from the standard output.
    void appendString(std::u16string string, const fw::TextAttributes &attributes) {
        appendString(std::move(string), attributes, _outTerminal);
    }
    // Shows the bytes of a character still waiting for the rest of it, as they are: the program
    // has stopped to read, or has ended, so no more of it is coming. Takes what the pipes hold
    // first.
    void showHeldOutput();
    // The most lines the transcript keeps (at least 1), and the text of the line that says so
    // once earlier output has gone.
    void setScrollbackLines(long lines);
    static std::u16string droppedOutputNotice(long lines);
    fw::Range rangeForUserTextChange() override;
    void commit();
    void keyDown(const fw::KeyEvent &event) override;
    // Pasted, dropped or otherwise inserted lines go to the program as each newline arrives.
    void didChangeText() override;
    void studentProgramCompleted();

    // The text's size for the rest of the run, a step at a time between kSmallestTextSize and
    // kLargestTextSize (console/text_size.h); Actual Size goes back to the size the console
    // started with, or the one the program last gave SetConsoleSize.
    void textLarger() override;
    void textSmaller() override;
    void textActualSize() override;
    // The find bar's text, whatever its case, from the selection on and round past the ends; a
    // match is selected and scrolled to. No match changes nothing but says "Not found" and beeps.
    // With nothing to find yet, Find Next and Find Previous open the bar.
    void showFind() override;
    void findNext() override;
    void findPrevious() override;
    // Saves what the view shows, as UTF-8, in a file the user chooses: the transcript and the
    // input typed but not yet sent (as Select All and Copy give it). A failure shows in an alert.
    void save() override;

    int commitedLen() const { return _commitedLen; }
    // What Return does once the program has completed, and the beep; for tests.
    void setTerminateAction(std::function<void()> action) { _terminate = std::move(action); }
    void setBeepAction(std::function<void()> action) { _beep = std::move(action); }
    // What Ctrl+D on an empty pending line does: the program's next read sees end of file.
    void setEndOfInputAction(std::function<void()> action) { _endOfInput = std::move(action); }
    // What Ctrl+C with nothing selected does while the program runs: stops it.
    void setInterruptAction(std::function<void()> action) { _interrupt = std::move(action); }

private:
    std::optional<fw::TextAttributes> _inAttr;
    std::optional<fw::TextAttributes> _outAttr;
    std::optional<fw::TextAttributes> _errAttr;
    std::unique_ptr<fw::FileHandle> _in;
    std::unique_ptr<fw::FileHandle> _out;
    std::unique_ptr<fw::FileHandle> _err;
    Utf8StreamDecoder _outText;
    Utf8StreamDecoder _errText;
    TerminalOutput _outTerminal;
    TerminalOutput _errTerminal;
    int _commitedLen = 0;
    bool _studentProgramCompleted = false;
    std::function<void()> _terminate;
    std::function<void()> _beep;
    std::function<void()> _endOfInput;
    std::function<void()> _interrupt;
    // Typed on the line the program has not been sent yet, but moved into the transcript by
    // output that arrived meanwhile: it goes with the rest of the line, as in a terminal.
    std::u16string _heldInput;
    bool _typingReturn = false;  // Return's own line break is sent by keyDown, whole line at once.

    // Zoom's and SetConsoleSize's size; 0 is the font's default.
    void setTextSize(double pointSize);
    void find(bool forward);
    double _actualTextSize = 0;

    void takeOutput(fw::FileHandle &handle, Utf8StreamDecoder &decoder, TerminalOutput &terminal,
                    const fw::TextAttributes &attributes);
    // Notes the line breaks of text that has just become transcript at `at`.
    void noteCommittedText(std::u16string_view text, long at);
    // What was typed since the last commit goes to the program, and into the transcript; or
    // only the pending text up to `end`.
    void sendPending();
    void sendPendingUpTo(long end);
    // After output: the user's selection where it was, and the view at the end only if it was
    // there before (scrolled up, it stays where the user put it).
    void keepSelectionAndView(fw::Range selection, bool followed);
    // The actions of a stream's text, on the transcript and its end.
    void applyOutput(const std::vector<TerminalAction> &actions, const fw::TextAttributes &attributes);
    // Output in the last line from _outputAt on, and what goes past its end appended.
    void overwrite(std::u16string_view run, const fw::TextAttributes &attributes);
    // The terminal's actions on the transcript: all of it up to `end` goes (what follows, typed
    // input not yet taken in, stays); a part of the last line is erased; the output position
    // goes back within the last line.
    void clearTranscript(long end);
    void eraseLine(LineErase erase, const fw::TextAttributes &attributes);
    void backOne();
    long outputPosition() const { return _outputAt >= 0 ? _outputAt : length(); }
    // Whether `at` falls between the two halves of a character.
    bool insideCharacter(long at) const;
    void dropEarliestOutput();
    long position(long stored) const { return stored - _origin; }

    // Where the transcript's last line begins, and where the next output character goes once a
    // carriage return went back into that line (-1: at the end).
    long _lineStart = 0;
    long _outputAt = -1;
    // Where each transcript line after the first begins, as position + _origin: dropping text at
    // the top moves every position by the same amount, which then only changes _origin.
    std::deque<long> _lineStarts;
    long _origin = 0;
    long _scrollbackLines = kDefaultScrollbackLines;
    long _noticeLength = 0;  // The line at the top about dropped output, once there is one.
};

}  // namespace vantry::console

// gConsoleView and the window services come with the view.
#include "console/console_window.h"
