// Helpers for the simulator tests: commands built with the PC's own encoder,
// replies read with the PC's own decoder.
#pragma once

#include "appliance.h"
#include "message.h"
#include "simulator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct MsgFreer {
    void operator()(Message* m) const { MsgFree(&m); }
};
using MsgPtr = std::unique_ptr<Message, MsgFreer>;

inline const uint8_t kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline std::vector<uint8_t> EncodeCommand(Message* msg)
{
    ByteBuffer* buf = nullptr;
    EXPECT_EQ(MsgEncode(msg, &buf), RC_OK);
    std::vector<uint8_t> out;
    if (buf) {
        out.assign(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
        BufFree(&buf);
    }
    return out;
}

inline MsgPtr DecodeReply(const std::vector<uint8_t>& bytes)
{
    ByteBuffer* buf = BufCreate(int32_t(bytes.size()));
    if (!bytes.empty())
        std::memcpy(buf->data, bytes.data(), bytes.size());
    Message* msg = nullptr;
    (void)MsgDecode(&msg, buf);  // what does not decode comes back null
    BufFree(&buf);
    return MsgPtr(msg);
}

// A request as the PC's request skeleton builds it.
inline MsgPtr Request(const uint8_t mac[6], uint8_t pduType, const char* user, const char* password,
                      int32_t requestId = 7)
{
    MsgPtr m(MsgCreate());
    MsgSetAddress(m.get(), mac);
    EXPECT_EQ(MsgSetCredentials(m.get(), user, password), RC_OK);
    EXPECT_EQ(MsgSetPduType(m.get(), pduType), RC_OK);
    m->pdu->requestId = requestId;
    return m;
}

inline uint32_t IpValue(const char* dotted)
{
    uint32_t v = 0;
    EXPECT_TRUE(ParseIpv4(dotted, &v));
    return v;
}

// A simulator with one appliance of `preset` (MAC 02:43:56:00:00:01).
struct OneAppliance {
    Simulator* sim = SimulatorCreate();
    Appliance* a = nullptr;
    int64_t now = 1000000;

    explicit OneAppliance(const char* preset = "corvane")
    {
        Appliance* x = ApplianceCreate();
        EXPECT_EQ(ApplianceApplyPreset(x, preset), RC_OK);
        SimulatorAutoMac(0, x->mac);
        x->bootMs = now;
        a = x;
        EXPECT_EQ(SimulatorAdd(sim, &x), RC_OK);
    }
    ~OneAppliance() { SimulatorFree(&sim); }

    DatagramResult Send(const std::vector<uint8_t>& bytes)
    {
        DatagramResult r;
        SimulatorHandle(sim, bytes.data(), int32_t(bytes.size()), 0x0100000A, now, &r);
        return r;
    }
    DatagramResult Send(Message* msg) { return Send(EncodeCommand(msg)); }

    // The one reply to msg, decoded; fails the test when there is not exactly one.
    MsgPtr Ask(Message* msg)
    {
        DatagramResult r = Send(msg);
        EXPECT_EQ(r.handled.size(), 1u);
        if (r.handled.size() != 1 || r.handled[0].outcome.out.size() != 1) {
            ADD_FAILURE() << "expected exactly one reply";
            return nullptr;
        }
        MsgPtr reply = DecodeReply(r.handled[0].outcome.out[0].bytes);
        EXPECT_TRUE(reply) << "reply does not decode with the PC's decoder";
        return reply;
    }
};
