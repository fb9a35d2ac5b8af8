// The appliance's answer to one command.
//
// Payload requests are checked item by item before anything is stored, so a
// SetRequest is applied whole or not at all. An error reply echoes the
// request's items (the PC's decoder needs at least one) with the 1-based
// position of the offending item, 0 where no single item is at fault
// (credentials, refused access, unsupported PDU types).
#include "handler.h"

#include "catalog.h"
#include "payload_priv.h"
#include "reply.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Makes every early return in HandleCommand and BuildNotification release the message by calling
// MsgFree with the pointer's address.
struct MsgDeleter {
    void operator()(Message* m) const { MsgFree(&m); }
};
using MsgPtr = std::unique_ptr<Message, MsgDeleter>;

char* Dup(const std::string& s)
{
    // Copies the terminator too. Callers treat a nullptr result as running out of memory.
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p)
        std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// The parameter key an item names, if it is root.subject.item.0.
bool ParamKey(const ParamItem* item, uint32_t* key)
{
    const ObjectId& n = item->name;
    // Accepts only the root followed by exactly three sub-ids, the last being 0. For example,
    // root.2656.2608.0 gives ItemKey(0x0A60, 0x0A30).
    if (n.count != kParamRootLength + 3 || n.subIds[kParamRootLength + 2] != 0)
        return false;
    if (std::memcmp(n.subIds, kParamRoot, sizeof kParamRoot) != 0)
        return false;
    const uint32_t s = n.subIds[kParamRootLength], i = n.subIds[kParamRootLength + 1];
    // Each part must fit in 16 bits to form a key; larger sub-ids make the name a non-parameter.
    if (s > 0xFFFF || i > 0xFFFF)
        return false;
    *key = ItemKey(uint16_t(s), uint16_t(i));
    return true;
}

bool IsRoot(const ParamItem* item)
{
    // Matches only the bare root with nothing after it, which is the one name a reset accepts.
    return item->name.count == kParamRootLength &&
        std::memcmp(item->name.subIds, kParamRoot, sizeof kParamRoot) == 0;
}

std::string OidText(const ObjectId& oid)
{
    std::string s;
    for (uint32_t i = 0; i < oid.count; ++i) {
        if (i)
            s += '.';
        s += std::to_string(oid.subIds[i]);
    }
    return s;
}

LogItem DescribeItem(const ParamItem* item)
{
    LogItem li{};
    uint32_t key = 0;
    const ItemDef* def = nullptr;
    if (ParamKey(item, &key)) {
        li.name = CatalogKeyText(key);
        def = CatalogFind(key);
    } else {
        li.name = OidText(item->name);
    }
    li.type = item->type;
    // Only catalog items flagged ITEM_SECRET are masked. Names that are not in the catalog or not
    // parameters are logged as they arrived.
    const bool secret = def && (def->access & ITEM_SECRET);
    if (item->type == VALUE_NULL) {
        li.value.clear();
    } else if (secret) {
        li.value = "***";
    } else if (item->type == VALUE_OCTET_STRING) {
        const std::span<const uint8_t> bytes = ItemOctets(item);
        li.value.assign(bytes.begin(), bytes.end());
    } else if (item->type == VALUE_IPADDRESS) {
        li.value = FormatIpv4(item->value.number);
    } else if (item->type == VALUE_OBJECT_ID) {
        li.value = OidText(item->value.oid);
    } else {
        int32_t v;
        // Every remaining type is logged as the first four bytes of value.number read as a signed
        // 32-bit integer.
        std::memcpy(&v, &item->value.number, 4);
        li.value = std::to_string(v);
        li.isNumber = true;
    }
    return li;
}

// Appends a copy of `src` (name, and value unless valueless) to the reply
// list kept in reverse wire order (the encoder writes from the head).
int32_t AddEcho(Message* reply, const ParamItem* src)
{
    // Octet strings pass their bytes and length and OIDs pass their sub-ids and count. Other
    // non-NULL types pass a pointer to the number with length 0; NULL passes nothing.
    const void* value = nullptr;
    int32_t length = 0;
    if (src->type == VALUE_OCTET_STRING) {
        const std::span<const uint8_t> bytes = ItemOctets(src);
        value = bytes.data();
        length = int32_t(bytes.size());
    } else if (src->type == VALUE_OBJECT_ID) {
        value = src->value.oid.subIds;
        length = int32_t(src->value.oid.count);
    } else if (src->type != VALUE_NULL) {
        value = &src->value.number;
    }
    return MsgAddItemOid(reply, src->name.subIds, src->name.count, src->type, value, length);
}

