// The library's trace file: one per process, closed unless a client opens it.
// Lines start with the local time "hh:mm:ss.mmm "; the file is flushed after
// every call. Nothing in the library writes credentials or payloads here.
#pragma once

// Closes an open trace file and creates (or truncates) `fileName`.
// Returns 0, or RC_BAD_ARGUMENT when the file cannot be created.
int TraceOpen(const char* fileName);
void TraceClose();
// True while a trace file is open: callers skip formatting work otherwise.
bool TraceEnabled();
// printf-style; writes nothing while no trace file is open.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
