// SPDX-License-Identifier: Zlib
// Which sources are the student's, and the at-line that names one of their lines
// (errors/trace.h). The rest of trace.h, the stacks, lives beside it in errors/trace.cpp.
// May use: the standard library only.
#include <string>
#include <string_view>

#include "errors/trace.h"

#ifndef VANTRY_SOURCE_ROOT
#define VANTRY_SOURCE_ROOT ""  // Compiled on its own, outside the build: no tree of Vantry's to tell apart.
#endif

namespace vantry::trace {
namespace {

// The folders of Vantry's own sources that end up in a program; tests/ and examples/ hold
// programs of the kind a student writes.
constexpr std::string_view kLibraryFolders[] = {"common/",   "console/", "errors/",  "graphics/",
                                                "include/",  "shell/",   "sound/",   "strings/"};

// "Run(std::vector<int> &) const" is "Run": the parameter list that ends the name, matched from
// its closing parenthesis, and what follows it.
std::string_view WithoutParameters(std::string_view function) {
    const size_t close = function.rfind(')');
    if (close == std::string_view::npos) return function;
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (function[i] == ')') ++depth;
        if (function[i] == '(' && --depth == 0) return function.substr(0, i);
    }
    return function;
}

}  // namespace

bool IsStudentSource(std::string_view file) {
    if (file.empty() || file.starts_with("/usr/")) return false;
    constexpr std::string_view root = VANTRY_SOURCE_ROOT;
    if (!root.empty() && file.starts_with(root) && file.size() > root.size() && file[root.size()] == '/') {
        const std::string_view inside = file.substr(root.size() + 1);
        for (const std::string_view folder : kLibraryFolders) {
            if (inside.starts_with(folder)) return false;
        }
    }
    return true;
}

std::string AtLine(std::string_view file, int line, std::string_view function) {
    if (const size_t slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    std::string at = "  at ";
    at.append(file).append(":").append(std::to_string(line));
    if (!function.empty()) at.append(" in ").append(WithoutParameters(function));
    return at + "\n";
}

}  // namespace vantry::trace
