// The named parameter catalogue: text names for single device parameters,
// so callers never spell subject and item ids.
//
// Each name maps to a subject id, an item id, a kind (integer or string)
// and, for integer entries, the value type code sent when reading and when
// writing (they differ for "HLServerPort"; type 0 accepts any type). 34
// names can be read and 33 written: "WAN_Mode" is read-only. Names compare
// exactly, case included. The ids are 16-bit; they cross the automation
// interface as signed 16-bit values (ParamIdArg).
//
// `form` is how a person enters and reads the value: an address (dotted
// IPv4), a plain number, a flag, or text. It follows the parameter's
// meaning, not its wire type: "WAN2Mode" and "HLServerPort" travel as
// IpAddress items but hold a number and a port.
#pragma once

#include <cstdint>
#include <string_view>

// Value type codes (the BER identifier of a value).
enum ValueType : uint8_t {
    TYPE_ANY = 0,  // reads only: accept whatever the appliance sends
    TYPE_BOOLEAN = 1,
    TYPE_INTEGER = 2,
    TYPE_OCTET_STRING = 4,
    TYPE_NULL = 5,
    TYPE_OBJECT_ID = 6,
    TYPE_ENUMERATED = 10,
    TYPE_IPADDRESS = 64,
    TYPE_COUNTER = 65,
    TYPE_GAUGE = 66,
    TYPE_TIMETICKS = 67,
    TYPE_APP16 = 80,
};

enum ParamKind : uint8_t { PARAM_INTEGER, PARAM_STRING };
// FORM_PORT: a TCP port that travels as the four bytes of an address item
// (443 as 00 00 01 BB).
enum ParamForm : uint8_t { FORM_TEXT, FORM_NUMBER, FORM_FLAG, FORM_ADDRESS, FORM_PORT };

struct NamedParam {
    const char* name;
    uint16_t subject;
    uint16_t item;
    ParamKind kind;
    uint8_t readType;   // integer entries; TYPE_OCTET_STRING for strings
    uint8_t writeType;  // integer entries; TYPE_OCTET_STRING for strings
    bool writable;
    ParamForm form;
    const char* area;  // where the wizard shows it, "" when nowhere
    const char* what;  // one line for listings
};

// The whole catalogue, in its fixed order.
const NamedParam* ParamList(uint32_t* count);
// Entry by exact name, or null.
const NamedParam* ParamFind(std::string_view name);

// A 16-bit id as the automation interface passes it (0x8300 -> -32000).
constexpr int16_t ParamIdArg(uint16_t id) { return int16_t(id); }

// "BOOLEAN", "INTEGER", "OCTET STRING", ...; "type N" is not produced:
// null for codes that are not value types.
const char* ValueTypeName(uint8_t type);
// Parses a type given by code ("64", "0x40") or name, any case: boolean,
// integer, string|octets, null, oid, enumerated|enum, ipaddress|ip,
// counter, gauge, timeticks, app16. False for anything else.
bool ParseValueType(std::string_view text, uint8_t* type);
