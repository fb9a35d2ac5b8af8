// cvframe_bridge: lets an outside BER implementation check our frame codec.
//
// Reads one JSON request per line on stdin and answers one JSON line on
// stdout, so a test driver can keep one bridge running for many cases.
//
//   {"op":"encode", "direction":1, "mac":"001122334455", "flags":0,
//    "pdu":160, "user":"u", "password":"p", "request_id":5,
//    "error_status":0, "error_index":0,
//    "items":[{"subject":512, "item":688, "type":5, "value":null},
//             {"oid":[1,3,6,1], "type":4, "value":"68656c6c6f"}]}
//     -> {"rc":0, "frame":"4f4243..", "flags":2147483648}
//   {"op":"decode", "frame":"4f4243.."}
//     -> {"rc":0, "direction":0, ..., "items":[{"oid":[..], "type":2, "value":-1}]}
//
// Values: integer-like types as JSON numbers (any 32-bit pattern, signed or
// unsigned, going in; signed coming out), OCTET STRING and IpAddress as hex,
// OBJECT IDENTIFIER as a list of numbers, NULL as null. Every byte string is
// hex so that nothing depends on text encodings.
#include "message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Each byte becomes two lowercase digits, high nibble first: 0x4f gives "4f".
std::string ToHex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    // An odd length throws. A non-hex pair makes std::stoul throw too, and main turns either into
    // an {"error":...} answer.
    if (hex.size() % 2)
        throw std::runtime_error("odd hex length");
    std::vector<uint8_t> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint8_t(std::stoul(hex.substr(i * 2, 2), nullptr, 16));
    return out;
}

json HexOrNull(const char* s)
{
    // Null becomes JSON null. Otherwise the string is read up to its first NUL, so only text
    // before it is encoded.
    return s ? json(ToHex(reinterpret_cast<const uint8_t*>(s), std::strlen(s))) : json(nullptr);
}

// Unlike HexOrNull, the length is fixed by the caller rather than found by scanning.
json BlockOrNull(const uint8_t* p, size_t n) { return p ? json(ToHex(p, n)) : json(nullptr); }

// These adapt the free functions, which take the pointer's address, to unique_ptr. unique_ptr
// never calls them for a null pointer.
struct MsgDeleter {
    void operator()(Message* m) const { MsgFree(&m); }
};
using MsgPtr = std::unique_ptr<Message, MsgDeleter>;

struct BufDeleter {
    void operator()(ByteBuffer* b) const { BufFree(&b); }
};
using BufPtr = std::unique_ptr<ByteBuffer, BufDeleter>;

int32_t AddItem(Message* msg, const json& spec)
{
    const auto type = spec.at("type").get<uint8_t>();
    const json& value = spec.contains("value") ? spec["value"] : json(nullptr);

    uint32_t number = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> oid;
    const void* ptr = nullptr;
    int32_t length = 0;
    if (!value.is_null()) {
        if (value.is_number()) {
            // Both -1 and 4294967295 become 0xFFFFFFFF, so signed and unsigned forms of one
            // pattern encode alike.
            number = uint32_t(value.get<int64_t>());  // keeps the low 32 bits
            ptr = &number;
        } else if (value.is_string()) {
            bytes = FromHex(value.get<std::string>());
            // Exactly four hex bytes for an IpAddress are copied raw into `number`, with length
            // left at 0. Any other length is passed on as a byte string.
            if (type == VALUE_IPADDRESS && bytes.size() == 4)
                std::memcpy(&number, bytes.data(), 4), ptr = &number;
            else  // an empty string is still a string, not a NULL value
                ptr = bytes.empty() ? static_cast<const void*>("") : bytes.data(),
                length = int32_t(bytes.size());
        } else if (value.is_array()) {
            // A JSON array is read as an OBJECT IDENTIFIER value, and its length is the number of
            // sub-identifiers.
            oid = value.get<std::vector<uint32_t>>();
            ptr = oid.data();
            length = int32_t(oid.size());
        }
    }
    // When "oid" is present it wins, and "subject"/"item" are ignored; without it, at() throws if
    // either is missing.
    if (spec.contains("oid")) {
        const auto name = spec["oid"].get<std::vector<uint32_t>>();
        return MsgAddItemOid(msg, name.data(), uint32_t(name.size()), type, ptr, length);
    }
    return MsgAddItem(msg, spec.at("subject").get<uint16_t>(), spec.at("item").get<uint16_t>(),
                      type, ptr, length);
}

