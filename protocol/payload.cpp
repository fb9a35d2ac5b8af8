// Parameter items, the PDU header and the BER payload of a frame.
//
// The payload is written back to front: items from the list head (so the
// first added item ends up first on the wire), then the item list SEQUENCE,
// the three PDU integers, the PDU header, community, version and the outer
// SEQUENCE. Reading checks every length against the bytes left and accepts
// only the layout RFC 1157 defines plus the private PDU types.
#include "ber_priv.h"
#include "message.h"
#include "payload_priv.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Value types by code: 1 supported, 2 supported and held as a 32-bit number.
constexpr auto kValueTypes = [] {
    // The table holds all 256 codes, so any uint8_t indexes it directly; a code left at 0 is
    // unsupported.
    struct Table {
        uint8_t kind[256]{};
    } t;
    // Kind 2: types whose value travels as a BER integer or, for IpAddress, four raw octets, and
    // is held in ParamItem::value.number.
    for (uint8_t code : {VALUE_BOOLEAN, VALUE_INTEGER, VALUE_ENUMERATED, VALUE_IPADDRESS,
                         VALUE_COUNTER, VALUE_GAUGE, VALUE_TIMETICKS, VALUE_APP16})
        t.kind[code] = 2;
    // Kind 1: supported types whose value is not a 32-bit number (a counted byte block, nothing,
    // or sub-identifiers).
    for (uint8_t code : {VALUE_OCTET_STRING, VALUE_NULL, VALUE_OBJECT_ID})
        t.kind[code] = 1;
    return t;
}();
}  // namespace

// VALUE_ANY (0) is unsupported here; GetItem relies on this to reject an unknown value tag in a
// frame.
bool IsSupportedValueType(uint8_t type) { return kValueTypes.kind[type] != 0; }

bool IsNumberValueType(uint8_t type) { return kValueTypes.kind[type] == 2; }

void ItemFree(ParamItem* item)
{
    if (!item)
        return;
    // MsgAddItemOid puts the name's sub-identifiers and any octet or sub-identifier value in the
    // same allocation, behind the struct, so one free releases the whole item.
    std::free(item);  // name and value live in the item's own block
}

void ItemListFree(ParamItem** head)
{
    if (!head)
        return;
    ParamItem* item = *head;
    // The next pointer is saved first because ItemFree releases the block that holds it.
    while (item) {
        ParamItem* next = item->next;
        ItemFree(item);
        item = next;
    }
    *head = nullptr;
}

// A header comes with room for a typical community text behind it, so most
// messages need no separate allocation for their credentials.

static char* InlineCommunity(PduHeader* pdu) { return reinterpret_cast<char*>(pdu + 1); }

// Returns the existing header untouched, so a second call keeps the type and community already
// set.
static PduHeader* EnsurePdu(Message* msg)
{
    // Null only when the message has no header and malloc fails; callers report that as
    // RC_NO_MEMORY or RC_BAD_DATA.
    if (!msg->pdu) {
        // MsgCreate leaves room for the header (and its inline community)
        // behind the message; use it when there is some.
        msg->pdu = msg->reserve
            ? static_cast<PduHeader*>(msg->reserve)
            : static_cast<PduHeader*>(std::malloc(sizeof(PduHeader) + kInlineCommunity));
        // A new header starts as a GET with no community and all three integers zero.
        if (msg->pdu)
            *msg->pdu = PduHeader{PDU_GET, nullptr, 0, 0, 0};
    }
    return msg->pdu;
}

void PduFree(Message* msg)
{
    if (!msg->pdu)
        return;
    // The community goes first because it may live in the header's inline room or in its own
    // allocation.
    PduFreeCommunity(msg->pdu);
    // A header taken from the message's reserve belongs to that allocation and is not freed here.
    if (msg->pdu != msg->reserve)
        std::free(msg->pdu);
    msg->pdu = nullptr;
}

// Room for a community of n characters and its NUL, inline when it fits.
static char* CommunityBuffer(PduHeader* pdu, size_t n)
{
    // n counts characters without the NUL, so n < kInlineCommunity leaves room for the terminator
    // inline.
    if (n < kInlineCommunity)
        return InlineCommunity(pdu);
    return static_cast<char*>(std::malloc(n + 1));
}

