// A fake of the device operations (device.h) and of ChannelCreate/Free for
// the component's unit tests: no sockets. Each operation records its call
// and answers with the configured result and values; text outputs get the
// configured text, bounded by the size the caller hands in, as the real
// operations do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Channel;

struct FakeCall {
    std::string op;
    std::vector<int64_t> ints;       // integer arguments in order (ids as unsigned)
    std::vector<std::string> texts;  // text arguments in order ("<null>" for null)
    std::vector<int32_t> sizes;      // buffer sizes handed in
    const Channel* channel;          // the context's Channel at the call
};

struct FakeDevice {
    int32_t result = 0;             // every operation's result
    int32_t intValue = 0x11223344;  // integer and address outputs
    int32_t smallValue = 0x1234A5;  // mode, state, flag outputs (only the low byte counts)
    std::string text = "text";      // every text output
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};  // DevGetStringParm's value
    uint32_t devicesPresent = 2;                      // answering devices for DevDiscover
    std::vector<FakeCall> calls;
    int32_t channelOpens = 0;       // ChannelCreate calls
    int32_t channelCloses = 0;      // channels freed
    int32_t channelOpenResult = 0;  // 5 simulates running out of memory
    // The most bytes DevSetStringParm reads from the caller. The fuzzer's
    // buffers are bounded, while its calls may name any length.
    size_t callerBytes = SIZE_MAX;
};

FakeDevice& Fake();
void FakeReset();
