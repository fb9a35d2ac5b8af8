// The settings document; see settings_doc.h.
#include "settings_doc.h"

#include "address_text.h"
#include "cvcomif.h"
#include "hex_digit.h"
#include "values.h"

#include <cstring>
#include <type_traits>

namespace {

// One row of the order table: a group field, or (group GROUP_NONE) a named
// parameter whose form comes from the catalogue.
struct Row {
    // GROUP_NONE marks a named parameter: Build looks its key up in the catalogue, takes the form
    // from there, and drops the row when the catalogue has no such name.
    DocGroup group;
    const char* key;
    // The catalogue name a group field also goes by. Build records it as placed so the catalogue
    // pass does not add that name again under params, and DocFind accepts it as a second name for
    // the field.
    const char* alias;
    // For GROUP_NONE rows Build replaces this form with the catalogue's, so only group rows can
    // carry DOC_BYTE or DOC_WAN_MODE.
    DocForm form;
    bool secret;
    bool perAppliance;
    // Only group fields set these, through FIELD; named parameters keep null accessors, and
    // GroupToJson relies on that to list group fields alone.
    DocValue (*get)(const DeviceGroups&) = nullptr;
    void (*set)(DeviceGroups*, const DocValue&) = nullptr;
};

// Named true values so the secret and per-appliance columns of kRows say what they mean; false is
// written plainly.
constexpr bool kSecret = true, kOwn = true;

// A group field's accessors: G the group in DeviceGroups, F its member.
template <auto G, auto F> DocValue Get(const DeviceGroups& g)
{
    // Chosen at compile time from the member's type. String fields travel in DocValue::text with
    // number 0, and every other field travels in number with empty text.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(g.*G.*F)>, std::string>)
        return DocValue{0, g.*G.*F};
    else
        return DocValue{g.*G.*F, {}};
}
// The mirror of Get: string fields take v.text, and every other field is assigned v.number with
// that field type's own conversion from int32_t.
template <auto G, auto F> void Set(DeviceGroups* g, const DocValue& v)
{
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(g->*G.*F)>, std::string>)
        g->*G.*F = v.text;
    else
        g->*G.*F = v.number;
}
// Expands to the last two Row initializers, get and set, for DeviceGroups::group.member;
// FIELD(lan, ip) reads and writes groups.lan.ip.
#define FIELD(group, member)                                                                       \
    &Get<&DeviceGroups::group, &decltype(DeviceGroups::group)::member>,                            \
        &Set<&DeviceGroups::group, &decltype(DeviceGroups::group)::member>