static void SetCommunity(PduHeader* pdu, char* community)
{
    // Frees whatever community was there before, unless it was the inline one.
    PduFreeCommunity(pdu);
    pdu->community = community;
}

void PduFreeCommunity(PduHeader* pdu)
{
    // The inline room belongs to the header; only a separately allocated community is freed. A
    // null one passes to std::free, which ignores it.
    if (pdu->community != InlineCommunity(pdu))
        std::free(pdu->community);
    pdu->community = nullptr;
}

int32_t MsgSetPduType(Message* msg, uint8_t type)
{
    PduHeader* pdu = EnsurePdu(msg);
    if (!pdu)
        return RC_NO_MEMORY;
    pdu->type = type;
    return RC_OK;
}

int32_t MsgSetCredentials(Message* msg, const char* user, const char* password)
{
    PduHeader* pdu = EnsurePdu(msg);
    if (!pdu)
        return RC_NO_MEMORY;
    const size_t u = user ? std::strlen(user) : 0;
    const size_t p = password ? std::strlen(password) : 0;
    // Without this, SetCommunity would see the new inline text as the old community only by
    // accident; clearing it first also keeps a copy into the same room from freeing anything.
    if (pdu->community == InlineCommunity(pdu))
        pdu->community = nullptr;  // the inline room is about to be reused
    // Example: user "admin" and password "pw" give n = 5 + 2 + 1 = 8 characters, "admin:pw", with
    // the NUL at index 8.
    char* community = CommunityBuffer(pdu, u + p + 1);
    if (!community)
        return RC_NO_MEMORY;
    // A null or empty user still leaves the colon, so the community is never empty.
    if (u)
        std::memcpy(community, user, u);
    community[u] = ':';
    if (p)
        std::memcpy(community + u + 1, password, p);
    community[u + p + 1] = '\0';
    SetCommunity(pdu, community);
    return RC_OK;
}

int32_t MsgGetErrorStatus(const Message* msg, int32_t* status)
{
    if (!msg->pdu)
        return RC_BAD_DATA;
    *status = msg->pdu->errorStatus;
    return RC_OK;
}

// Extra bytes behind the item's name: the 4-byte count plus the bytes for OCTET STRING, 4 per
// sub-identifier for OBJECT IDENTIFIER, none otherwise.
static size_t ValueBytes(uint8_t type, const void* value, int32_t length)
{
    if (!value)
        return 0;
    if (type == VALUE_OCTET_STRING)
        return 4 + (length < 0 ? std::strlen(static_cast<const char*>(value)) : size_t(length));
    if (type == VALUE_OBJECT_ID)
        return size_t(length < 0 ? 0 : length) * 4;
    return 0;
}

int32_t MsgAddItemOid(Message* msg, const uint32_t* subIds, uint32_t count, uint8_t type,
                      const void* value, int32_t length)
{
    const size_t extra = ValueBytes(type, value, length);
    auto* item =
        static_cast<ParamItem*>(std::malloc(sizeof(ParamItem) + size_t(count) * 4 + extra));
    if (!item)
        return RC_NO_MEMORY;
    auto* names = reinterpret_cast<uint32_t*>(item + 1);
    if (count)
        std::memcpy(names, subIds, size_t(count) * 4);
    item->name = {count, names};
    item->next = nullptr;
    uint8_t* tail = reinterpret_cast<uint8_t*>(names + count);
    // A null value makes a NULL item whatever type was asked for.
    if (!value) {
        item->type = VALUE_NULL;
    } else {
        item->type = type;
        if (IsNumberValueType(type)) {
            std::memcpy(&item->value.number, value, 4);
        } else if (type == VALUE_OCTET_STRING) {
            // extra is at least 4 here because value is non-null, so n is the byte count.
            const uint32_t n = uint32_t(extra - 4);
            std::memcpy(tail, &n, 4);
            if (n)
                std::memcpy(tail + 4, value, n);
            item->value.octets = tail;
        } else if (type == VALUE_OBJECT_ID) {
            const uint32_t n = uint32_t(extra / 4);
            if (n)
                std::memcpy(tail, value, size_t(n) * 4);
            item->value.oid = {n, reinterpret_cast<uint32_t*>(tail)};
        }
    }
    // Insertion at the head; PayloadEncode's back-to-front writing restores the order of addition
    // on the wire.
    item->next = msg->items;
    msg->items = item;
    return RC_OK;
}

