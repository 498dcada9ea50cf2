// The process's own memory figures, for the benches that report what open modules hold.
#pragma once

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when absent.
long long StatusBytes(const char* name);

// Starts the peak (VmHWM) anew at the present resident set where the kernel allows it; false
// when the peak so far stands.
bool ResetPeak();
