// Text and fonts at the pen.
