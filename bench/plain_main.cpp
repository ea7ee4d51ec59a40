// SPDX-License-Identifier: Zlib
// The entry of a plain program around a student's Main: terminal_flood in a terminal emulator.
int Main();

int main() { return Main(); }
