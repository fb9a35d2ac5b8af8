// Module lock count and the object count that governs the Channel.
#include "module_state.h"

#include "channel.h"

#include <atomic>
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
void ModuleUnlock() { --State().locks; }
int32_t ModuleLockCount() { return State().locks.load(); }

void ModuleObjectCreated()
{
    ModuleState& s = State();
    {
        std::lock_guard guard(s.objectsLock);
        ++s.objects;
        if (!s.channelOpen) {
            int32_t rc = ChannelOpen();
            // 1: one is open already; it is shared like our own.
            s.channelOpen = rc == 0 || rc == 1;
        }
    }
    ModuleLock();
}

void ModuleObjectDestroyed()
{
    ModuleState& s = State();
    {
        std::lock_guard guard(s.objectsLock);
        if (--s.objects == 0 && s.channelOpen) {
            ChannelClose();
            s.channelOpen = false;
        }
    }
    ModuleUnlock();
}