// Row order is the order DocSettings returns and apply writes. Catalogue names that no row places
// come after all rows, in the catalogue's order.
const Row kRows[] = {
    {GROUP_NONE, "DeviceName", nullptr, DOC_TEXT, false, kOwn},
    {GROUP_LAN, "ip", "LAN2IP", DOC_ADDRESS, false, kOwn, FIELD(lan, ip)},
    {GROUP_LAN, "mask", "LAN2MASK", DOC_ADDRESS, false, false, FIELD(lan, mask)},
    {GROUP_NONE, "LAN2IPGW", nullptr, DOC_ADDRESS, false, false},
    {GROUP_NONE, "LAN2Mode", nullptr, DOC_FLAG, false, false},
    {GROUP_WAN, "mode", "WAN_Mode", DOC_WAN_MODE, false, false, FIELD(wan, mode)},
    {GROUP_WAN, "pppUser", nullptr, DOC_TEXT, false, false, FIELD(wan, pppUser)},
    {GROUP_WAN, "pppPassword", nullptr, DOC_TEXT, kSecret, false, FIELD(wan, pppPassword)},
    {GROUP_WAN, "ip", nullptr, DOC_ADDRESS, false, false, FIELD(wan, ip)},
    {GROUP_WAN, "mask", nullptr, DOC_ADDRESS, false, false, FIELD(wan, mask)},
    {GROUP_WAN, "gateway", nullptr, DOC_ADDRESS, false, false, FIELD(wan, gateway)},
    {GROUP_NONE, "WAN2Mode", nullptr, DOC_NUMBER, false, false},
    {GROUP_NONE, "WAN2IP", nullptr, DOC_ADDRESS, false, false},
    {GROUP_NONE, "WAN2MASK", nullptr, DOC_ADDRESS, false, false},
    {GROUP_NONE, "WAN2GW", nullptr, DOC_ADDRESS, false, false},
    {GROUP_NONE, "WAN2MobilePIN", nullptr, DOC_TEXT, kSecret, false},
    {GROUP_NONE, "WAN2APN", nullptr, DOC_TEXT, false, false},
    {GROUP_NONE, "WAN2UserName", nullptr, DOC_TEXT, false, false},
    {GROUP_NONE, "WAN2PW", nullptr, DOC_TEXT, kSecret, false},
    {GROUP_NONE, "WAN2WIFISSID", nullptr, DOC_TEXT, false, false},
    {GROUP_NONE, "WAN2WIFIKEY", nullptr, DOC_TEXT, kSecret, false},
    {GROUP_FERRYLINK, "mode", nullptr, DOC_BYTE, false, false, FIELD(ferrylink, mode)},
    {GROUP_FERRYLINK, "state", nullptr, DOC_BYTE, false, false, FIELD(ferrylink, state)},
    {GROUP_FERRYLINK, "server", nullptr, DOC_TEXT, false, false, FIELD(ferrylink, server)},
    {GROUP_HARBORLINE, "server", "HLServerAddr", DOC_TEXT, false, false, FIELD(harborline, server)},
    {GROUP_HARBORLINE, "access", nullptr, DOC_BYTE, false, false, FIELD(harborline, access)},
    {GROUP_HARBORLINE, "domainToken", "HLDomainToken", DOC_TEXT, kSecret, false,
     FIELD(harborline, domainToken)},
    // The appliance's own name on the Harborline service.
    {GROUP_HARBORLINE, "clientId", "HLClientID", DOC_TEXT, false, kOwn,
     FIELD(harborline, clientId)},
    {GROUP_NONE, "HLServerPort", nullptr, DOC_PORT, false, false},
    {GROUP_NONE, "HLHeartBeat", nullptr, DOC_NUMBER, false, false},
    {GROUP_NONE, "HLWebProxyAddr", nullptr, DOC_TEXT, false, false},
    {GROUP_NONE, "HLWebProxyAccount", nullptr, DOC_TEXT, false, false},
    {GROUP_NONE, "HLWebProxyPassword", nullptr, DOC_TEXT, kSecret, false},
    {GROUP_NONE, "HLClientNatAddr", nullptr, DOC_TEXT, false, false},
    {GROUP_DNS, "masterIp", "MasterDNSIP", DOC_ADDRESS, false, false, FIELD(dns, masterIp)},
    {GROUP_DNS, "masterDomain", "MasterDNSDomain", DOC_TEXT, false, false,
     FIELD(dns, masterDomain)},
    {GROUP_DNS, "masterSubnet", "MasterDNSSubnet", DOC_TEXT, false, false,
     FIELD(dns, masterSubnet)},
    {GROUP_DNS, "useIspDns", "DNSUseISPAssigned", DOC_FLAG, false, false, FIELD(dns, useIsp)},
    {GROUP_DNS, "primary", "PrimaryDNSIP", DOC_ADDRESS, false, false, FIELD(dns, primary)},
    {GROUP_DNS, "secondary", "SecondaryDNSIP", DOC_ADDRESS, false, false, FIELD(dns, secondary)},
    {GROUP_DNS, "access", "DNSServerAccess", DOC_BYTE, false, false, FIELD(dns, access)},
    {GROUP_NONE, "DNSProxy", nullptr, DOC_FLAG, false, false},
    {GROUP_NONE, "DHCPonLAN", nullptr, DOC_NUMBER, false, false},
};

#undef FIELD

// Indexed by a DocGroup value, so the entries must follow the enum's numbering. DocParse matches
// group names only against the entries from GROUP_LAN through GROUP_DNS.
const char* const kGroupNames[] = {"", "lan", "wan", "ferrylink", "harborline", "dns"};

