# Named sounds: benchmarks.
