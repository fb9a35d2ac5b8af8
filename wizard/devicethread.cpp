// The device thread and the proxy; see devicethread.h.
#include "devicethread.h"

#include "loader.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cstring>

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

HRESULT DeviceProxy::CvComSelectDevice(uint8_t* pMacAddr, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) { return o->CvComSelectDevice(pMacAddr, pRc); });
}

HRESULT DeviceProxy::CvComGetDeviceList(int32_t* pCount, uint8_t* pMacList, int32_t* pRc)
{
    return Forward(
        pRc, [=](ICCvComIf* o) { return o->CvComGetDeviceList(pCount, pMacList, pRc); }, true);
}

HRESULT DeviceProxy::CvComLoginToDevice(const char* pUserName, const char* pPassword,
                                        const char* pNewPassword, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComLoginToDevice(pUserName, pPassword, pNewPassword, pRc);
    });
}

HRESULT DeviceProxy::CvComGetWanConfig(uint8_t* pWanMode, int32_t* pPppUserNameSize,
                                       uint8_t* pPppUserName, int32_t* pPppPasswordSize,
                                       uint8_t* pPppPassword, int32_t* pWanIpAddr,
                                       int32_t* pWanIpMask, int32_t* pGatewayIpAddr, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetWanConfig(pWanMode, pPppUserNameSize, pPppUserName, pPppPasswordSize,
                                    pPppPassword, pWanIpAddr, pWanIpMask, pGatewayIpAddr, pRc);
    });
}

HRESULT DeviceProxy::CvComSetWanConfig(uint8_t WanMode, const char* pPppUserName,
                                       const char* pPppPassword, int32_t WanIpAddr,
                                       int32_t WanIpMask, int32_t GatewayIpAddr, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComSetWanConfig(WanMode, pPppUserName, pPppPassword, WanIpAddr, WanIpMask,
                                    GatewayIpAddr, pRc);
    });
}

HRESULT DeviceProxy::CvComGetLanIpAddr(int32_t* pLanIpAddr, int32_t* pLanIpMask, int32_t* pRc)
{
    return Forward(pRc,
                   [=](ICCvComIf* o) { return o->CvComGetLanIpAddr(pLanIpAddr, pLanIpMask, pRc); });
}

HRESULT DeviceProxy::CvComSetLanIpAddr(int32_t LanIpAddr, int32_t LanIpMask, int32_t* pRc)
{
    return Forward(pRc,
                   [=](ICCvComIf* o) { return o->CvComSetLanIpAddr(LanIpAddr, LanIpMask, pRc); });
}

HRESULT DeviceProxy::CvComReboot(int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) { return o->CvComReboot(pRc); });
}

HRESULT DeviceProxy::CvComGetFlConfig(uint8_t* pCurrentFlMode, uint8_t* pCapableFlMode,
                                      uint8_t* pFlState, int32_t* pFlServerSize, uint8_t* pFlServer,
                                      int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetFlConfig(pCurrentFlMode, pCapableFlMode, pFlState, pFlServerSize,
                                   pFlServer, pRc);
    });
}

HRESULT DeviceProxy::CvComSetFlConfig(uint8_t tFlMode, uint8_t FlState, const char* pFlServer,
                                      int32_t* pRc)
{
    return Forward(
        pRc, [=](ICCvComIf* o) { return o->CvComSetFlConfig(tFlMode, FlState, pFlServer, pRc); });
}

HRESULT DeviceProxy::CvComGetDeviceListExt(int32_t* pCount, uint8_t* pMacList,
                                           uint8_t* pProductNameList, uint8_t* pFirmwareRevisonList,
                                           uint8_t* pDeviceNameList, int32_t* pRc)
{
    return Forward(
        pRc,
        [=](ICCvComIf* o) {
            return o->CvComGetDeviceListExt(pCount, pMacList, pProductNameList,
                                            pFirmwareRevisonList, pDeviceNameList, pRc);
        },
        true);
}

HRESULT DeviceProxy::CvComGetHlConfig(int32_t* pHlServerSize, uint8_t* pHlServer, int16_t* pHlPort,
                                      uint8_t* pHlAccess, int32_t* pHlDomainIdSize,
                                      uint8_t* pHlDomainId, int32_t* pHlClientIdSize,
                                      uint8_t* pHlClientId, int32_t* pHlHbInterval, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetHlConfig(pHlServerSize, pHlServer, pHlPort, pHlAccess, pHlDomainIdSize,
                                   pHlDomainId, pHlClientIdSize, pHlClientId, pHlHbInterval, pRc);
    });
}

HRESULT DeviceProxy::CvComSetHlConfig(const char* pHlServer, int16_t HlPort, uint8_t HlAccess,
                                      const char* pHlDomainId, const char* pHlClientId,
                                      int32_t HlHbInterval, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComSetHlConfig(pHlServer, HlPort, HlAccess, pHlDomainId, pHlClientId,
                                   HlHbInterval, pRc);
    });
}

HRESULT DeviceProxy::CvComGetDnsConfig(int32_t* pMasterDnsIpAddr, int32_t* pMasterDnsDomainSize,
                                       uint8_t* pMasterDnsDomain, int32_t* pMasterDnsSubnetSize,
                                       uint8_t* pMasterDnsSubnet, uint8_t* pUseIspDns,
                                       int32_t* pPrimaryDnsIpAddr, int32_t* pSecondaryDnsIpAddr,
                                       uint8_t* pDnsAccess, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetDnsConfig(pMasterDnsIpAddr, pMasterDnsDomainSize, pMasterDnsDomain,
                                    pMasterDnsSubnetSize, pMasterDnsSubnet, pUseIspDns,
                                    pPrimaryDnsIpAddr, pSecondaryDnsIpAddr, pDnsAccess, pRc);
    });
}

HRESULT DeviceProxy::CvComSetDnsConfig(int32_t MasterDnsIpAddr, const char* pMasterDnsDomain,
                                       const char* pMasterDnsSubnet, uint8_t UseIspDns,
                                       int32_t PrimaryDnsIpAddr, int32_t SecondaryDnsIpAddr,
                                       uint8_t DnsAccess, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComSetDnsConfig(MasterDnsIpAddr, pMasterDnsDomain, pMasterDnsSubnet, UseIspDns,
                                    PrimaryDnsIpAddr, SecondaryDnsIpAddr, DnsAccess, pRc);
    });
}

HRESULT DeviceProxy::CvComResetConfig(int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) { return o->CvComResetConfig(pRc); });
}

HRESULT DeviceProxy::CvComGetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType,
                                     int32_t* pData, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetIntParm(SubjectId, ItemId, DataType, pData, pRc);
    });
}

HRESULT DeviceProxy::CvComSetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType,
                                     int32_t Data, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComSetIntParm(SubjectId, ItemId, DataType, Data, pRc);
    });
}

HRESULT DeviceProxy::CvComGetStringParm(int16_t SubjectId, int16_t ItemId, int32_t* pSize,
                                        uint8_t* pData, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComGetStringParm(SubjectId, ItemId, pSize, pData, pRc);
    });
}

HRESULT DeviceProxy::CvComSetStringParm(int16_t SubjectId, int16_t ItemId, int32_t Length,
                                        uint8_t* pData, int32_t* pRc)
{
    return Forward(pRc, [=](ICCvComIf* o) {
        return o->CvComSetStringParm(SubjectId, ItemId, Length, pData, pRc);
    });
}
