// For the terminal host: the buffer written as a PNG to the file named by VANTRY_SNAPSHOT when
// the program ends. Does nothing when graphics never started or the variable is not set.
#pragma once

void WriteGraphicsSnapshot();