int32_t MsgAddItem(Message* msg, uint16_t subject, uint16_t item, uint8_t type, const void* value,
                   int32_t length)
{
    // Root (9 parts), subject, item and a trailing 0: 12 sub-identifiers.
    uint32_t name[kParamRootLength + 3];
    std::memcpy(name, kParamRoot, sizeof kParamRoot);
    name[kParamRootLength] = subject;
    name[kParamRootLength + 1] = item;
    name[kParamRootLength + 2] = 0;
    return MsgAddItemOid(msg, name, kParamRootLength + 3, type, value, length);
}

int32_t MsgTakeValue(Message* msg, uint8_t type, void* dst, int32_t* length)
{
    ParamItem* item = msg->items;
    if (!item)
        return RC_BAD_DATA;
    // The item leaves the list before any check, so it is consumed and freed even when the call
    // fails.
    msg->items = item->next;
    item->next = nullptr;

    int32_t rc = RC_OK;
    // type 0 (VALUE_ANY) accepts whatever type the item holds.
    if (type != 0 && type != item->type) {
        rc = RC_BAD_DATA;
    } else if (!dst || item->type == VALUE_NULL) {
        // nothing to copy
    } else if (item->type == VALUE_OCTET_STRING) {
        const std::span<const uint8_t> bytes = ItemOctets(item);
        size_t n = bytes.size();
        if (length) {
            // A negative *length counts as no room. Example: *length 10 and a 3-byte value copy 3
            // bytes and set *length to 3.
            const size_t room = *length < 0 ? 0 : size_t(*length);
            n = n < room ? n : room;
            *length = int32_t(n);
        }
        if (n)
            std::memcpy(dst, bytes.data(), n);
        // Without a length the text gets a NUL after its bytes, so dst needs count + 1 bytes.
        if (!length)
            static_cast<uint8_t*>(dst)[n] = 0;
    } else if (item->type == VALUE_OBJECT_ID) {
        const uint32_t n = item->value.oid.count;
        // *length is the room in sub-identifiers; too little room leaves dst untouched.
        if (length && (*length < 0 || uint32_t(*length) < n)) {
            rc = RC_BAD_ARGUMENT;
        } else {
            std::memcpy(dst, item->value.oid.subIds, size_t(n) * 4);
            if (length)
                *length = int32_t(n);
        }
    } else if (IsNumberValueType(item->type)) {
        std::memcpy(dst, &item->value.number, 4);
    }
    ItemFree(item);
    return rc;
}

// Encoding ------------------------------------------------------------------

static int32_t PutValue(ByteBuffer* buf, const ParamItem* item)
{
    switch (item->type) {
    // A NULL item is its tag and a zero length with no content.
    case VALUE_NULL:
        return BerPutHeader(buf, VALUE_NULL, 0);
    case VALUE_OCTET_STRING: {
        const std::span<const uint8_t> bytes = ItemOctets(item);
        return BerPutOctets(buf, VALUE_OCTET_STRING, bytes.data(), uint32_t(bytes.size()));
    }
    case VALUE_OBJECT_ID:
        return BerPutOid(buf, item->value.oid.subIds, item->value.oid.count);
    // The address bytes go out as stored, in wire order, not as a BER integer.
    case VALUE_IPADDRESS:
        return BerPutOctets(buf, VALUE_IPADDRESS,
                            reinterpret_cast<const uint8_t*>(&item->value.number), 4);
    default:
        // Reached for an item of unsupported type kept by MsgAddItemOid; this is how the encoding
        // fails for it.
        if (!IsNumberValueType(item->type))
            return RC_BAD_DATA;
        int32_t v;
        // The 32 bits are reinterpreted as signed for the integer encoder.
        std::memcpy(&v, &item->value.number, 4);
        return BerPutInteger(buf, item->type, v);
    }
}