// Catalogue forms that have no document form of their own, FORM_NUMBER among them, become
// DOC_NUMBER, so DOC_BYTE and DOC_WAN_MODE never come from here.
DocForm FormOf(ParamForm f)
{
    switch (f) {
    case FORM_ADDRESS:
        return DOC_ADDRESS;
    case FORM_FLAG:
        return DOC_FLAG;
    case FORM_TEXT:
        return DOC_TEXT;
    case FORM_PORT:
        return DOC_PORT;
    default:
        return DOC_NUMBER;
    }
}

// Builds the list in two passes: first each table row, then each writable catalogue entry the
// table did not place. A group row is named group.key, so "lan" and "ip" give "lan.ip"; a named
// parameter keeps its catalogue name.
std::vector<DocSetting> Build()
{
    std::vector<DocSetting> all;
    // The catalogue names the table already covers: a row's alias when it has one, otherwise its
    // key.
    std::vector<std::string> placed;
    for (const Row& r : kRows) {
        DocSetting s;
        s.group = r.group;
        s.key = r.key;
        s.alias = r.alias;
        s.form = r.form;
        s.secret = r.secret;
        s.perAppliance = r.perAppliance;
        s.get = r.get;
        s.set = r.set;
        if (r.group == GROUP_NONE) {
            s.name = r.key;
            s.param = ParamFind(r.key);
            // The row is dropped before its key is recorded as placed, so nothing else depends on
            // it.
            if (!s.param)
                continue;  // not in this catalogue
            s.form = FormOf(s.param->form);
        } else {
            s.name = std::string(kGroupNames[r.group]) + "." + r.key;
        }
        // lan.ip records "LAN2IP" here, so the catalogue pass below skips LAN2IP and the value
        // appears only under groups.
        placed.push_back(r.alias ? r.alias : r.key);
        all.push_back(s);
    }
    // Names the table does not place go last, so a new catalogue entry is
    // never silently left out of the document.
    uint32_t count = 0;
    const NamedParam* params = ParamList(&count);
    // Each catalogue name is compared against every placed name; both lists are short.
    for (uint32_t i = 0; i < count; ++i) {
        const NamedParam& p = params[i];
        bool known = false;
        for (const std::string& n : placed)
            known = known || n == p.name;
        // Read-only entries never become settings. DocParse therefore does not find them and
        // reports them as read-only when a document names them under params.
        if (known || !p.writable)
            continue;
        // Added as a named parameter: group GROUP_NONE, no alias and no accessors, neither secret
        // nor per-appliance.
        DocSetting s;
        s.name = s.key = p.name;
        s.param = &p;
        s.form = FormOf(p.form);
        all.push_back(s);
    }
    return all;
}

// Numbers of signed types take 32-bit signed values, the others their 32
// bits unsigned (as `cvcom set` takes them).
bool SignedNumber(const DocSetting& s)
{
    // Only catalogue parameters whose written type is INTEGER or ENUMERATED count as signed. Group
    // fields and all other types take the unsigned 32-bit range.
    return s.param && (s.param->writeType == TYPE_INTEGER || s.param->writeType == TYPE_ENUMERATED);
}

// ParseValue compares text against this limit after AnsiFromUtf8, so the limit counts the
// appliance's bytes, one per character, not UTF-8 bytes.
size_t TextLimit(const DocSetting& s)
{
    // Group texts come back in the interface's text buffers, terminator
    // included; single parameters as `cvcom set` allows.
    return s.group == GROUP_NONE ? 1024 : size_t(kGroupTextBuffer - 1);
}

// Names a JSON value's kind for error messages. Integers are tested before is_number, so 3 reads
// "a number" and 3.5 reads "a fraction".
std::string TypeName(const Json& v)
{
    if (v.is_number_integer())
        return "a number";
    if (v.is_number())
        return "a fraction";
    if (v.is_boolean())
        return "true/false";
    if (v.is_string())
        return "a string";
    if (v.is_null())
        return "null";
    return v.is_array() ? "a list" : "an object";
}

// Puts a JSON integer into *out when it lies in [min, max]; fractions, strings and other values
// fail. Unsigned values are compared against max before any conversion to int64_t, so a huge value
// cannot wrap: with max UINT32_MAX, 4294967295 passes and 18446744073709551615 fails.
bool Integer(const Json& v, int64_t min, int64_t max, int64_t* out)
{
    if (!v.is_number_integer())
        return false;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(max))
            return false;
        *out = int64_t(u);
    } else {
        *out = v.get<int64_t>();
    }
    // *out is already written when this range check fails, so callers use it only after true.
    return *out >= min && *out <= max;
}

