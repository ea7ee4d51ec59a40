// SPDX-License-Identifier: Zlib
// The menu bar, built from two tables, and the about box with the library's build date.
// May use: every part of the library (the top layer).
#include "shell/menus.h"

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
    const menuitem editItems[] = {
        {"Cut ", "cut:", "x"},
        {"Copy", "copy:", "c"},
        {"Paste", "paste:", "v"},
        {"Select All", "selectAll:", "a"},
    };

    // The application menu carries the application's name: a menu with an empty title would
    // not show in a menu bar that lives inside a window.
    fw::Menu *applicationMenu = CreateMenuWithItems(kApplicationName, applicationItems, 5);
    fw::MenuItem *about = fw::ItemAt(applicationMenu, 0);
    fw::SetTitle(about, fw::Title(about) + kApplicationName);
    fw::SetTarget(about, showAbout);
    fw::AddToMenuBar(applicationMenu);

    fw::AddToMenuBar(CreateMenuWithItems("Edit", editItems, 4));
}

}  // namespace vantry::shell
