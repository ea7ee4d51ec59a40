// SPDX-License-Identifier: Zlib
// The window, text and file services the console is written against: windows placed in screen
// coordinates and the dialogs over them, a plain-text view with its fonts, measures and find bar,
// and file handles over descriptors. Part of the platform layer; no Qt types here: the Qt side is
// qt/qt_window.cpp, qt/qt_panels.cpp, qt/qt_fonts.cpp, qt/qt_text_view.cpp, qt/qt_find_bar.cpp and
// qt/qt_file_handle.cpp.
// May use: the standard library only (the platform layer's interface).
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantry::fw {

// --- Geometry -------------------------------------------------------------------------------------
// Screen coordinates: points, origin at the bottom-left corner of the main screen, y upwards. A
// rectangle's (x, y) is its bottom-left corner.
struct Size {
    double width = 0, height = 0;
    bool operator==(const Size &) const = default;
};

// A rectangle in points, from the bottom left with y up (not the drawing services' gfx::PixelRect,
// in 16-bit pixels from the top left).
struct PointRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PointRect &) const = default;
};

// The main screen's frame: (0, 0) and its whole size.
PointRect MainScreenFrame();

// --- Fonts, colors, attributes ----------------------------------------------------------------------
struct Font {
    std::string family;
    double pointSize = 0;
    bool bold = false;  // The family's bold weight.
    bool operator==(const Font &) const = default;
};

// The user's fixed-pitch font at this size; 0 means the font's default size.
Font UserFixedPitchFontOfSize(double pointSize);

// The box of `text` drawn as one line without wrapping: its advance, and the height of the line
// as a text view lays it out.
Size BoundingSizeOfString(std::u16string_view text, const Font &font);

// What a text view needs around its lines besides them: its margins on both sides and the
// overhang of a line's last glyph in this font.
Size TextViewMargins(const Font &font);

// The width of a vertical scroll bar.
double ScrollerWidth();

// The text with its letters in one case, for finding text whatever its case; as many UTF-16 code
// units as the text, each folded on its own.
std::u16string FoldedCase(std::u16string_view text);

struct Color {
    double red = 0, green = 0, blue = 0;
    bool operator==(const Color &) const = default;
};
inline constexpr Color kBlackColor{0, 0, 0};
inline constexpr Color kBlueColor{0, 0, 1};
inline constexpr Color kRedColor{1, 0, 0};
inline constexpr Color kGrayColor{0.5, 0.5, 0.5};

struct TextAttributes {
    Font font;
    Color color;
    bool operator==(const TextAttributes &) const = default;
};

// --- Text ranges -----------------------------------------------------------------------------------
// Positions and lengths count the text's UTF-16 code units; a line break is one unit.
inline constexpr long kNotFound = LONG_MAX;

struct Range {
    long location = 0, length = 0;
    long end() const { return location + length; }
    bool operator==(const Range &) const = default;
};

// --- Key events ------------------------------------------------------------------------------------
// Hardware-style key codes of the keys the console tells apart; every other key is kOtherKeyCode.
inline constexpr int kDeleteKeyCode = 51;  // Backspace: erases backwards.
inline constexpr int kReturnKeyCode = 36;
inline constexpr int kEnterKeyCode = 76;  // Enter on the numeric keypad.
inline constexpr int kEndOfInputKeyCode = 2;  // Ctrl+D.
inline constexpr int kInterruptKeyCode = 8;   // Ctrl+C with nothing selected (with a selection it copies).
inline constexpr int kOtherKeyCode = -1;

namespace detail {
struct NativeKeyEvent;
class QtTextView;
class QtWindow;
struct FileHandleState;
}  // namespace detail

class KeyEvent {
public:
    KeyEvent(int keyCode, detail::NativeKeyEvent *native) : keyCode_(keyCode), native_(native) {}
    int keyCode() const { return keyCode_; }
    detail::NativeKeyEvent *native() const { return native_; }

private:
    int keyCode_;
    detail::NativeKeyEvent *native_;
};

class TextView;

// --- Windows ---------------------------------------------------------------------------------------
// A top-level window. Its frame includes the title bar and, in the window that holds it, the
// application's menu bar; its content rectangle is what lies inside them. Main thread only.
class Window {
public:
    enum StyleMask : unsigned { kTitled = 1, kMiniaturizable = 4, kResizable = 8 };

    // Hidden until first ordered front.
    Window(PointRect contentRect, unsigned styleMask);
    ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    void setTitle(const std::string &title);  // UTF-8.
    std::string title() const;

    PointRect frame() const;
    void setFrame(PointRect frame, bool display);  // display: redraw at once.
    PointRect contentRectForFrameRect(PointRect frame) const;
    PointRect frameRectForContentRect(PointRect content) const;

    // The view fills the content rectangle and follows it; the window owns it from then on.
    void setContentView(TextView *view);

    // Puts the application's menu bar into this window, keeping the content rectangle.
    void placeMenuBar();

    // Called when the user closes the window through the window manager; the window stays.
    // Without a handler such a close hides the window.
    void setCloseRequestHandler(std::function<void()> handler);

    void orderFront();             // Shows and raises the window without giving it the keyboard.
    void makeKeyAndOrderFront();  // Shows and raises it and gives it the keyboard.
    bool isVisible() const;

    detail::QtWindow *native() const { return impl_; }

private:
    detail::QtWindow *impl_;  // Owned by Qt's widget tree.
};

// --- Dialogs over a window -----------------------------------------------------------------------
// Both are attached to the window and block only its keys and clicks while they show; the event
// loop, and with it the console's output, goes on. Main thread only.

