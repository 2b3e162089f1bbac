// Compiles the core tests' shared precompiled header once.
