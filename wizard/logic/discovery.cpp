// Page 1's device calls: discovery and selection; see discovery.h.
#include "logic/discovery.h"

#include "logic/tr.h"

#include "cvclient/results.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Each product, firmware and device record takes 100 bytes in its buffer, so entry i starts at i *
// 100 and its MAC at i * 6.
constexpr size_t kRecordBytes = 100;

std::string SearchStatus(int32_t rc, int32_t returned)
{
    // A completed search with no entries gets a hint rather than an empty status; the later
    // branches cover an over-full list, then every other failure with its result name and hint.
    if (rc == CV_SUCCESS && returned == 0)
        return "No appliance answered. Check that the appliance is switched on and connected to "
               "the network of this PC (a direct cable, or the same switch), then press Search.";
    if (rc == CV_SUCCESS)
        return "";
    if (rc == CV_DATA_INCOMPLETE)
        return Setwright::tr("List incomplete: more than %1 appliances answered (%2).",
                             std::to_string(kDiscoveryCapacity), ResultName(rc));
    // When returned > 0, the text says that the failed search still listed some appliances.
    const std::string status = returned > 0
        ? Setwright::tr("Search failed: %1 - list incomplete", ResultName(rc))
        : Setwright::tr("Search failed: %1", ResultName(rc));
    return status + ". " + ResultHint(rc);
}

}  // namespace

DeviceList FillDeviceList(ICCvComIf* com)
{
    const size_t n = size_t(kDiscoveryCapacity);
    std::vector<uint8_t> macs(6 * n), products(kRecordBytes * n), firmwares(kRecordBytes * n),
        devices(kRecordBytes * n);
    // count goes in as the buffers' capacity and comes back as the number of entries; rc starts at
    // CV_COMMUNICATION_BROKEN rather than success.
    int32_t count = kDiscoveryCapacity;
    int32_t rc = CV_COMMUNICATION_BROKEN;
    const HRESULT hr = com->CvComGetDeviceListExt(&count, macs.data(), products.data(),
                                                  firmwares.data(), devices.data(), &rc);
    DeviceList list;
    list.rc = CallResult(hr, rc);
    // A refused call leaves the count as passed; and none is trusted beyond
    // the tables.
    if (FAILED(hr) || list.rc == CV_SYNTAX_OR_SEMANTIC_ERROR || count < 0)
        count = 0;
    // Capping at the capacity keeps the loop inside the buffers.
    list.returned = std::min(count, kDiscoveryCapacity);

    std::string lastMac;  // of the entry just before, when it was listed
    for (size_t i = 0; i < size_t(list.returned); ++i) {
        const std::string line =
            DeviceListLine(&macs[6 * i], &products[kRecordBytes * i], &firmwares[kRecordBytes * i],
                           &devices[kRecordBytes * i]);
        const std::string mac = line.substr(0, 17);
        // An unlisted product gives "" and clears lastMac; a repeat of the MAC just listed is
        // skipped and clears it too, so for A, A, A the first and third entries are listed.
        if (line.empty() || mac == lastMac) {
            lastMac.clear();
            continue;
        }
        list.lines.push_back(line);
        lastMac = mac;
    }
    // Sorting whole lines orders them by their leading MAC text; stable_sort keeps identical lines
    // in arrival order.
    std::stable_sort(list.lines.begin(), list.lines.end());
    list.status = SearchStatus(list.rc, list.returned);
    return list;
}

std::string ComUnavailableStatus(HRESULT hr, std::string_view registerCommand)
{
    char code[16];
    // The HRESULT is shown as eight zero-padded hex digits; the 16-byte buffer holds those ten
    // characters and the terminator.
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    return Setwright::tr("The automation library CvComIf is not registered (%1 cannot be created, "
                         "%2). Register it with: %3 - then press Search.",
                         kCvComIfProgId, code, registerCommand);
}

int32_t SelectAppliance(ICCvComIf* com, const uint8_t mac[6])
{
    uint8_t chosen[6];
    // The call gets a local copy of the MAC, not the caller's array.
    std::memcpy(chosen, mac, 6);
    int32_t rc = CV_COMMUNICATION_BROKEN;
    const HRESULT hr = com->CvComSelectDevice(chosen, &rc);
    return CallResult(hr, rc);
}