int32_t AddStoreValue(Message* reply, const ParamItem* src, const StoreValue& v)
{
    // A Get answer carries the stored type and value under the requested name, not the type the
    // request sent.
    if (v.type == VALUE_OCTET_STRING)
        return MsgAddItemOid(reply, src->name.subIds, src->name.count, v.type, v.bytes.data(),
                             int32_t(v.bytes.size()));
    return MsgAddItemOid(reply, src->name.subIds, src->name.count, v.type, &v.number, 4);
}

// Fills the reply's fields for the command's compared flag bits.
bool FillFields(const Appliance* a, const Message* cmd, int64_t nowMs, Message* reply)
{
    reply->direction = 0;
    // Only the compared flag bits are carried back. FRAME_PDU is cleared because ReplyEncode sets
    // it itself from the PDU header and items.
    reply->flags = cmd->flags & FRAME_COMPARED_BITS & ~uint32_t(FRAME_PDU);
    std::memcpy(reply->address, a->mac, 6);
    std::memcpy(reply->word1, cmd->word1, 4);
    std::memcpy(reply->word2, cmd->word2, 4);
    std::memcpy(reply->word3, cmd->word3, 4);
    reply->number = cmd->number;
    const uint32_t f = reply->flags;
    // Each string is filled only when its flag asks for it. A failed copy returns false, which
    // HandleCommand logs as "no memory".
    if ((f & FRAME_DEVICE_NAME) && !(reply->deviceName = Dup(ApplianceDiscoveryName(a, nowMs))))
        return false;
    if ((f & FRAME_PRODUCT_NAME) && !(reply->productName = Dup(a->productName)))
        return false;
    if ((f & FRAME_FIRMWARE) && !(reply->firmwareRevision = Dup(a->firmware)))
        return false;
    if ((f & FRAME_INFO1) && !(reply->info1 = Dup(a->preset)))
        return false;
    // The kind goes out as decimal text, so kind 4 becomes "4".
    if ((f & FRAME_INFO2) && !(reply->info2 = Dup(std::to_string(a->kind))))
        return false;
    if ((f & FRAME_TEXT) && !(reply->text = Dup(cmd->text ? cmd->text : "")))
        return false;
    // block16 is copied only behind a text and only when the command carried one; otherwise the
    // encoder writes zeros.
    if ((f & FRAME_TEXT) && cmd->block16) {
        reply->block16 = static_cast<uint8_t*>(std::malloc(16));
        if (!reply->block16)
            return false;
        std::memcpy(reply->block16, cmd->block16, 16);
    }
    if ((f & FRAME_BLOCK128) && cmd->block128) {
        reply->block128 = static_cast<uint8_t*>(std::malloc(128));
        if (!reply->block128)
            return false;
        std::memcpy(reply->block128, cmd->block128, 128);
    }
    return true;
}

bool CredentialsMatch(const Appliance* a, const char* community)
{
    // The community is "user:password", split at the first colon, so the password may itself
    // contain colons: "admin:pw:1" checks user "admin" with password "pw:1". A missing community
    // or one without a colon never matches.
    const std::string c = community ? community : "";
    const size_t colon = c.find(':');
    if (colon == std::string::npos)
        return false;
    return c.compare(0, colon, a->user) == 0 && c.substr(colon + 1) == AppliancePassword(a);
}

// A status of 0 means accepted; index is the 1-based position of the failing item, or 0 when no
// single item is at fault.
struct Verdict {
    int32_t status = 0;
    int32_t index = 0;
};