// Reads one value; false with *error saying what is wrong with it.
bool ParseValue(const DocSetting& s, const Json& v, DocValue* out, std::string* error)
{
    // Builds the type-mismatch message, such as "wants a string, not a number", and returns false
    // so each case can return it directly.
    const auto wrong = [&](const std::string& want) {
        *error = "wants " + want + ", not " + TypeName(v);
        return false;
    };
    int64_t n = 0;
    switch (s.form) {
    case DOC_ADDRESS:
        if (!v.is_string())
            return wrong("an IPv4 address like \"10.1.2.3\"");
        // The address lands in out->number as ParseIpv4 packs it, and DocValueJson turns it back
        // into text with FormatIpv4.
        if (!ParseIpv4(v.get<std::string>(), &out->number)) {
            *error = v.get<std::string>() + ": not an IPv4 address like 10.1.2.3";
            return false;
        }
        return true;
    case DOC_PORT:
    case DOC_BYTE: {
        const bool port = s.form == DOC_PORT;
        const std::string want = port ? "a port number 0..65535" : "a number 0..255";
        // There are two messages. A wrong JSON type says what is wanted; a right type out of range
        // quotes the value, so 70000 for a port gives "70000: not a port number 0..65535".
        if (!v.is_number_integer())
            return wrong(want);
        if (!Integer(v, 0, port ? 65535 : 255, &n)) {
            *error = v.dump() + ": not " + want;
            return false;
        }
        out->number = int32_t(n);
        return true;
    }
    case DOC_FLAG:
        // Only JSON true and false are taken. Unlike ParseFlag on the command line, "on" or 1 is
        // refused.
        if (!v.is_boolean())
            return wrong("true or false");
        out->number = v.get<bool>() ? 1 : 0;
        return true;
    case DOC_WAN_MODE:
        // A string goes through ParseWanMode, so "PPPoE" gives 2 and the string "7" gives 7. An
        // integer must lie in 0..255. Both kinds of failure fall through to the shared message
        // below.
        if (v.is_string()) {
            if (ParseWanMode(v.get<std::string>(), &out->number))
                return true;
        } else if (v.is_number_integer()) {
            if (Integer(v, 0, 255, &n)) {
                out->number = int32_t(n);
                return true;
            }
        } else {
            return wrong("static, dhcp, pppoe or a number 0..255");
        }
        *error = v.dump() + ": not static, dhcp, pppoe or 0..255";
        return false;
    case DOC_NUMBER: {
        if (!v.is_number_integer())
            return wrong("a number");
        // Signed parameters take INT32_MIN..INT32_MAX and all others take 0..UINT32_MAX; either
        // way the value is stored as 32 bits.
        const bool sign = SignedNumber(s);
        if (!Integer(v, sign ? INT32_MIN : 0, sign ? INT32_MAX : UINT32_MAX, &n)) {
            *error = v.dump() + ": out of range of " +
                (s.param ? ValueTypeName(s.param->writeType) : "the value");
            return false;
        }
        // Only the bit pattern is kept: 4294967295 is stored as -1, and DocValueJson writes it
        // back as 4294967295 for an unsigned setting.
        out->number = int32_t(uint32_t(uint64_t(n)));
        return true;
    }
    case DOC_TEXT:
        if (!v.is_string())
            return wrong("a string");
        // The text is converted before the length check so that TextLimit counts appliance bytes.
        // A character the appliance's code page cannot hold is refused here.
        if (!AnsiFromUtf8(v.get<std::string>(), &out->text)) {
            *error = "characters the appliance cannot take";
            return false;
        }
        if (out->text.size() > TextLimit(s)) {
            *error = "longer than " + std::to_string(TextLimit(s)) + " characters";
            return false;
        }
        return true;
    }
    // Reached only for a form value outside the enum.
    return false;
}

}  // namespace

const std::vector<DocSetting>& DocSettings()
{
    // Built once, on the first call, and shared by every caller. Index i here is index i in every
    // SettingsDoc's values, which are sized from this list.
    static const std::vector<DocSetting> all = Build();
    return all;
}

