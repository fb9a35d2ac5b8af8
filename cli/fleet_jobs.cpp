// Serving many appliances at once; see fleet_jobs.h.
#include "fleet_jobs.h"

#include "comrt.h"
#include "cvcomif_ids.h"
#include "results.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The class factory of CCvComIf, asked once: every further object costs one
// CreateInstance, not a registry lookup.
class Factory {
public:
    Factory()
    {
        CLSID clsid{};
        if (SUCCEEDED(CLSIDFromProgID(OleFromNarrow(kCvComIfProgId).c_str(), &clsid)))
            (void)CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory_));
    }
    ~Factory()
    {
        if (factory_)
            factory_->Release();
    }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    bool ok() const { return factory_ != nullptr; }
    // A new object, or null.
    ICCvComIf* Create() const
    {
        void* object = nullptr;
        if (FAILED(factory_->CreateInstance(nullptr, IID_ICCvComIf, &object)))
            return nullptr;
        return static_cast<ICCvComIf*>(object);
    }

private:
    IClassFactory* factory_ = nullptr;
};

}  // namespace

int FleetForEach(Session& main, int jobs, const std::vector<bool>& needsSession,
                 const FleetServe& serve, const FleetDone& done)
{
    const size_t n = needsSession.size();
    if (jobs <= 1) {
        for (size_t i = 0; i < n; ++i) {
            serve(i, needsSession[i] ? &main : nullptr);
            done(i);
        }
        return 0;
    }

    Factory factory;
    if (!factory.ok())
        return ReportError(main.out(), kExitUnavailable,
                           "cannot get the class factory of " + std::string(kCvComIfProgId));
    // The command's own object is done with (it made the discovery); kept,
    // its socket would take in every answer the others receive.
    main.ReleaseObject();
    // Appliances are handed out in order, so the first ones start first.
    std::atomic<size_t> next{0};
    std::mutex doneLock;
    auto work = [&] {
        // Each thread is an apartment of its own, with its own objects.
        const bool initialized = SUCCEEDED(CoInitialize(nullptr));
        for (size_t i = next++; i < n; i = next++) {
            if (needsSession[i]) {
                Session session(main, factory.Create());
                serve(i, &session);
            } else {
                serve(i, nullptr);
            }
            std::lock_guard guard(doneLock);
            done(i);
        }
        if (initialized)
            CoUninitialize();
    };
    const size_t threads = std::min(size_t(jobs), n);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    try {
        for (size_t t = 0; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked: those started share the work.
        if (pool.empty())
            work();
    }
    for (std::thread& t : pool)
        t.join();
    return 0;
}
