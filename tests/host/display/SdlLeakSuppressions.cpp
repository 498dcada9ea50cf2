// SDL's video start-up loads dbus, which keeps a buffer that nothing frees before
// the process ends; the leak checker leaves that one alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
