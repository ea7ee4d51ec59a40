// SPDX-License-Identifier: Zlib
// The menu bar, built from one table a menu, and the about box with the library's build date.
// May use: every part of the library (the top layer).
#include "shell/menus.h"

#include <iterator>
#include <string>

#include "console/framework/framework_app.h"

namespace vantry::shell {
namespace {

// One entry of a menu table; a null title is a separator.
struct menuitem {
    const char *title;
    const char *action;
    const char *keyEquivalent;
};

void showAbout() {
    fw::ShowAboutPanel(std::string("Info: Vantry library built on ") + __DATE__);
}

fw::Menu *CreateMenuWithItems(const std::string &title, const menuitem *items, int count) {
    fw::Menu *menu = fw::NewMenu(title);
    for (int i = 0; i < count; i++) {
        if (items[i].title == nullptr) {
            fw::AddSeparator(menu);
        } else {
            fw::AddItem(menu, items[i].title, items[i].action, items[i].keyEquivalent);
        }
    }
    return menu;
}

}  // namespace

void CreateMenus() {
    const menuitem applicationItems[] = {
        {"About ", "showAbout:", ""},
        {nullptr, nullptr, nullptr},
        {"Hide ", "hide:", "h"},
        {nullptr, nullptr, nullptr},
        {"Quit ", "terminate:", "q"},
    };
    const menuitem fileItems[] = {
        {"Save...", "save:", "s"},
    };
    const menuitem editItems[] = {
        {"Cut ", "cut:", "x"},
        {"Copy", "copy:", "c"},
        {"Paste", "paste:", "v"},
        {"Select All", "selectAll:", "a"},
        {nullptr, nullptr, nullptr},
        {"Find...", "showFind:", "f"},
        {"Find Next", "findNext:", "g"},
        {"Find Previous", "findPrevious:", "G"},
    };
    const menuitem viewItems[] = {
        {"Zoom In", "textLarger:", "+"},
        {"Zoom Out", "textSmaller:", "-"},
        {nullptr, nullptr, nullptr},
        {"Actual Size", "textActualSize:", "0"},
    };

    // The application menu carries the application's name: a menu with an empty title would
    // not show in a menu bar that lives inside a window.
    fw::Menu *applicationMenu = CreateMenuWithItems(kApplicationName, applicationItems, int(std::size(applicationItems)));
    fw::MenuItem *about = fw::ItemAt(applicationMenu, 0);
    fw::SetTitle(about, fw::Title(about) + kApplicationName);
    fw::SetTarget(about, showAbout);
    fw::AddToMenuBar(applicationMenu);

    fw::AddToMenuBar(CreateMenuWithItems("File", fileItems, int(std::size(fileItems))));
    fw::AddToMenuBar(CreateMenuWithItems("Edit", editItems, int(std::size(editItems))));
    fw::AddToMenuBar(CreateMenuWithItems("View", viewItems, int(std::size(viewItems))));
}

}  // namespace vantry::shell
