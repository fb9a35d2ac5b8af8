// The module's process state, as a COM server keeps it: the lock count that
// DllCanUnloadNow reads (live objects plus class-factory references and
// locks) and the number of live objects, which decides when the one
// process-wide Channel is opened (first object) and closed (last object), so
// no object ever finds it closed.
#pragma once

#include <cstdint>

// The lock count never drops below zero: every unlock pairs with a lock.
void ModuleLock();
void ModuleUnlock();
int32_t ModuleLockCount();

// Counts one more live object and locks the module; the first opens the
// Channel (a failed open is retried by the next first object).
void ModuleObjectCreated();
// Counts one object less and unlocks the module; the last closes the Channel.
void ModuleObjectDestroyed();