// Asks for a file to save to, starting in the working folder with `name` proposed; `chosen` gets
// its path once the user has confirmed it (replacing an existing file is confirmed in the dialog
// itself), and is never called when the dialog is cancelled. One at a time: while one is open,
// asking again brings it to the front.
void RunSavePanel(Window &window, const std::string &title, const std::string &name,
                  std::function<void(const std::string &path)> chosen);
// A warning with one line of detail and an OK button.
void ShowAlert(Window &window, const std::string &message, const std::string &detail);

// --- Text view ---------------------------------------------------------------------------------------
// An editable plain-text view that scrolls its text (a vertical scroll bar, none horizontal) and
// wraps lines at its width, anywhere in a word as a terminal does, so that a line of any length
// lays out in time proportional to it. Every user edit (typing, deleting, cut, paste, drop, input methods)
// first asks rangeForUserTextChange() where it may land. Main thread only.
class TextView {
public:
    explicit TextView(PointRect frame);
    virtual ~TextView();
    TextView(const TextView &) = delete;
    TextView &operator=(const TextView &) = delete;

    // The view's key handling: Return and Enter insert a line break, Delete erases backwards,
    // other keys edit, move or select as usual.
    virtual void keyDown(const KeyEvent &event);
    // Where a user edit will land: the selection, or {kNotFound, 0} when the view is not editable.
    virtual Range rangeForUserTextChange();
    // After a user edit has changed the text, wherever it came from.
    virtual void didChangeText() {}
    // The font of all the text and of text typed from now on. Colours stay, tab stops follow the
    // new size, and the view keeps the line at its top there (and the insertion point in view if
    // it was), however the lines wrap now.
    virtual void setFont(const Font &font);
    Font font() const;

    // Menu actions sent to the view with the keyboard focus that only the view knows how to do:
    // the text's size ("textLarger:", "textSmaller:", "textActualSize:"; also Ctrl with the
    // scroll wheel, a step a notch), finding ("showFind:", "findNext:", "findPrevious:"; also
    // the find bar's keys) and saving ("save:"). Here they do nothing.
    virtual void textLarger() {}
    virtual void textSmaller() {}
    virtual void textActualSize() {}
    virtual void showFind() {}
    virtual void findNext() {}
    virtual void findPrevious() {}
    virtual void save() {}

    // The find bar along the view's bottom edge: a field for the text to find, with a "Not found"
    // note. In its field Return is Find Next, Shift+Return Find Previous, and Escape closes the bar
    // and gives the keyboard back to the text; the text itself stays as it is whatever is typed.
    void showFindBar();                      // Shows it, the keyboard in its field, the field's text selected.
    void hideFindBar();                      // And the keyboard goes back to the text.
    bool findBarShown() const;
    std::u16string findBarText() const;      // The field's text, kept while the bar is closed.
    void setFindBarNotFound(bool notFound);  // Shows or hides "Not found"; typing in the field hides it.

    void setEditable(bool editable);
    void setAllowsUndo(bool allowsUndo);
    void removeAllUndoActions();

    long length() const;
    std::u16string string() const;
    std::u16string substring(Range range) const;
    // Appends at the very end, after anything the user is typing. Not an undoable edit: the undo
    // history is cleared.
    void appendAttributedString(std::u16string text, const TextAttributes &attributes);
    // Replaces a range with text (an empty text deletes it). Not an undoable edit either.
    void replaceCharacters(Range range, std::u16string_view text, const TextAttributes &attributes);
    // While one lives, the view's appends and replacements are laid out and shown as one edit,
    // once it goes: text in many colors costs one layout, not one for each part. Not nested.
    class GroupedEdits {
    public:
        explicit GroupedEdits(TextView &view);
        ~GroupedEdits();
        GroupedEdits(const GroupedEdits &) = delete;
        GroupedEdits &operator=(const GroupedEdits &) = delete;

    private:
        TextView &view_;
    };

    Range selectedRange() const;
    void setSelectedRange(Range range);
    void scrollRangeToVisible(Range range);
    // Whether the view shows the end of the text (scrolled to the bottom); and scrolling there,
    // leaving the selection as it is.
    bool showsEnd() const;
    void scrollToEnd();
    void setTypingAttributes(const TextAttributes &attributes);

    // The Edit menu's actions; cut and paste are user edits like any other.
    void cut();
    void copy();
    void paste();
    void selectAll();

    Window *window() const { return window_; }
    detail::QtTextView *native() const { return impl_; }

private:
    friend class Window;
    detail::QtTextView *impl_;  // Owned by Qt's widget tree once in a window, by this view before.
    Window *window_ = nullptr;
};

// --- File handles -------------------------------------------------------------------------------------
// A handle on a descriptor it never closes. Its notifications and writes run on the main thread,
// where it must be made.
class FileHandle {
public:
    explicit FileHandle(int fd);
    ~FileHandle();
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    // The observer of the handle's data notifications.
    void setDataAvailableHandler(std::function<void()> handler);
    // Asks for one notification, on the main thread, once bytes can be read; asking again
    // before it comes changes nothing.
    void waitForDataInBackgroundAndNotify();
    // The bytes that can be read now, up to kMaxAvailableData; empty when there are none.
    std::string availableData();
    static constexpr std::size_t kMaxAvailableData = 256 * 1024;

    // Writes without ever blocking: what the descriptor cannot take now is kept, in order, and
    // written as it drains.
    void writeData(std::string_view bytes);
    std::size_t queuedWriteBytes() const;

private:
    std::unique_ptr<detail::FileHandleState> state_;
};

// What passes through one descriptor, seen for every handle on it: afterRead runs after each
// read that returned bytes, beforeWrite before each writeData, with its size. Main thread.
struct DescriptorObserver {
    std::function<void()> afterRead;
    std::function<void(std::size_t)> beforeWrite;
};
void ObserveDescriptor(int fd, DescriptorObserver observer);

}  // namespace vantry::fw
