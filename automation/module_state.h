// The module's process state, as a COM server keeps it: the lock count that
// DllCanUnloadNow reads (live objects plus class-factory references and
// locks). Objects keep everything else themselves, their Channel included,
// so objects on different threads share nothing but this count; it may be
// changed from any thread.
#pragma once

#include <cstdint>

// The lock count never drops below zero: every unlock pairs with a lock.
void ModuleLock();
void ModuleUnlock();
int32_t ModuleLockCount();

// Counts one more live object (in the runtime too) and locks the module.
void ModuleObjectCreated();
// Counts one object less and unlocks the module.
void ModuleObjectDestroyed();
