// Saving and restoring the drawing state.
