// SPDX-License-Identifier: Zlib
// Source lines from the running program's own debug information, read with libdw. The library
// is loaded the first time a report needs it, so that a program that never fails neither loads
// it nor needs it installed.
// May use: the standard library, the C library and libdw.
#include <cxxabi.h>
#include <dlfcn.h>
#include <dwarf.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "errors/source_lines.h"

namespace vantry::trace {
namespace {

// The calls used, each as a pointer filled from the loaded library.
#define VANTRY_DW_CALLS(X)                                                                                    \
    X(dwfl_begin) X(dwfl_end) X(dwfl_report_begin) X(dwfl_report_end) X(dwfl_linux_proc_report)              \
    X(dwfl_linux_proc_find_elf) X(dwfl_standard_find_debuginfo) X(dwfl_addrmodule) X(dwfl_module_addrdie)    \
    X(dwfl_module_getsrc) X(dwfl_lineinfo) X(dwarf_getscopes) X(dwarf_getscopes_die) X(dwarf_tag)             \
    X(dwarf_attr) X(dwarf_attr_integrate) X(dwarf_formstring) X(dwarf_formudata) X(dwarf_getsrcfiles)         \
    X(dwarf_filesrc)

struct Libdw {
#define VANTRY_DW_MEMBER(name) decltype(&::name) name = nullptr;
    VANTRY_DW_CALLS(VANTRY_DW_MEMBER)
#undef VANTRY_DW_MEMBER
    bool loaded = false;
};

const Libdw &Load() {
    static Libdw dw;
    static std::once_flag once;
    std::call_once(once, [] {
        void *library = dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        bool all = true;
#define VANTRY_DW_LOAD(name)                                                   \
    dw.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && dw.name;
        VANTRY_DW_CALLS(VANTRY_DW_LOAD)
#undef VANTRY_DW_LOAD
        dw.loaded = all;
    });
    return dw;
}

std::string Demangled(const char *name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable ? readable.get() : name;
}

// A function's name as C++ spells it: from its mangled name where it has one (a member's or a
// namespace's name is part of it), else its plain name.
std::string FunctionName(const Libdw &dw, Dwarf_Die *function) {
    Dwarf_Attribute attribute;
    for (const int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name}) {
        if (dw.dwarf_attr_integrate(function, name, &attribute)) {
            if (const char *mangled = dw.dwarf_formstring(&attribute)) return Demangled(mangled);
        }
    }
    if (dw.dwarf_attr_integrate(function, DW_AT_name, &attribute)) {
        if (const char *plain = dw.dwarf_formstring(&attribute)) return plain;
    }
    return "";
}

// Where an inlined function was called from, in the source of the function it went into.
bool CallSite(const Libdw &dw, Dwarf_Die *compileUnit, Dwarf_Die *inlined, SourceFrame &caller) {
    Dwarf_Attribute attribute;
    Dwarf_Word file = 0, line = 0;
    const auto number = [&](int name, Dwarf_Word &value) {
        return dw.dwarf_attr(inlined, name, &attribute) && dw.dwarf_formudata(&attribute, &value) == 0;
    };
    if (!number(DW_AT_call_file, file) || !number(DW_AT_call_line, line)) return false;
    Dwarf_Files *files = nullptr;
    size_t fileCount = 0;
    if (dw.dwarf_getsrcfiles(compileUnit, &files, &fileCount) != 0 || file >= fileCount) return false;
    const char *name = dw.dwarf_filesrc(files, file, nullptr, nullptr);
    if (!name) return false;
    caller.file = name;
    caller.line = int(line);
    return true;
}

// The frames at one address in the program's own code, innermost first; false once `each` has
// had enough. The shared libraries under it (the C library's own debug information may be
// installed) are never the student's.
bool FramesAt(const Libdw &dw, Dwfl *dwfl, Dwfl_Module *program, Dwarf_Addr pc,
              const std::function<bool(const SourceFrame &)> &each) {
    Dwfl_Module *module = dw.dwfl_addrmodule(dwfl, pc);
    if (!module || module != program) return true;
    Dwarf_Addr bias = 0;
    Dwarf_Die *compileUnit = dw.dwfl_module_addrdie(module, pc, &bias);
    Dwfl_Line *source = dw.dwfl_module_getsrc(module, pc);
    if (!compileUnit || !source) return true;
    SourceFrame frame;
    int line = 0;
    const char *file = dw.dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr);
    if (!file) return true;
    frame.file = file;
    frame.line = line;

    // The innermost function at the address, then the functions around it in the debug
    // information's own tree: an address in a function's cold part, split from the rest, can be
    // outside the ranges the outer functions list.
    Dwarf_Die *atAddress = nullptr;
    const int addressScopes = dw.dwarf_getscopes(compileUnit, pc - bias, &atAddress);
    const std::unique_ptr<Dwarf_Die, decltype(&std::free)> ownedAtAddress(atAddress, &std::free);
    Dwarf_Die *innermost = nullptr;
    for (int i = 0; i < addressScopes && !innermost; ++i) {
        const int tag = dw.dwarf_tag(&atAddress[i]);
        if (tag == DW_TAG_subprogram || tag == DW_TAG_inlined_subroutine) innermost = &atAddress[i];
    }
    if (!innermost) return true;
    Dwarf_Die *scopes = nullptr;
    const int scopeCount = dw.dwarf_getscopes_die(innermost, &scopes);
    const std::unique_ptr<Dwarf_Die, decltype(&std::free)> owned(scopes, &std::free);
    bool more = true;
    for (int i = 0; i < scopeCount && more; ++i) {
        const int tag = dw.dwarf_tag(&scopes[i]);
        if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine) continue;
        frame.function = FunctionName(dw, &scopes[i]);
        more = each(frame);
        if (tag == DW_TAG_subprogram) return more;
        if (!CallSite(dw, compileUnit, &scopes[i], frame)) return more;
    }
    return more;
}

}  // namespace

void ForEachSourceFrame(const std::uintptr_t *pcs, int count, const std::function<bool(const SourceFrame &)> &each) {
    const Libdw &dw = Load();
    if (!dw.loaded || count <= 0) return;
    static char *debugPath = nullptr;
    const Dwfl_Callbacks callbacks = {dw.dwfl_linux_proc_find_elf, dw.dwfl_standard_find_debuginfo, nullptr,
                                      &debugPath};
    Dwfl *dwfl = dw.dwfl_begin(&callbacks);
    if (!dwfl) return;
    dw.dwfl_report_begin(dwfl);
    const bool reported = dw.dwfl_linux_proc_report(dwfl, getpid()) == 0;
    dw.dwfl_report_end(dwfl, nullptr, nullptr);
    // This code is linked into the program, whose module it therefore names.
    Dwfl_Module *program = dw.dwfl_addrmodule(dwfl, Dwarf_Addr(&ForEachSourceFrame));
    for (int i = 0; reported && program && i < count; ++i) {
        if (!FramesAt(dw, dwfl, program, pcs[i], each)) break;
    }
    dw.dwfl_end(dwfl);
}

}  // namespace vantry::trace