int32_t PayloadEncode(const Message* msg, ByteBuffer* buf)
{
    const PduHeader* pdu = msg->pdu;
    if (!pdu)
        return RC_BAD_DATA;
    // The buffer is filled from its end towards its start, so the unread part from position to
    // here is what each step has written so far.
    const int32_t listEnd = buf->position;
    for (const ParamItem* item = msg->items; item; item = item->next) {
        // Within an item the value is prepended before the name, so on the wire the name comes
        // first; the item SEQUENCE length is what both took.
        const int32_t itemEnd = buf->position;
        if (int32_t rc = PutValue(buf, item))
            return rc;
        if (int32_t rc = BerPutOid(buf, item->name.subIds, item->name.count))
            return rc;
        if (int32_t rc = BerPutHeader(buf, BER_SEQUENCE, uint32_t(itemEnd - buf->position)))
            return rc;
    }
    // Example: items A then B added give the list B, A; B is prepended first and A in front of it,
    // so the wire reads A, B.
    if (int32_t rc = BerPutHeader(buf, BER_SEQUENCE, uint32_t(listEnd - buf->position)))
        return rc;
    // Prepended in reverse so the wire order is request id, error status, error index.
    if (int32_t rc = BerPutInteger(buf, BER_INTEGER, pdu->errorIndex))
        return rc;
    if (int32_t rc = BerPutInteger(buf, BER_INTEGER, pdu->errorStatus))
        return rc;
    if (int32_t rc = BerPutInteger(buf, BER_INTEGER, pdu->requestId))
        return rc;
    // The PDU and outer SEQUENCE lengths run to the buffer's end, so the payload must be the last
    // bytes of the buffer.
    const int32_t end = buf->end;
    if (int32_t rc = BerPutHeader(buf, pdu->type, uint32_t(end - buf->position)))
        return rc;
    const char* community = pdu->community ? pdu->community : "";
    if (int32_t rc =
            BerPutOctets(buf, BER_OCTET_STRING, reinterpret_cast<const uint8_t*>(community),
                         uint32_t(std::strlen(community))))
        return rc;
    // Version 0, the only version PayloadDecode accepts.
    if (int32_t rc = BerPutInteger(buf, BER_INTEGER, 0))
        return rc;
    return BerPutHeader(buf, BER_SEQUENCE, uint32_t(end - buf->position));
}

// Decoding ------------------------------------------------------------------

static bool IsKnownPduType(uint8_t type)
{
    // RFC 1157 types without the trap PDU, plus the three private ones.
    return type == PDU_GET || type == PDU_GET_NEXT || type == PDU_RESPONSE || type == PDU_SET ||
        type == PDU_PRIVATE_F0 || type == PDU_PRIVATE_F1 || type == PDU_RESET;
}

// Reads one item (SEQUENCE, name, value) into a new ParamItem.
static int32_t GetItem(ByteBuffer* buf, ParamItem** out)
{
    uint8_t id;
    uint32_t length;
    // The item SEQUENCE length is not compared with what the name and value take.
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != BER_SEQUENCE)
        return RC_BAD_DATA;
    uint32_t name[kMaxOidParts];
    uint32_t count = 0;
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != BER_OBJECT_ID ||
        BerGetOidContent(buf, length, name, &count) != RC_OK)
        return RC_BAD_DATA;

    uint8_t type;
    // Rejects VALUE_ANY and every code the table leaves at 0 before the value is touched.
    if (BerGetHeader(buf, &type, &length) != RC_OK || !IsSupportedValueType(type))
        return RC_BAD_DATA;

    int32_t number = 0;
    uint32_t oid[kMaxOidParts];
    uint32_t oidCount = 0;
    // Taken before the value is skipped, so an OCTET STRING still points at its bytes, which stay
    // in the buffer until MsgAddItemOid copies them.
    const uint8_t* bytes = BufUnread(buf);
    switch (type) {
    case VALUE_NULL:
        if (length != 0)
            return RC_BAD_DATA;
        break;
    case VALUE_IPADDRESS:
        // An IpAddress is exactly 4 raw octets; any other length fails the frame.
        if (length != 4)
            return RC_BAD_DATA;
        std::memcpy(&number, bytes, 4);
        buf->position += 4;
        break;
    case VALUE_OCTET_STRING:
        buf->position += int32_t(length);  // length already checked against the end
        break;
    case VALUE_OBJECT_ID:
        if (BerGetOidContent(buf, length, oid, &oidCount) != RC_OK)
            return RC_BAD_DATA;
        break;
    default:
        if (BerGetIntegerContent(buf, length, &number) != RC_OK)
            return RC_BAD_DATA;
        break;
    }

    // A zeroed Message serves only as the list head MsgAddItemOid prepends to; it owns nothing
    // else, so it needs no MsgFree.
    Message holder{};
    const void* value = type == VALUE_NULL ? nullptr
        : type == VALUE_OCTET_STRING       ? static_cast<const void*>(bytes)
        : type == VALUE_OBJECT_ID          ? static_cast<const void*>(oid)
                                           : static_cast<const void*>(&number);
    // For numbers the length is ignored by ValueBytes; for OCTET STRING it is the byte count,
    // never negative, so no strlen is done on frame bytes.
    const int32_t n = type == VALUE_OBJECT_ID ? int32_t(oidCount) : int32_t(length);
    if (MsgAddItemOid(&holder, name, count, type, value, n) != RC_OK)
        return RC_BAD_DATA;  // out of memory while copying out of a frame
    *out = holder.items;
    return RC_OK;
}