// A linear search in which the first match wins. A group field matches by its name ("lan.ip") or
// by its catalogue alias ("LAN2IP"), which is how DocParse spots an alias used under params.
int DocFind(std::string_view name)
{
    const std::vector<DocSetting>& all = DocSettings();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name || (all[i].alias && name == all[i].alias))
            return int(i);
    return -1;
}

const char* DocGroupName(DocGroup g) { return kGroupNames[g]; }

Json DocValueJson(const DocSetting& s, const DocValue& v)
{
    switch (s.form) {
    case DOC_ADDRESS:
        return FormatIpv4(v.number);
    case DOC_BYTE:
    case DOC_PORT:
        return v.number;
    case DOC_FLAG:
        return v.number != 0;
    case DOC_WAN_MODE:
        // Modes 0..2 are written by name and any other mode as a bare number; ParseValue reads
        // both forms back.
        if (v.number >= 0 && v.number <= 2)
            return WanModeName(v.number);
        return v.number;
    case DOC_NUMBER:
        if (SignedNumber(s))
            return v.number;
        // Unsigned settings show their 32 bits as unsigned, so a stored -1 is written as
        // 4294967295.
        return uint32_t(v.number);
    case DOC_TEXT:
        return Utf8FromAnsi(v.text);
    }
    return nullptr;
}

Json DocShownValue(const DocSetting& s, const DocValue& v, bool showSecrets)
{
    // A secret is masked only when it holds something. A value with empty text and number 0 is
    // shown as it is, so an unset secret stays visibly unset.
    if (s.secret && !showSecrets && !(v.text.empty() && v.number == 0))
        return "********";
    return DocValueJson(s, v);
}

Json GroupToJson(DocGroup g, const DeviceGroups& groups, bool showSecrets)
{
    Json j = Json::object();
    // Only group fields carry get, so named parameters never appear here. Keys are the bare group
    // keys ("ip", not "lan.ip").
    for (const DocSetting& s : DocSettings())
        if (s.group == g && s.get)
            j[s.key] = DocShownValue(s, s.get(groups), showSecrets);
    return j;
}

bool DocValueFits(const DocSetting& s, const DocValue& v, std::string* why)
{
    DocValue back;
    // Round-trips the value through its document form and ParseValue. A DOC_BYTE field holding 300
    // is written as 300 and refused with "300: not a number 0..255"; the parsed copy is thrown
    // away.
    return ParseValue(s, DocValueJson(s, v), &back, why);
}

Json DocToJson(const SettingsDoc& doc, bool showSecrets)
{
    Json j;
    j["format"] = kDocFormat;
    j["version"] = kDocVersion;
    if (!doc.product.empty())
        j["product"] = Utf8FromAnsi(doc.product);
    // A kind of -1 means unknown and is left out; DocParse leaves kind at -1 when the key is
    // absent.
    if (doc.kind >= 0)
        j["kind"] = doc.kind;
    if (!doc.mac.empty())
        j["mac"] = doc.mac;
    Json groups = Json::object(), params = Json::object();
    const std::vector<DocSetting>& all = DocSettings();
    for (size_t i = 0; i < all.size(); ++i) {
        const DocSetting& s = all[i];
        // Unset values are omitted, and so are secrets unless showSecrets. Secrets are left out
        // rather than masked, so applying the document keeps each appliance's own secret.
        if (!doc.values[i] || (s.secret && !showSecrets))
            continue;
        // Named parameters go under params by catalogue name, and group fields go under
        // groups.<group> by their bare key.
        if (s.group == GROUP_NONE)
            params[s.key] = DocValueJson(s, *doc.values[i]);
        else
            groups[DocGroupName(s.group)][s.key] = DocValueJson(s, *doc.values[i]);
    }
    j["groups"] = groups;
    j["params"] = params;
    return j;
}

namespace {

// A refusal names the document's own keys, which may hold control
// characters ("\n", ESC): they are shown escaped as in JSON, so
// the message stays one line and never drives the terminal.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Every byte from 0x20 up except DEL passes unchanged, including bytes from 0x80 up,
        // because the test is on the unsigned value.
        if (b >= 0x20 && b != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += "\\u00";
            out += HexDigitChar(b >> 4, false);
            out += HexDigitChar(b, false);
        }
    }
    return out;
}

}  // namespace

