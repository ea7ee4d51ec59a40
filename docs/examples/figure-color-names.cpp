// Every color name SetPenColor knows, each a swatch beside its name, in alphabetical order. In
// bold, the eleven Vantry has always had: where the web has the same name, they keep their own mix.
#include <string>
#include <vantry.h>

// There are 150 names, which exactly fill the five columns of 30 that Main lays out. One more
// would start a sixth column at x = 10.15, outside the 10 inch window. A space sorts before
// letters, so "Dark Gray" comes ahead of "DarkBlue".
const std::string names[] = {
    "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black", "BlanchedAlmond",
    "Blue", "BlueViolet", "Brown", "BurlyWood", "CadetBlue", "Chartreuse", "Chocolate", "Coral",
    "CornflowerBlue", "Cornsilk", "Crimson", "Cyan", "Dark Gray", "DarkBlue", "DarkCyan", "DarkGoldenrod",
    "DarkGray", "DarkGreen", "DarkGrey", "DarkKhaki", "DarkMagenta", "DarkOliveGreen", "DarkOrange",
    "DarkOrchid", "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray", "DarkSlateGrey",
    "DarkTurquoise", "DarkViolet", "DeepPink", "DeepSkyBlue", "DimGray", "DimGrey", "DodgerBlue", "FireBrick",
    "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro", "GhostWhite", "Gold", "Goldenrod", "Gray", "Green",
    "GreenYellow", "Grey", "Honeydew", "HotPink", "IndianRed", "Indigo", "Ivory", "Khaki", "Lavender",
    "LavenderBlush", "LawnGreen", "LemonChiffon", "Light Gray", "LightBlue", "LightCoral", "LightCyan",
    "LightGoldenrodYellow", "LightGray", "LightGreen", "LightGrey", "LightPink", "LightSalmon",
    "LightSeaGreen", "LightSkyBlue", "LightSlateGray", "LightSlateGrey", "LightSteelBlue", "LightYellow",
    "Lime", "LimeGreen", "Linen", "Magenta", "Maroon", "MediumAquamarine", "MediumBlue", "MediumOrchid",
    "MediumPurple", "MediumSeaGreen", "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise",
    "MediumVioletRed", "MidnightBlue", "MintCream", "MistyRose", "Moccasin", "NavajoWhite", "Navy", "OldLace",
    "Olive", "OliveDrab", "Orange", "OrangeRed", "Orchid", "PaleGoldenrod", "PaleGreen", "PaleTurquoise",
    "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple",
    "RebeccaPurple", "Red", "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen",
    "Seashell", "Sienna", "Silver", "SkyBlue", "SlateBlue", "SlateGray", "SlateGrey", "Snow", "SpringGreen",
    "SteelBlue", "Tan", "Teal", "Thistle", "Tomato", "Turquoise", "Violet", "Wheat", "White", "WhiteSmoke",
    "Yellow", "YellowGreen"
};
// These spellings must match those in names exactly, or the name is not set in bold.
const std::string eleven[] = {"Black", "Dark Gray", "Gray", "Light Gray", "White", "Red",
                              "Yellow", "Green", "Cyan", "Blue", "Magenta"};

// Compares case and spaces too: "Dark Gray" is found, but "DarkGray" is a different name and stays
// plain.
bool IsOneOfTheEleven(const std::string &name) {
    for (const std::string &own : eleven) {
        if (own == name) return true;
    }
    return false;
}

int Main() {
    const int rows = 30;
    SetWindowSize(10, 7.5);
    InitGraphics();
    SetPointSize(9);
    int i = 0;
    for (const std::string &name : names) {
        // Fills each column downwards before starting the next. Integer division gives the column
        // and the remainder the row: i = 31 (DarkOrange) is column 1, row 1, so x = 2.15 and y =
        // 6.96. The last row sits at y = 0.24.
        const double x = 0.15 + (i / rows) * 2.0, y = 7.2 - (i % rows) * 0.24;
        SetPenColor(name);
        StartFilledRegion(1);
        MovePen(x, y);
        DrawRectangle(0.4, 0.17);
        EndFilledRegion();
        SetPenColor("Gray");  // an edge, so that the light colors show
        // Needs no MovePen, since DrawRectangle leaves the pen at the corner it started from.
        DrawRectangle(0.4, 0.17);
        SetPenColor("Black");
        // Set on every pass, because a bold name would otherwise leave the ones after it bold.
        SetStyle(IsOneOfTheEleven(name) ? 1 : 0);
        // Starts the text 0.1 inches right of the swatch, which is 0.4 wide, and slightly above
        // its bottom edge.
        MovePen(x + 0.5, y + 0.03);
        DrawTextString(name);
        i++;
    }
    return 0;
}