json Encode(const json& req)
{
    MsgPtr msg(MsgCreate());
    if (!msg)
        return {{"rc", RC_NO_MEMORY}};
    // When absent, direction defaults to 1, as in the request example.
    msg->direction = req.value("direction", 1);
    if (req.contains("mac")) {
        const auto mac = FromHex(req["mac"].get<std::string>());
        if (mac.size() != 6)
            throw std::runtime_error("mac needs 6 bytes");
        MsgSetAddress(msg.get(), mac.data());
    }
    MsgSetFlags(msg.get(), req.value("flags", uint32_t(0)));
    // The PDU type is set only when "pdu" is given; any failure here is reported as RC_NO_MEMORY.
    if (req.contains("pdu") && MsgSetPduType(msg.get(), req["pdu"].get<uint8_t>()) != RC_OK)
        return {{"rc", RC_NO_MEMORY}};
    if (req.contains("user") || req.contains("password")) {
        const auto user = req.value("user", std::string());
        const auto password = req.value("password", std::string());
        if (MsgSetCredentials(msg.get(), user.c_str(), password.c_str()) != RC_OK)
            return {{"rc", RC_NO_MEMORY}};
    }
    // These stamps apply only when a PDU exists, so they are ignored for requests that gave no
    // "pdu".
    if (msg->pdu) {
        // The request engine stamps these directly; there is no setter.
        msg->pdu->requestId = int32_t(req.value("request_id", int64_t(0)));
        msg->pdu->errorStatus = int32_t(req.value("error_status", int64_t(0)));
        msg->pdu->errorIndex = int32_t(req.value("error_index", int64_t(0)));
    }
    for (const json& item : req.value("items", json::array())) {
        // The first item that fails ends the request with its rc alone: no frame and no flags.
        if (int32_t rc = AddItem(msg.get(), item))
            return {{"rc", rc}};
    }
    ByteBuffer* raw = nullptr;
    const int32_t rc = MsgEncode(msg.get(), &raw);
    BufPtr buf(raw);
    // Flags are read after MsgEncode, so the answer shows them as they stand after encoding, as
    // the header example shows.
    json out = {{"rc", rc}, {"flags", MsgGetFlags(msg.get())}};
    if (rc == RC_OK)
        out["frame"] = ToHex(BufUnread(buf.get()), size_t(BufRemaining(buf.get())));
    return out;
}

