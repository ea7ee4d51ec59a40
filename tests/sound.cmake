# Named sounds: tests.
