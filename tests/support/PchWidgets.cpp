// Compiles the widget tests' shared precompiled header once.
