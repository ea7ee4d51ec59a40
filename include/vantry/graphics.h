// vantry/graphics.h: the graphics window.
#pragma once

// --- Showing what you drew --------------------------------------------------------------------
void UpdateDisplay();  // Shows everything drawn so far. Does nothing before graphics start.
