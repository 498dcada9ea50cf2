// The precompiled GoogleTest headers that every test executable reuses are built with this
// otherwise empty library.
