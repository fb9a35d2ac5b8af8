// Module lock count and the live objects the runtime counts.
#include "module_state.h"

#include "com_server.h"

#include <atomic>
#include <cassert>

namespace {

std::atomic<int32_t> g_locks{0};

}  // namespace

void ModuleLock() { ++g_locks; }
void ModuleUnlock()
{
    [[maybe_unused]] int32_t left = --g_locks;
    assert(left >= 0);  // every unlock pairs with a lock
}
int32_t ModuleLockCount() { return g_locks.load(); }

void ModuleObjectCreated()
{
    ComServerObjectCreated();
    ModuleLock();
}

void ModuleObjectDestroyed()
{
    ComServerObjectDestroyed();
    ModuleUnlock();
}
