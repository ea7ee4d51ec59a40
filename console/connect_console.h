// Ties the standard streams to the console view.
#pragma once

class ConsoleTextView;

// Descriptors 0, 1 and 2 become pipes to and from the view, with the input and error hooks
// installed. Main thread, once, before the student thread exists.
void ConnectConsoleToStdio(ConsoleTextView *view);
