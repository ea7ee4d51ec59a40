// Named sounds.