Verdict CheckGet(const Appliance* a, const Message* cmd)
{
    int32_t pos = 0;
    for (const ParamItem* it = cmd->items; it; it = it->next) {
        ++pos;
        uint32_t key = 0;
        auto found = ParamKey(it, &key) ? a->store.find(key) : a->store.end();
        const ItemDef* def = found != a->store.end() ? CatalogFind(key) : nullptr;
        // The first failing item wins. An item whose name is not a parameter, is absent from the
        // store, or is catalogued write-only gives noSuchName. A stored item missing from the
        // catalog is readable.
        if (found == a->store.end() || (def && (def->access & ITEM_WRITE_ONLY)))
            return {ERR_NO_SUCH_NAME, pos};
    }
    return {};
}

// Each item is checked in this order: exists in the store, not read-only, same type as the stored
// value, then the password rule. A wrong type on the third item gives {ERR_BAD_VALUE, 3}.
Verdict CheckSet(const Appliance* a, const Message* cmd)
{
    int32_t pos = 0;
    for (const ParamItem* it = cmd->items; it; it = it->next) {
        ++pos;
        uint32_t key = 0;
        auto found = ParamKey(it, &key) ? a->store.find(key) : a->store.end();
        if (found == a->store.end())
            return {ERR_NO_SUCH_NAME, pos};
        const ItemDef* def = CatalogFind(key);
        if (def && (def->access & ITEM_READ_ONLY))
            return {ERR_READ_ONLY, pos};
        if (it->type != found->second.type)
            return {ERR_BAD_VALUE, pos};
        if (key == KEY_PASSWORD) {
            const std::span<const uint8_t> bytes = ItemOctets(it);
            const std::string_view pw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (!PasswordAcceptable(pw))
                return {ERR_BAD_VALUE, pos};
        }
    }
    return {};
}

bool ApplySet(Appliance* a, const Message* cmd)
{
    bool changed = false;
    for (const ParamItem* it = cmd->items; it; it = it->next) {
        uint32_t key = 0;
        // This runs only after CheckSet passed, so ParamKey succeeds here and operator[] finds an
        // existing entry instead of inserting one.
        ParamKey(it, &key);
        StoreValue& v = a->store[key];
        // Types that are neither octet strings nor numbers are stored with number 0 and no bytes.
        StoreValue nv{it->type, 0, {}};
        if (it->type == VALUE_OCTET_STRING) {
            const std::span<const uint8_t> bytes = ItemOctets(it);
            nv.bytes.assign(bytes.begin(), bytes.end());
        } else if (IsNumberValueType(it->type)) {
            nv.number = it->value.number;
        }
        // Writing back identical values reports no change, so the caller is not asked to save the
        // store.
        if (nv.type != v.type || nv.number != v.number || nv.bytes != v.bytes)
            changed = true;
        v = std::move(nv);
    }
    return changed;
}

Verdict CheckReset(const Message* cmd)
{
    int32_t pos = 0;
    for (const ParamItem* it = cmd->items; it; it = it->next) {
        ++pos;
        // Every item must be exactly the root; a request with no items passes.
        if (!IsRoot(it))
            return {ERR_NO_SUCH_NAME, pos};
    }
    return {};
}

// Builds the payload reply for a request; returns false when memory ran out.
bool AnswerRequest(Appliance* a, const Message* cmd, int64_t nowMs, Message* reply,
                   HandleOutcome* outcome)
{
    const PduHeader* req = cmd->pdu;
    Verdict v;
    // Credentials are checked before accessibility and before the PDU type, and both refusals give
    // noAccess at index 0.
    if (!CredentialsMatch(a, req->community))
        v = {ERR_NO_ACCESS, 0};
    else if (!ApplianceAccessible(a, nowMs))
        v = {ERR_NO_ACCESS, 0};
    else if (req->type == PDU_GET)
        v = CheckGet(a, cmd);
    else if (req->type == PDU_SET)
        v = CheckSet(a, cmd);
    else if (req->type == PDU_RESET)
        v = CheckReset(cmd);
    else
        v = {ERR_GEN_ERR, 0};

    if (MsgSetPduType(reply, PDU_RESPONSE) != RC_OK)
        return false;
    reply->pdu->requestId = req->requestId;
    reply->pdu->errorStatus = v.status;
    reply->pdu->errorIndex = v.index;
    outcome->log.errorStatus = v.status;
    outcome->log.errorIndex = v.index;

    // The store is touched only on a zero verdict. A reset always reports a change, even if the
    // store already held factory values.
    if (v.status == 0 && req->type == PDU_SET) {
        outcome->stateChanged = ApplySet(a, cmd);
    } else if (v.status == 0 && req->type == PDU_RESET) {
        ApplianceFactoryReset(a);
        outcome->stateChanged = true;
    }
    for (const ParamItem* it = cmd->items; it; it = it->next) {
        uint32_t key = 0;
        int32_t rc;
        // Only a successful Get answers with stored values (at() cannot throw, because CheckGet
        // found every key). Sets, resets and every error reply echo the request's items.
        if (v.status == 0 && req->type == PDU_GET && ParamKey(it, &key))
            rc = AddStoreValue(reply, it, a->store.at(key));
        else
            rc = AddEcho(reply, it);
        if (rc != RC_OK)
            return false;
    }
    return true;
}

