// Module lock count and the object count that governs the Channel.
#include "module_state.h"

#include "channel.h"
#include "loader.h"
#include "result.h"

#include <atomic>
#include <cassert>
#include <mutex>

namespace {

struct ModuleState {
    std::atomic<int32_t> locks{0};
    std::mutex objectsLock;  // objects may be made and freed on several threads
    int32_t objects = 0;
    bool channelOpen = false;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

}  // namespace

void ModuleLock() { ++State().locks; }
void ModuleUnlock()
{
    [[maybe_unused]] int32_t left = --State().locks;
    assert(left >= 0);  // every unlock pairs with a lock
}
int32_t ModuleLockCount() { return State().locks.load(); }

void ModuleObjectCreated()
{
    ModuleState& s = State();
    {
        std::lock_guard guard(s.objectsLock);
        ++s.objects;
        if (!s.channelOpen) {
            int32_t rc = ChannelOpen();
            // RC_BAD_ARGUMENT: one is open already; it is shared like our own.
            s.channelOpen = rc == RC_OK || rc == RC_BAD_ARGUMENT;
        }
    }
    CoObjectCreated();
    ModuleLock();
}

void ModuleObjectDestroyed()
{
    ModuleState& s = State();
    {
        std::lock_guard guard(s.objectsLock);
        assert(s.objects > 0);
        if (--s.objects == 0 && s.channelOpen) {
            ChannelClose();
            s.channelOpen = false;
        }
    }
    CoObjectDestroyed();
    ModuleUnlock();
}