// Takes every item through the public MsgTakeValue, as the operations do.
json TakeItems(Message* msg)
{
    json items = json::array();
    // The loop ends only because each MsgTakeValue call moves msg->items past the head item. A
    // take that left the head in place would repeat forever.
    while (msg->items) {
        const ParamItem* head = msg->items;
        // Name and type are copied from the head before the take, since the take moves past it.
        json item = {
            {"oid", std::vector<uint32_t>(head->name.subIds, head->name.subIds + head->name.count)},
            {"type", head->type}};
        const uint8_t type = head->type;
        int32_t rc = RC_OK;
        if (type == VALUE_OCTET_STRING) {
            // The buffer holds a whole frame, so no single string can exceed it. `length` goes in
            // as the capacity and comes back as the bytes written.
            std::vector<uint8_t> bytes(kMaxFrame);
            int32_t length = int32_t(bytes.size());
            rc = MsgTakeValue(msg, type, bytes.data(), &length);
            item["value"] = ToHex(bytes.data(), size_t(length));
        } else if (type == VALUE_OBJECT_ID) {
            std::vector<uint32_t> ids(kMaxOidParts);
            int32_t length = int32_t(ids.size());
            rc = MsgTakeValue(msg, type, ids.data(), &length);
            ids.resize(size_t(length));
            item["value"] = ids;
        } else if (type == VALUE_NULL) {
            rc = MsgTakeValue(msg, type, nullptr, nullptr);
            item["value"] = nullptr;
        } else if (type == VALUE_IPADDRESS) {
            uint8_t address[4] = {};
            rc = MsgTakeValue(msg, type, address, nullptr);
            item["value"] = ToHex(address, 4);
        } else {
            int32_t v = 0;
            rc = MsgTakeValue(msg, type, &v, nullptr);
            item["value"] = v;
        }
        // The value is still reported when the take fails, and take_rc is added only in that case.
        if (rc != RC_OK)
            item["take_rc"] = rc;
        items.push_back(std::move(item));
    }
    return items;
}

json Decode(const json& req)
{
    const auto bytes = FromHex(req.at("frame").get<std::string>());
    // An empty frame still gets a buffer; the memcpy below is skipped for zero bytes.
    BufPtr buf(BufCreate(int32_t(bytes.size())));
    if (!buf)
        return {{"rc", RC_NO_MEMORY}};
    if (!bytes.empty())
        std::memcpy(buf->data, bytes.data(), bytes.size());
    Message* raw = nullptr;
    const int32_t rc = MsgDecode(&raw, buf.get());
    // The message is owned before rc is checked, so one that failed part-way is still freed.
    MsgPtr msg(raw);
    if (rc != RC_OK)
        return {{"rc", rc}};
    const Message* m = msg.get();
    json out = {
        {"rc", rc},
        {"direction", m->direction},
        {"notification", m->notification},
        {"mac", ToHex(m->address, 6)},
        {"flags", m->flags},
        {"word1", ToHex(m->word1, 4)},
        {"word2", ToHex(m->word2, 4)},
        {"word3", ToHex(m->word3, 4)},
        {"number", m->number},
        {"info1", HexOrNull(m->info1)},
        {"device_name", HexOrNull(m->deviceName)},
        {"product_name", HexOrNull(m->productName)},
        {"firmware", HexOrNull(m->firmwareRevision)},
        {"info2", HexOrNull(m->info2)},
        {"text", HexOrNull(m->text)},
        {"block16", BlockOrNull(m->block16, 16)},
        {"block128", BlockOrNull(m->block128, 128)},
    };
    // The PDU fields are added only when the frame holds a PDU.
    if (m->pdu) {
        out["pdu"] = m->pdu->type;
        out["community"] = HexOrNull(m->pdu->community);
        out["request_id"] = m->pdu->requestId;
        out["error_status"] = m->pdu->errorStatus;
        out["error_index"] = m->pdu->errorIndex;
    }
    out["items"] = TakeItems(msg.get());
    return out;
}

}  // namespace

// The driver sends one request per line and gets exactly one answer line back, except that blank
// lines get none.
int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        json answer;
        try {
            const json req = json::parse(line);
            const std::string op = req.at("op").get<std::string>();
            if (op == "encode")
                answer = Encode(req);
            else if (op == "decode")
                answer = Decode(req);
            else
                answer = {{"error", "unknown op " + op}};
        } catch (const std::exception& e) {
            // Any exception, whether bad JSON, a missing key, a wrong type or bad hex, becomes an
            // error answer, and the loop goes on with the next line.
            answer = {{"error", e.what()}};
        }
        // Flushing each answer lets a driver that waits for it before writing the next request
        // keep going.
        std::cout << answer.dump() << '\n' << std::flush;
    }
    return 0;
}