// The same reply with the previous request id: what a slow appliance still
// had in flight.
std::vector<uint8_t> StaleCopy(Message* reply)
{
    std::vector<uint8_t> bytes;
    if (!reply->pdu)
        return bytes;
    const int32_t id = reply->pdu->requestId;
    // The id is lowered only for this encoding and then restored, so the real reply keeps its id.
    // Id 7 yields a stale copy carrying 6. Without a PDU, the copy is empty.
    reply->pdu->requestId = id - 1;
    (void)ReplyEncode(reply, &bytes);  // the reply itself encoded, so this one does
    reply->pdu->requestId = id;
    return bytes;
}

bool Take(int32_t* counter)
{
    // A counter of 0 is off. A positive counter counts down, so 2 gives true, true, false. A
    // negative counter is never changed, so it stays on for every reply.
    if (*counter == 0)
        return false;
    if (*counter > 0)
        --*counter;
    return true;
}

void ApplyFaults(Appliance* a, Message* reply, std::vector<uint8_t> bytes, HandleOutcome* o)
{
    Faults& f = a->faults;
    // A dropped reply consumes only the drop counter; the other counters wait for the next reply
    // that actually goes out.
    if (Take(&f.drop)) {
        o->log.outcome = "dropped";
        return;
    }
    // All datagrams of one reply share one delay, so their sending order is the order of the
    // pushes below.
    const int64_t d = f.delayMs;
    auto push = [&](std::vector<uint8_t> b, bool alt = false) {
        o->out.push_back(Outgoing{std::move(b), d, alt});
    };
    if (Take(&f.garbageFirst))
        push({'O', 'B', 'C', 'R', 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01, 0x02});
    if (Take(&f.emptyFirst))
        push({});
    if (Take(&f.oversizeFirst)) {
        // The 2100 bytes exceed the 2048-byte frame limit. The real reply is copied into its start
        // when it fits.
        std::vector<uint8_t> big(2100, 0x55);
        if (bytes.size() <= big.size())
            std::copy(bytes.begin(), bytes.end(), big.begin());
        push(std::move(big));
    }
    if (Take(&f.notifyFirst))
        push(BuildNotification(a, "state changed"));
    // The stale copy applies only to payload replies; without a PDU the counter is left
    // unconsumed.
    if (reply->pdu && Take(&f.staleFirst))
        push(StaleCopy(reply));
    const bool dup = Take(&f.duplicate);
    const bool two = Take(&f.twoInterfaces);
    push(bytes);
    if (dup)
        push(bytes);
    if (two)
        push(bytes, true);
    // "delayed" is logged whenever a delay is set, even if extra datagrams went out as well.
    o->log.outcome = d > 0 ? "delayed" : "answered";
}

}  // namespace

