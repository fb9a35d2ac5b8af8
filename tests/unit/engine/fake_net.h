// An in-process network for the request engine: the Channel's transport is
// replaced by a scripted one and its clock by a fake that only moves when a
// receive waits, so time-outs cost no real time.
#pragma once

#include "channel.h"
#include "message.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct FakeNet {
    uint32_t now = 1000;
    std::vector<Bytes> sent;
    struct Pending {
        uint32_t at;
        Bytes bytes;
        uint32_t source;
    };
    std::deque<Pending> inbox;
    int32_t sendResult = RC_OK;
    int32_t receiveError = RC_OK;  // returned instead of the next datagram
    // Called after each send with the request the Channel keeps.
    std::function<void(const Message& request)> responder;

    void Deliver(Bytes bytes, uint32_t delayMs = 1, uint32_t source = 0x0100000A);

    // Installs itself as the Channel's transport and clock and opens the channel.
    FakeNet();
    ~FakeNet();
};

// Frames a reply the way an appliance would.
Bytes ReplyFrame(const Message& request, int32_t errorStatus,
                 const std::vector<ParamItem*>& values = {}, const uint8_t* mac = nullptr,
                 uint32_t flags = UINT32_MAX);
// A reply to a plain read (`request` carries only FRAME_PDU) as an appliance
// writes it, but with the given flags word: every field the flags announce
// is present, in decoding order (words, number, strings, the 16-byte block
// after a text, the 128-byte block, the time), and the payload of an
// ordinary GetResponse with `values` when FRAME_PDU is among them.
Bytes ResponseWithFlags(const Message& request, uint32_t flags,
                        const std::vector<ParamItem*>& values);
Bytes DiscoveryReply(const uint8_t mac[6], const std::string& device, const std::string& product,
                     const std::string& firmware);

// A scriptable appliance: a parameter store with credentials.
struct FakeAppliance {
    uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::string community = "admin:secret";
    struct Value {
        uint8_t type;
        Bytes bytes;  // OCTET STRING bytes, or 4 bytes of an integer/IpAddress
    };
    std::map<std::pair<uint16_t, uint16_t>, Value> store;
    std::vector<Message*> log;  // copies of the requests it saw (owned)
    int32_t forceStatus = 0;    // answer every request with this status

    void SetInt(uint16_t s, uint16_t i, uint8_t type, int32_t v);
    void SetText(uint16_t s, uint16_t i, const std::string& v);
    void Answer(FakeNet& net, const Message& request);
    ~FakeAppliance();
};

// Decoded view of a request's items for assertions.
struct SeenItem {
    uint16_t subject, item;
    uint8_t type;
    Bytes value;
    bool operator==(const SeenItem&) const = default;
};
// Items of a decoded message, in wire order.
std::vector<SeenItem> ItemsOf(const Message& msg);
Bytes Le32(uint32_t v);
