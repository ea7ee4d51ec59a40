// ConsoleTextView: the console window's one view. It shows the program's standard output in black
// and standard error in red, and sends the user's typed lines (blue) to its standard input on
// Return or Enter. Built on the platform layer of framework_ui.h.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/framework/framework_ui.h"

namespace vantry::console {

inline constexpr int DELETE_KEY_CODE = fw::kDeleteKeyCode;
inline constexpr int RETURN_KEY_CODE = fw::kReturnKeyCode;
inline constexpr int ENTER_KEY_CODE = fw::kEnterKeyCode;

// The text is the committed part, from the start up to _commitedLen (program output and lines
// already sent: the transcript, which the user cannot change), then the pending part, the input
// being typed. Main thread only.
class ConsoleTextView : public fw::TextView {
public:
    // The content size for a grid of characters of the fixed-pitch font (0 = its default size).
    static fw::Size contentSizeForPointSize(int pointSize, int numRows, int numCols);
    // The console window, hidden until first ordered front, and its view. Once, at start-up.
    static ConsoleTextView *createConsoleInWindow();

    explicit ConsoleTextView(fw::Rect frame);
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
    void appendString(std::u16string string, const fw::TextAttributes &attributes);
    fw::Range rangeForUserTextChange() override;
    void commit();
    void keyDown(const fw::KeyEvent &event) override;
    void studentProgramCompleted();

    int commitedLen() const { return _commitedLen; }
    // What Return does once the program has completed, and the beep; for tests.
    void setTerminateAction(std::function<void()> action) { _terminate = std::move(action); }
    void setBeepAction(std::function<void()> action) { _beep = std::move(action); }

private:
    std::optional<fw::TextAttributes> _inAttr;
    std::optional<fw::TextAttributes> _outAttr;
    std::optional<fw::TextAttributes> _errAttr;
    std::unique_ptr<fw::FileHandle> _in;
    std::unique_ptr<fw::FileHandle> _out;
    std::unique_ptr<fw::FileHandle> _err;
    int _commitedLen = 0;
    bool _studentProgramCompleted = false;
    std::function<void()> _terminate;
    std::function<void()> _beep;
};

}  // namespace vantry::console

// gConsoleView and the window services come with the view.
#include "console/console_window.h"
