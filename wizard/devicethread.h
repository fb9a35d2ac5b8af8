// The device thread: the automation object's apartment.
//
// A discovery blocks for at least 5 s, and a desktop marks a window that
// does not answer for 5 s as hung. So the page logic stays sequential, but
// no device call runs on the window's thread: one thread owns the automation
// object (created, called and released there, after CoInitialize), and
// every call is a job handed to it. The window waits for each job in a
// local event loop that excludes user input: it keeps painting and
// answering the desktop, shows the busy cursor, and during a discovery the
// progress of page 1. Still one object and one call at a time.
//
// Most jobs are a few exchanges on the LAN and end within milliseconds.
// For those the window simply blocks until the job has run: no busy cursor
// flickers, and the hand-back costs one wake-up instead of a pass of the
// event loop. Only a job still running after kQuietWaitMs, less than one
// frame of the screen, gets the event loop.
//
// DeviceProxy is the ICCvComIf the page logic holds: each method runs the
// same method of the real object on the device thread and returns when it
// has returned. Without an object (creation failed) every method answers
// S_OK with result 3, CV_COMMUNICATION_BROKEN, and sends nothing.
#pragma once

#include "cvcomif.h"

#include <QElapsedTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Told when the window starts and stops waiting for a job.
class DeviceWaitObserver {
public:
    virtual void DeviceWaitStarted(bool discovery) = 0;
    virtual void DeviceWaitEnded(bool discovery) = 0;

protected:
    ~DeviceWaitObserver() = default;
};

class DeviceThread {
public:
    // How long the window blocks before it waits in its event loop with the
    // busy cursor; quick jobs in a row share it until the event loop has
    // run again, so a sequence of them never holds the window longer.
    static constexpr int kQuietWaitMs = 10;

    DeviceThread();
    // Releases the object if one is left, then ends the thread.
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Runs job on the device thread; the calling (window) thread blocks for
    // what is left of kQuietWaitMs, then waits in a local event loop without
    // user input until it has run. Called on the device thread itself, it
    // runs the job at once.
    void Run(const std::function<void()>& job, bool discovery = false);

    // Creates the object with factory (on the device thread), releasing any
    // previous one first. Returns the factory's HRESULT.
    HRESULT Create(const std::function<HRESULT(ICCvComIf**)>& factory);
    // Releases the object (on the device thread); no object is fine.
    void Release();
    bool HasObject() const { return object_ != nullptr; }
    // The object, for jobs only (they run on the device thread).
    ICCvComIf* object() const { return object_; }

    // Jobs being waited for right now (0 or 1, more only when a timer
    // started one while another was waited for).
    int waiting() const { return waiting_; }
    void SetObserver(DeviceWaitObserver* observer) { observer_ = observer; }

private:
    void Loop();
    void Post(std::function<void()> job);
    // What is left of kQuietWaitMs since the window's event loop last ran.
    int QuietWaitLeftMs();

    std::thread thread_;
    std::thread::id threadId_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    ICCvComIf* object_ = nullptr;  // touched on the device thread only
    int waiting_ = 0;
    DeviceWaitObserver* observer_ = nullptr;
    // Running from the first quick wait until the event loop runs again
    // (shared with the event posted to stop it, which may outlive us).
    std::shared_ptr<QElapsedTimer> blocked_ = std::make_shared<QElapsedTimer>();
};

class DeviceProxy final : public ICCvComIf {
public:
    explicit DeviceProxy(DeviceThread* thread) : thread_(thread) { }
    DeviceProxy(const DeviceProxy&) = delete;
    DeviceProxy& operator=(const DeviceProxy&) = delete;

    // Owned by the window: reference counting does nothing.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    CVCOMIF_OVERRIDES

private:
    // Runs call(object) on the device thread; without an object answers
    // result 3 in *pRc.
    HRESULT Forward(int32_t* pRc, const std::function<HRESULT(ICCvComIf*)>& call,
                    bool discovery = false);

    DeviceThread* thread_;
};
