// The device thread and the proxy; see devicethread.h.
#include "devicethread.h"

#include "comrt.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

DeviceThread::DeviceThread(int quietWaitMs) : quietWaitMs_(quietWaitMs)
{
    thread_ = std::thread([this] { Loop(); });
    threadId_ = thread_.get_id();
}

DeviceThread::~DeviceThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back([this] {
            if (object_) {
                object_->Release();
                object_ = nullptr;
            }
        });
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DeviceThread::Loop()
{
    CoInitialize(nullptr);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty())
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
    CoUninitialize();
}

void DeviceThread::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DeviceThread::Run(const std::function<void()>& job, bool discovery)
{
    if (std::this_thread::get_id() == threadId_) {
        job();
        return;
    }
    // Whoever waits: the window blocked for the first moments, then its
    // local event loop (set under the mutex, so the job knows whether a quit
    // must be posted to it).
    struct Waiter {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
        QEventLoop* loop = nullptr;
    } waiter;
    Post([&job, &waiter] {
        job();
        std::lock_guard<std::mutex> lock(waiter.mutex);
        waiter.done = true;
        if (waiter.loop)
            QMetaObject::invokeMethod(waiter.loop, &QEventLoop::quit, Qt::QueuedConnection);
        else
            waiter.ran.notify_one();
    });
    ++waiting_;
    const int quietMs = QuietWaitLeftMs();
    std::unique_lock<std::mutex> lock(waiter.mutex);
    if (waiter.ran.wait_for(lock, std::chrono::milliseconds(quietMs),
                            [&waiter] { return waiter.done; })) {
        --waiting_;
        return;
    }
    // The loop always runs, so a quit posted to it is delivered before it
    // goes away.
    QEventLoop loop;
    waiter.loop = &loop;
    lock.unlock();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (observer_)
        observer_->DeviceWaitStarted(discovery);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The quit was posted under the mutex: once it is free again, the job
    // has let go of `waiter` and it may go.
    lock.lock();
    lock.unlock();
    if (observer_)
        observer_->DeviceWaitEnded(discovery);
    QApplication::restoreOverrideCursor();
    --waiting_;
}

int DeviceThread::QuietWaitLeftMs()
{
    if (!blocked_->isValid()) {
        blocked_->start();
        // Runs on the next pass of any event loop of the window's thread.
        std::weak_ptr<QElapsedTimer> blocked = blocked_;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [blocked] {
                if (auto b = blocked.lock())
                    b->invalidate();
            },
            Qt::QueuedConnection);
    }
    return int(std::max<qint64>(0, quietWaitMs_ - blocked_->elapsed()));
}

HRESULT DeviceThread::Create(const std::function<HRESULT(ICCvComIf**)>& factory)
{
    HRESULT hr = E_FAIL;
    Run([&] {
        if (object_) {
            object_->Release();
            object_ = nullptr;
        }
        ICCvComIf* created = nullptr;
        hr = factory(&created);
        object_ = SUCCEEDED(hr) ? created : nullptr;
        if (SUCCEEDED(hr) && !created)
            hr = E_POINTER;
    });
    return hr;
}

void DeviceThread::Release()
{
    Run([this] {
        if (object_) {
            object_->Release();
            object_ = nullptr;
        }
    });
}

// ------------------------------------------------------------------ proxy

HRESULT DeviceProxy::Forward(int32_t* pRc, const std::function<HRESULT(ICCvComIf*)>& call,
                             bool discovery)
{
    HRESULT hr = S_OK;
    thread_->Run(
        [&] {
            if (ICCvComIf* o = thread_->object()) {
                hr = call(o);
            } else if (pRc) {
                *pRc = 3;  // CV_COMMUNICATION_BROKEN: there is nobody to talk to
            } else {
                hr = E_POINTER;
            }
        },
        discovery);
    return hr;
}

HRESULT DeviceProxy::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ICCvComIf) {
        *ppv = this;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT DeviceProxy::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return count ? S_OK : E_POINTER;
}

HRESULT DeviceProxy::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// The wizard calls through the virtual table only.
HRESULT DeviceProxy::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT DeviceProxy::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

namespace {

// The device lists run as discovery (see DeviceThread::Run).
constexpr bool IsDiscovery(std::string_view method)
{
    return method == "CvComGetDeviceList" || method == "CvComGetDeviceListExt";
}

}  // namespace

#define FORWARD_METHOD(name, params, args)                                                         \
    HRESULT DeviceProxy::name params                                                               \
    {                                                                                              \
        return Forward(                                                                            \
            pRc, [=](ICCvComIf* o) { return o->name args; }, IsDiscovery(#name));                  \
    }
CVCOMIF_METHODS(FORWARD_METHOD)
#undef FORWARD_METHOD