void HandleCommand(Appliance* a, const Message* cmd, uint32_t sender, int64_t nowMs,
                   int32_t datagramBytes, HandleOutcome* outcome)
{
    *outcome = HandleOutcome{};
    LogEntry& log = outcome->log;
    log.mac = FormatMac(a->mac, MacCase::Lower);
    log.from = FormatIpv4(sender);
    log.flags = int32_t(cmd->flags);
    log.pduType = cmd->pdu ? cmd->pdu->type : -1;
    log.requestId = cmd->pdu ? cmd->pdu->requestId : 0;
    log.bytes = datagramBytes;
    if (cmd->pdu && cmd->pdu->community) {
        const std::string c = cmd->pdu->community;
        // Only the text before the first colon is logged. A community without a colon is logged
        // whole as the user.
        log.user = c.substr(0, c.find(':'));
    }
    for (const ParamItem* it = cmd->items; it; it = it->next)
        log.items.push_back(DescribeItem(it));

    // A reboot is a command with no payload and flags exactly equal to FRAME_WRITE.
    const bool isReboot = !cmd->pdu && cmd->flags == FRAME_WRITE;
    log.kind = cmd->pdu                                         ? "request"
        : isReboot                                              ? "reboot"
        : (cmd->flags & FRAME_COMPARED_BITS) == FRAME_DISCOVERY ? "discovery"
                                                                : "fields";
    // An offline appliance still gets a complete log entry but sends nothing and changes no state.
    if (ApplianceOffline(a, nowMs)) {
        log.outcome = "offline";
        return;
    }

    MsgPtr reply(MsgCreate());
    if (!reply || !FillFields(a, cmd, nowMs, reply.get())) {
        log.outcome = "no memory";
        return;
    }
    if (cmd->pdu && !AnswerRequest(a, cmd, nowMs, reply.get(), outcome)) {
        log.outcome = "no memory";
        return;
    }

    if (isReboot) {
        outcome->rebooting = true;
        // When the appliance answers a reboot, silence starts after the answer's delay. With now
        // 1000, delay 500 and silence 30000, it is offline until 31500.
        const int64_t answerDelay = a->caps.answerReboot ? a->faults.delayMs : 0;
        a->offlineUntilMs = nowMs + answerDelay + a->caps.rebootSilenceMs;
        a->bootMs = a->offlineUntilMs;
        if (!a->caps.answerReboot) {
            log.outcome = "silent";
            return;
        }
    }

    std::vector<uint8_t> bytes;
    int32_t rc = ReplyEncode(reply.get(), &bytes);
    if (rc == RC_BAD_ARGUMENT && cmd->pdu) {
        // The values do not fit one frame: tooBig, echoing the request,
        // which did fit (its echoed text fields are dropped to make room).
        ItemListFree(&reply->items);
        // Per reply.h, RC_BAD_ARGUMENT is the frame-size overflow. After clearing the flags, the
        // text and block128 fields are not written into the retry.
        reply->flags &= ~uint32_t(FRAME_TEXT | FRAME_BLOCK128);
        reply->pdu->errorStatus = ERR_TOO_BIG;
        reply->pdu->errorIndex = 0;
        log.errorStatus = ERR_TOO_BIG;
        log.errorIndex = 0;
        rc = RC_OK;
        // The echo stops at the first item that cannot be added; that error code then falls
        // through to "unencodable".
        for (const ParamItem* it = cmd->items; it && rc == RC_OK; it = it->next)
            rc = AddEcho(reply.get(), it);
        if (rc == RC_OK)
            rc = ReplyEncode(reply.get(), &bytes);
    }
    // Any other encoding failure, including a failed tooBig retry, leaves the command unanswered.
    if (rc != RC_OK) {
        log.outcome = "unencodable";
        return;
    }
    ApplyFaults(a, reply.get(), std::move(bytes), outcome);
}

// Returns an empty vector when allocation or encoding fails. notification = 1 selects the
// notification magic, and with no PDU the encoder clears FRAME_PDU.
std::vector<uint8_t> BuildNotification(const Appliance* a, const char* text)
{
    std::vector<uint8_t> bytes;
    MsgPtr n(MsgCreate());
    if (!n)
        return bytes;
    n->direction = 0;
    n->notification = 1;
    std::memcpy(n->address, a->mac, 6);
    n->flags = FRAME_TEXT;
    n->text = Dup(text ? text : "");
    if (!n->text)
        return bytes;
    if (ReplyEncode(n.get(), &bytes) != RC_OK)
        bytes.clear();
    return bytes;
}
