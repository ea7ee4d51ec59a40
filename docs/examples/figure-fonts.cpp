// The fonts SetFont takes on every Vantry machine, each name written in its own font, and the
// four styles of SetStyle. Other fonts installed on the machine work too, by their family name.
#include <string>
#include <vantry.h>

int Main() {
    SetWindowSize(7.0, 3.3);
    InitGraphics();
    const std::string fonts[] = {"Default", "System", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    double y = 2.9;
    for (const std::string &font : fonts) {
        SetFont("Default");
        SetPointSize(14);
        MovePen(0.25, y);
        DrawTextString("SetFont(\"" + font + "\")");
        SetFont(font);
        SetPointSize(20);
        MovePen(2.9, y);
        DrawTextString("Vantry draws text 0123");
        y -= 0.5;
    }
    const std::string styles[] = {"0 plain", "1 bold", "2 italic", "3 bold italic"};
    SetFont("Default");
    SetPointSize(14);
    MovePen(0.25, y);
    DrawTextString("SetStyle(...)");
    MovePen(2.9, y);
    for (int style = 0; style < 4; style++) {
        SetStyle(style);
        SetPointSize(20);
        DrawTextString(styles[style] + "  ");
    }
    return 0;
}