int32_t PayloadDecode(Message* msg, ByteBuffer* buf)
{
    uint8_t id;
    uint32_t length;
    // Fewer than 4 bytes cannot hold the outer SEQUENCE, the version and the community headers.
    if (BufRemaining(buf) < 4)
        return RC_BAD_DATA;
    // The outer SEQUENCE has to take every byte left exactly; trailing bytes are refused.
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != BER_SEQUENCE ||
        length != uint32_t(BufRemaining(buf)))
        return RC_BAD_DATA;
    int32_t version;
    if (BerGetInteger(buf, BER_INTEGER, &version) != RC_OK || version != 0)
        return RC_BAD_DATA;
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != BER_OCTET_STRING)
        return RC_BAD_DATA;

    // Memory failures while decoding report RC_BAD_DATA, as MsgDecode's contract states.
    PduHeader* pdu = EnsurePdu(msg);
    if (!pdu)
        return RC_BAD_DATA;
    // Cleared so that SetCommunity does not take the text about to be written inline as an old
    // one; an allocated old community is still freed there.
    if (pdu->community == InlineCommunity(pdu))
        pdu->community = nullptr;
    char* community = CommunityBuffer(pdu, length);
    if (!community)
        return RC_BAD_DATA;
    (void)BufRead(buf, community, int32_t(length));  // BerGetHeader checked the length
    community[length] = '\0';
    SetCommunity(pdu, community);

    // The PDU likewise has to run exactly to the end of the bytes left.
    if (BerGetHeader(buf, &id, &length) != RC_OK || length != uint32_t(BufRemaining(buf)) ||
        !IsKnownPduType(id))
        return RC_BAD_DATA;
    pdu->type = id;
    if (BerGetInteger(buf, BER_INTEGER, &pdu->requestId) != RC_OK ||
        BerGetInteger(buf, BER_INTEGER, &pdu->errorStatus) != RC_OK ||
        BerGetInteger(buf, BER_INTEGER, &pdu->errorIndex) != RC_OK)
        return RC_BAD_DATA;
    // An item list with no items is refused, as is one that does not reach the end.
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != BER_SEQUENCE ||
        length != uint32_t(BufRemaining(buf)) || length == 0)
        return RC_BAD_DATA;

    // Build the list in wire order by appending at the tail.
    ParamItem** tail = &msg->items;
    // Any items already in the message are kept and the decoded ones follow them.
    while (*tail)
        tail = &(*tail)->next;
    // Decoding stops at the first bad item; items read before it stay on the message for MsgFree.
    while (BufRemaining(buf) > 0) {
        ParamItem* item = nullptr;
        if (int32_t rc = GetItem(buf, &item))
            return rc;
        *tail = item;
        tail = &item->next;
    }
    return RC_OK;
}