bool DocParse(const Json& j, SettingsDoc* doc, std::string* error)
{
    // Every refusal passes through OneLine, because the messages quote keys taken from the
    // document.
    const auto fail = [error](const std::string& e) {
        *error = OneLine(e);
        return false;
    };
    if (!j.is_object())
        return fail("not a settings document: wants a JSON object");
    // Format and version are checked before any other key, so a document of another format or
    // version is refused as a whole, not at its first odd field.
    if (!j.contains("format") || j["format"] != kDocFormat)
        return fail(std::string("format: wants \"") + kDocFormat + "\"");
    if (!j.contains("version") || !j["version"].is_number_integer())
        return fail("version: wants a number");
    if (j["version"] != kDocVersion)
        return fail("version " + j["version"].dump() + ": this cvcom reads version " +
                    std::to_string(kDocVersion));
    // Values collect in a local document, and *doc is replaced only after the whole document has
    // parsed, so a refusal leaves the caller's document untouched.
    SettingsDoc d;
    const std::vector<DocSetting>& all = DocSettings();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "format" || key == "version")
            continue;
        if (key == "product" || key == "mac") {
            std::string text;
            if (!v.is_string() || !AnsiFromUtf8(v.get<std::string>(), &text))
                return fail(key + ": wants a string");
            (key == "product" ? d.product : d.mac) = text;
        } else if (key == "kind") {
            int64_t n = 0;
            // Integer refuses non-integers itself, so "kind": "2" fails just as 256 does.
            if (!Integer(v, 0, 255, &n))
                return fail("kind: wants a product kind number");
            d.kind = int32_t(n);
        } else if (key == "groups") {
            if (!v.is_object())
                return fail("groups: wants an object");
            for (auto g = v.begin(); g != v.end(); ++g) {
                DocGroup group = GROUP_NONE;
                // The empty entry of kGroupNames is never a candidate, so a group named "" is
                // reported as unknown.
                for (uint8_t k = GROUP_LAN; k <= GROUP_DNS; ++k)
                    if (g.key() == kGroupNames[k])
                        group = DocGroup(k);
                if (group == GROUP_NONE)
                    return fail("groups." + g.key() +
                                ": unknown group (lan, wan, ferrylink, harborline, dns)");
                if (!g->is_object())
                    return fail("groups." + g.key() + ": wants an object");
                for (auto f = g->begin(); f != g->end(); ++f) {
                    const std::string path = "groups." + g.key() + "." + f.key();
                    // Looked up by the full name, so group "lan" and field "ip" give "lan.ip".
                    const int i = DocFind(g.key() + "." + f.key());
                    if (i < 0)
                        return fail(path + ": unknown name");
                    std::string why;
                    DocValue value;
                    if (!ParseValue(all[size_t(i)], *f, &value, &why))
                        return fail(path + ": " + why);
                    d.values[size_t(i)] = value;
                }
            }
        } else if (key == "params") {
            if (!v.is_object())
                return fail("params: wants an object");
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string path = "params." + p.key();
                const int i = DocFind(p.key());
                // A hit on a group field, such as "LAN2IP" found through its alias, is refused and
                // names its home "groups.lan.ip". This keeps each value in one place in the
                // document.
                if (i < 0 || all[size_t(i)].group != GROUP_NONE) {
                    if (i >= 0)
                        return fail(path + ": belongs to groups." + all[size_t(i)].name);
                    // Not among the settings: a catalogue name that reaches this point is one
                    // Build skipped as read-only.
                    const NamedParam* np = ParamFind(p.key());
                    return fail(
                        path +
                        (np && !np->writable ? ": read-only" : ": unknown name (cvcom params)"));
                }
                std::string why;
                DocValue value;
                if (!ParseValue(all[size_t(i)], *p, &value, &why))
                    return fail(path + ": " + why);
                d.values[size_t(i)] = value;
            }
        } else {
            // Unknown top-level keys are refused, not ignored.
            return fail(key + ": unknown name");
        }
    }
    *doc = std::move(d);
    return true;
}
