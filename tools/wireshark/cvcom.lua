-- Wireshark dissector for the appliance configuration protocol on UDP port
-- 8888: frames "OBCC" (command), "OBCR" (response) and "OBCN"
-- (notification), their header and optional fields, and the BER payload in
-- the SNMPv1 message layout with each parameter item as subject:item, its
-- catalogue name, type and value.
--
-- Install: the Debian package puts it into Wireshark's global Lua plugin
-- folder; or copy this file to ~/.local/lib/wireshark/plugins/ (or pass
-- -X lua_script:cvcom.lua to tshark). docs/wireshark.md has more.
--
-- Bad input never raises a Lua error and never loops: every read is
-- checked against the bytes left, every loop consumes at least one byte,
-- and a frame that breaks a rule of the codec is marked malformed at the
-- field where it breaks.

local PORT = 8888

local cvcom = Proto("cvcom", "Appliance configuration protocol")

-- The community text is "user:password" in every command; shown masked
-- unless asked for, so that a screenshot or a shared text export holds no
-- password.
cvcom.prefs.show_passwords = Pref.bool("Show passwords", false,
    "Show the password part of the community text instead of ********")

-- Captures on other ports (a relay, a port forwarded elsewhere): a datagram
-- whose whole frame reads without a fault is taken as this protocol.
cvcom.prefs.heuristic = Pref.bool("Look for the protocol on any UDP port", true,
    "Decode UDP datagrams on any port whose frame has this protocol's layout, besides port 8888")

-- Flags word (bit values) and the fields they announce, in wire order.
local FRAME_WRITE, FRAME_PEER = 0x1, 0x2
local FRAME_WORD1, FRAME_WORD2, FRAME_WORD3, FRAME_NUMBER = 0x4, 0x8, 0x10, 0x20
local FRAME_INFO1, FRAME_DEVICE_NAME, FRAME_PRODUCT_NAME = 0x40, 0x80, 0x100
local FRAME_FIRMWARE, FRAME_INFO2 = 0x200, 0x400
local FRAME_TEXT, FRAME_BLOCK16, FRAME_BLOCK128, FRAME_TIME = 0x10000, 0x20000, 0x40000, 0x80000
local FRAME_PDU = 0x80000000

local MAGICS = { OBCC = "Command", OBCR = "Response", OBCN = "Notification" }

local PDU_TYPES = {
    [0xA0] = "GetRequest", [0xA1] = "GetNextRequest", [0xA2] = "GetResponse",
    [0xA3] = "SetRequest", [0xF0] = "Private 0xF0", [0xF1] = "Private 0xF1",
    [0xF2] = "Factory reset",
}

-- RFC 1157 error-status names.
local ERROR_STATUS = {
    [0] = "noError", [1] = "tooBig", [2] = "noSuchName", [3] = "badValue",
    [4] = "readOnly", [5] = "genErr",
}

local VALUE_TYPES = {
    [1] = "BOOLEAN", [2] = "INTEGER", [4] = "OCTET STRING", [5] = "NULL",
    [6] = "OBJECT IDENTIFIER", [10] = "ENUMERATED", [64] = "IpAddress",
    [65] = "Counter", [66] = "Gauge", [67] = "TimeTicks", [80] = "Application 16",
}

-- Parameter names below this root are 1.3.6.1.4.1.3790.8888.1.subject.item.0.
local ROOT = { 1, 3, 6, 1, 4, 1, 3790, 8888, 1 }

-- catalogue: begin (generated from client/catalog by cvcom_lua_names; do not edit)
local CATALOGUE = {
    [0x0200 * 65536 + 0x02B0] = "DeviceName",
    [0x0200 * 65536 + 0x02E1] = "HLServerAddr",
    [0x0200 * 65536 + 0x02E2] = "HLServerPort",
    [0x0200 * 65536 + 0x02E7] = "HLDomainToken",
    [0x0200 * 65536 + 0x02E5] = "HLClientID",
    [0x0200 * 65536 + 0x02E3] = "HLHeartBeat",
    [0x0200 * 65536 + 0x02ED] = "HLWebProxyAddr",
    [0x0200 * 65536 + 0x02EE] = "HLWebProxyAccount",
    [0x0200 * 65536 + 0x02EF] = "HLWebProxyPassword",
    [0x0200 * 65536 + 0x02E8] = "HLClientNatAddr",
    [0x8400 * 65536 + 0x8410] = "DHCPonLAN",
    [0x8300 * 65536 + 0x8350] = "MasterDNSIP",
    [0x8300 * 65536 + 0x8351] = "MasterDNSDomain",
    [0x8300 * 65536 + 0x8353] = "MasterDNSSubnet",
    [0x8300 * 65536 + 0x8331] = "PrimaryDNSIP",
    [0x8300 * 65536 + 0x8330] = "SecondaryDNSIP",
    [0x8300 * 65536 + 0x8360] = "DNSServerAccess",
    [0x8300 * 65536 + 0x8320] = "DNSUseISPAssigned",
    [0x8300 * 65536 + 0x8310] = "DNSProxy",
    [0x8A00 * 65536 + 0x8A70] = "WAN_Mode",
    [0x0A60 * 65536 + 0x0A30] = "LAN2IP",
    [0x0A60 * 65536 + 0x0A40] = "LAN2MASK",
    [0x0A60 * 65536 + 0x0A60] = "LAN2IPGW",
    [0x0A60 * 65536 + 0x0A02] = "LAN2Mode",
    [0x9A00 * 65536 + 0x9A30] = "WAN2IP",
    [0x9A00 * 65536 + 0x9A40] = "WAN2MASK",
    [0x9A00 * 65536 + 0x9A60] = "WAN2GW",
    [0x9A00 * 65536 + 0x9A70] = "WAN2Mode",
    [0x9A00 * 65536 + 0x9AB0] = "WAN2MobilePIN",
    [0x9A00 * 65536 + 0x9218] = "WAN2APN",
    [0x9200 * 65536 + 0x9220] = "WAN2UserName",
    [0x9200 * 65536 + 0x9230] = "WAN2PW",
    [0x9A00 * 65536 + 0x9AC0] = "WAN2WIFISSID",
    [0x9A00 * 65536 + 0x9AC1] = "WAN2WIFIKEY",
}
-- catalogue: end

local pf = {
    magic = ProtoField.string("cvcom.magic", "Magic"),
    flags = ProtoField.uint32("cvcom.flags", "Flags", base.HEX),
    f_write = ProtoField.bool("cvcom.flags.write", "Write", 32, nil, FRAME_WRITE),
    f_peer = ProtoField.bool("cvcom.flags.peer", "Peer", 32, nil, FRAME_PEER),
    f_word1 = ProtoField.bool("cvcom.flags.word1", "Word 1", 32, nil, FRAME_WORD1),
    f_word2 = ProtoField.bool("cvcom.flags.word2", "Word 2", 32, nil, FRAME_WORD2),
    f_word3 = ProtoField.bool("cvcom.flags.word3", "Word 3", 32, nil, FRAME_WORD3),
    f_number = ProtoField.bool("cvcom.flags.number", "Number", 32, nil, FRAME_NUMBER),
    f_info1 = ProtoField.bool("cvcom.flags.info1", "Info 1", 32, nil, FRAME_INFO1),
    f_devname = ProtoField.bool("cvcom.flags.device_name", "Device name", 32, nil, FRAME_DEVICE_NAME),
    f_product = ProtoField.bool("cvcom.flags.product_name", "Product name", 32, nil, FRAME_PRODUCT_NAME),
    f_firmware = ProtoField.bool("cvcom.flags.firmware", "Firmware revision", 32, nil, FRAME_FIRMWARE),
    f_info2 = ProtoField.bool("cvcom.flags.info2", "Info 2", 32, nil, FRAME_INFO2),
    f_text = ProtoField.bool("cvcom.flags.text", "Text", 32, nil, FRAME_TEXT),
    f_block16 = ProtoField.bool("cvcom.flags.block16", "16-byte block", 32, nil, FRAME_BLOCK16),
    f_block128 = ProtoField.bool("cvcom.flags.block128", "128-byte block", 32, nil, FRAME_BLOCK128),
    f_time = ProtoField.bool("cvcom.flags.time", "Time stamp", 32, nil, FRAME_TIME),
    f_pdu = ProtoField.bool("cvcom.flags.pdu", "SNMPv1 message", 32, nil, FRAME_PDU),
    mac = ProtoField.ether("cvcom.mac", "MAC address"),
    word1 = ProtoField.bytes("cvcom.word1", "Word 1"),
    word2 = ProtoField.bytes("cvcom.word2", "Word 2"),
    word3 = ProtoField.bytes("cvcom.word3", "Word 3"),
    number = ProtoField.uint32("cvcom.number", "Number"),
    info1 = ProtoField.string("cvcom.info1", "Info 1"),
    device_name = ProtoField.string("cvcom.device_name", "Device name"),
    product_name = ProtoField.string("cvcom.product_name", "Product name"),
    firmware = ProtoField.string("cvcom.firmware", "Firmware revision"),
    info2 = ProtoField.string("cvcom.info2", "Info 2"),
    text = ProtoField.string("cvcom.text", "Text"),
    block16 = ProtoField.bytes("cvcom.block16", "Block (16 bytes)"),
    block128 = ProtoField.bytes("cvcom.block128", "Block (128 bytes)"),
    time = ProtoField.uint32("cvcom.time", "Time stamp"),
    payload = ProtoField.bytes("cvcom.payload", "SNMPv1 message"),
    version = ProtoField.int32("cvcom.version", "Version"),
    community = ProtoField.string("cvcom.community", "Community"),
    pdu_type = ProtoField.uint8("cvcom.pdu_type", "PDU type", base.HEX, PDU_TYPES),
    request_id = ProtoField.int32("cvcom.request_id", "Request ID"),
    error_status = ProtoField.int32("cvcom.error_status", "Error status", base.DEC, ERROR_STATUS),
    error_index = ProtoField.int32("cvcom.error_index", "Error index"),
    item = ProtoField.string("cvcom.item", "Item"),
    item_oid = ProtoField.string("cvcom.item.oid", "Name"),
    item_subject = ProtoField.uint16("cvcom.item.subject", "Subject ID", base.HEX),
    item_id = ProtoField.uint16("cvcom.item.item", "Item ID", base.HEX),
    item_name = ProtoField.string("cvcom.item.name", "Catalogue name"),
    item_type = ProtoField.uint8("cvcom.item.type", "Type", base.DEC, VALUE_TYPES),
    item_value = ProtoField.string("cvcom.item.value", "Value"),
}
cvcom.fields = pf

local ef = {
    malformed = ProtoExpert.new("cvcom.malformed", "Malformed frame", expert.group.MALFORMED,
                                expert.severity.ERROR),
    trailing = ProtoExpert.new("cvcom.trailing", "Bytes after the last announced field",
                               expert.group.PROTOCOL, expert.severity.NOTE),
    status = ProtoExpert.new("cvcom.error", "Appliance answered an error",
                             expert.group.RESPONSE_CODE, expert.severity.WARN),
}
cvcom.experts = ef

-- A failed check: marks the frame malformed where it broke and ends the dissection.
local Malformed = {}

local function fail(tree, tvb, offset, why)
    tree:add_proto_expert_info(ef.malformed, "Malformed frame: " .. why .. " (at byte " .. offset .. ")")
    error(Malformed)
end

local function need(tree, tvb, offset, n, what)
    if n < 0 or n > tvb:len() - offset then
        fail(tree, tvb, offset, what .. ": needs " .. n .. " bytes, " ..
             math.max(tvb:len() - offset, 0) .. " left")
    end
end

-- Arithmetic, not bit32 or bitwise operators: Lua 5.2 (Wireshark 4.0) and 5.4 (4.4) both run it.
local function has_bit(flags, bit)
    return math.floor(flags / bit) % 2 == 1
end

local function u32(tvb, offset)
    return tvb(offset, 4):uint()
end

local function signed32(u)
    if u >= 2147483648 then return u - 4294967296 end
    return u
end

-- ------------------------------------------------------------ BER

-- Identifier and length at offset, checked against `stop`. Returns
-- identifier, content offset, content length.
local function ber_header(tree, tvb, offset, stop, what)
    if stop - offset < 2 then
        fail(tree, tvb, offset, what .. ": no room for identifier and length")
    end
    local id = tvb(offset, 1):uint()
    local first = tvb(offset + 1, 1):uint()
    local pos = offset + 2
    local length = first
    if first >= 0x80 then
        local n = first - 0x80
        if n > stop - pos then
            fail(tree, tvb, offset, what .. ": " .. n .. " length octets run past the end")
        end
        length = 0
        for i = 0, n - 1 do
            length = length * 256 + tvb(pos + i, 1):uint()
            if length > 2147483647 then
                fail(tree, tvb, offset, what .. ": length does not fit 31 bits")
            end
        end
        pos = pos + n
    end
    if length > stop - pos then
        fail(tree, tvb, offset, what .. ": length " .. length .. " runs past the end (" ..
             (stop - pos) .. " left)")
    end
    return id, pos, length
end

local function ber_integer_value(tvb, pos, length)
    if length == 0 then return 0 end
    local b = tvb(pos, 1):uint()
    local u = b
    if b >= 0x80 then u = 0xFFFFFF00 + b end
    for i = 1, length - 1 do
        u = (u * 256 + tvb(pos + i, 1):uint()) % 4294967296
    end
    return u
end

local function ber_integer(tree, tvb, offset, stop, what)
    local id, pos, length = ber_header(tree, tvb, offset, stop, what)
    if id ~= 0x02 then
        fail(tree, tvb, offset, what .. ": identifier 0x" .. string.format("%02X", id) ..
             ", INTEGER (0x02) expected")
    end
    return signed32(ber_integer_value(tvb, pos, length)), pos + length, offset
end

-- Sub-identifiers of an OID content, at most 32; nil, reason when broken.
local function ber_oid(tvb, pos, length)
    if length == 0 then return nil, "empty OBJECT IDENTIFIER" end
    local first = tvb(pos, 1):uint()
    local ids = { math.floor(first / 40), first % 40 }
    local value, pending = 0, false
    for i = 1, length - 1 do
        local b = tvb(pos + i, 1):uint()
        value = (value * 128 + (b % 128)) % 4294967296
        pending = true
        if b < 0x80 then
            if #ids >= 32 then return nil, "more than 32 sub-identifiers" end
            ids[#ids + 1] = value
            value, pending = 0, false
        end
    end
    if pending then
        if #ids >= 32 then return nil, "more than 32 sub-identifiers" end
        ids[#ids + 1] = value
    end
    return ids
end

local function is_parameter(ids)
    if #ids ~= 12 or ids[12] ~= 0 or ids[10] > 0xFFFF or ids[11] > 0xFFFF then return false end
    for i = 1, #ROOT do
        if ids[i] ~= ROOT[i] then return false end
    end
    return true
end

local function printable(bytes)
    for i = 1, #bytes do
        local c = bytes:byte(i)
        if c < 0x20 or c > 0x7E then return false end
    end
    return true
end

local function item_value(tree, tvb, typ, pos, length, item_offset)
    local name = VALUE_TYPES[typ]
    if not name then
        fail(tree, tvb, item_offset, "item of unsupported type " .. typ)
    end
    if typ == 4 then
        if length == 0 then return '""' end
        local raw = tvb:raw(pos, length)
        if printable(raw) then return '"' .. raw .. '"' end
        return "0x" .. (length > 0 and tvb(pos, length):bytes():tohex() or "")
    elseif typ == 5 then
        if length ~= 0 then fail(tree, tvb, item_offset, "NULL value of length " .. length) end
        return "NULL"
    elseif typ == 6 then
        local ids, why = ber_oid(tvb, pos, length)
        if not ids then fail(tree, tvb, item_offset, "value: " .. why) end
        return table.concat(ids, ".")
    elseif typ == 64 then
        if length ~= 4 then fail(tree, tvb, item_offset, "IpAddress of length " .. length) end
        return string.format("%d.%d.%d.%d", tvb(pos, 1):uint(), tvb(pos + 1, 1):uint(),
                             tvb(pos + 2, 1):uint(), tvb(pos + 3, 1):uint())
    else
        local u = ber_integer_value(tvb, pos, length)
        if typ == 65 or typ == 66 or typ == 67 then return tostring(u) end
        return tostring(signed32(u))
    end
end

local function dissect_item(tree, tvb, offset, stop, index)
    local id, pos, length = ber_header(tree, tvb, offset, stop, "item " .. index)
    if id ~= 0x30 then
        fail(tree, tvb, offset, "item " .. index .. ": SEQUENCE (0x30) expected")
    end
    -- The item's own length is not compared with anything: the codec reads on.
    local nid, npos, nlen = ber_header(tree, tvb, pos, stop, "item " .. index .. " name")
    if nid ~= 0x06 then
        fail(tree, tvb, pos, "item " .. index .. " name: OBJECT IDENTIFIER (0x06) expected")
    end
    local ids, why = ber_oid(tvb, npos, nlen)
    if not ids then fail(tree, tvb, pos, "item " .. index .. " name: " .. why) end
    local vstart = npos + nlen
    local typ, vpos, vlen = ber_header(tree, tvb, vstart, stop, "item " .. index .. " value")
    local value = item_value(tree, tvb, typ, vpos, vlen, offset)
    local stop_item = vpos + vlen

    local label, cname
    if is_parameter(ids) then
        label = string.format("0x%04X:0x%04X", ids[10], ids[11])
        cname = CATALOGUE[ids[10] * 65536 + ids[11]]
    else
        label = table.concat(ids, ".")
    end
    local text = label
    if cname then text = text .. " " .. cname end
    text = text .. " " .. VALUE_TYPES[typ]
    if typ ~= 5 then text = text .. " " .. value end
    local sub = tree:add(pf.item, tvb(offset, stop_item - offset), label)
    sub:set_text("Item " .. index .. ": " .. text)
    sub:add(pf.item_oid, tvb(pos, npos + nlen - pos), table.concat(ids, "."))
    -- Subject, item and catalogue name are worked out from the name, not
    -- read from bytes of their own: marked generated.
    if is_parameter(ids) then
        sub:add(pf.item_subject, tvb(pos, npos + nlen - pos), ids[10]):set_generated()
        sub:add(pf.item_id, tvb(pos, npos + nlen - pos), ids[11]):set_generated()
        if cname then
            sub:add(pf.item_name, tvb(pos, npos + nlen - pos), cname):set_generated()
        end
    end
    sub:add(pf.item_type, tvb(vstart, 1), typ)
    sub:add(pf.item_value, tvb(vstart, stop_item - vstart), value)
    return stop_item, label .. (cname and (" " .. cname) or "") .. "=" .. value
end

-- The BER message from offset to the end of the datagram.
local function dissect_payload(tree, tvb, offset, info)
    local stop = tvb:len()
    if stop - offset < 4 then
        fail(tree, tvb, offset, "message: fewer than 4 bytes")
    end
    local root = tree:add(pf.payload, tvb(offset, stop - offset))
    root:set_text("SNMPv1 message")
    local id, pos, length = ber_header(root, tvb, offset, stop, "message")
    if id ~= 0x30 then fail(root, tvb, offset, "message: SEQUENCE (0x30) expected") end
    if pos + length ~= stop then
        fail(root, tvb, offset, "message: length " .. length .. " is not the " ..
             (stop - pos) .. " bytes left")
    end
    local version, vstart
    version, pos, vstart = ber_integer(root, tvb, pos, stop, "version")
    root:add(pf.version, tvb(vstart, pos - vstart), version)
    if version ~= 0 then fail(root, tvb, vstart, "version " .. version .. ", 0 expected") end

    local cid, cpos, clen = ber_header(root, tvb, pos, stop, "community")
    if cid ~= 0x04 then fail(root, tvb, pos, "community: OCTET STRING (0x04) expected") end
    local community = clen > 0 and tvb:raw(cpos, clen) or ""
    if not cvcom.prefs.show_passwords then
        local colon = community:find(":", 1, true)
        if colon and colon < #community then community = community:sub(1, colon) .. "********" end
    end
    root:add(pf.community, tvb(pos, cpos + clen - pos), community)
    pos = cpos + clen

    local ptype, ppos, plen = ber_header(root, tvb, pos, stop, "PDU")
    local pdu = root:add(pf.pdu_type, tvb(pos, 1), ptype)
    if not PDU_TYPES[ptype] then
        fail(pdu, tvb, pos, string.format("PDU type 0x%02X is not one the protocol knows", ptype))
    end
    if ppos + plen ~= stop then
        fail(pdu, tvb, pos, "PDU: length " .. plen .. " is not the " .. (stop - ppos) .. " bytes left")
    end
    info.pdu = PDU_TYPES[ptype]
    local start
    local request_id, status, index
    request_id, ppos, start = ber_integer(pdu, tvb, ppos, stop, "request id")
    pdu:add(pf.request_id, tvb(start, ppos - start), request_id)
    status, ppos, start = ber_integer(pdu, tvb, ppos, stop, "error status")
    local st = pdu:add(pf.error_status, tvb(start, ppos - start), status)
    if status ~= 0 then st:add_proto_expert_info(ef.status) end
    index, ppos, start = ber_integer(pdu, tvb, ppos, stop, "error index")
    pdu:add(pf.error_index, tvb(start, ppos - start), index)
    info.request_id, info.status = request_id, status

    local lid, lpos, llen = ber_header(pdu, tvb, ppos, stop, "item list")
    if lid ~= 0x30 then fail(pdu, tvb, ppos, "item list: SEQUENCE (0x30) expected") end
    if lpos + llen ~= stop then
        fail(pdu, tvb, ppos, "item list: length " .. llen .. " is not the " ..
             (stop - lpos) .. " bytes left")
    end
    if lpos == stop then fail(pdu, tvb, ppos, "item list: empty") end
    local n = 0
    while lpos < stop do
        n = n + 1
        info.item_count = n
        local summary
        lpos, summary = dissect_item(pdu, tvb, lpos, stop, n)
        if n <= 3 then info.items[#info.items + 1] = summary end
    end
end

-- ------------------------------------------------------------ frame

local function string_field(tree, tvb, offset, field, what, info)
    local len = tvb:len()
    local nul
    for i = offset, len - 1 do
        if tvb(i, 1):uint() == 0 then nul = i break end
    end
    if not nul then fail(tree, tvb, offset, what .. ": no NUL before the end of the datagram") end
    local text = nul > offset and tvb:raw(offset, nul - offset) or ""
    tree:add(field, tvb(offset, nul - offset + 1), text)
    if info then info.strings[#info.strings + 1] = '"' .. text .. '"' end
    return nul + 1
end

local function fixed_field(tree, tvb, offset, n, field, what)
    need(tree, tvb, offset, n, what)
    tree:add(field, tvb(offset, n))
    return offset + n
end

local function dissect_frame(tvb, pinfo, tree, info)
    local len = tvb:len()
    if len < 14 then fail(tree, tvb, 0, "fewer than 14 bytes") end
    local magic = tvb:raw(0, 4)
    local kind = MAGICS[magic]
    tree:add(pf.magic, tvb(0, 4))
    if not kind then fail(tree, tvb, 0, "unknown magic") end
    info.kind = kind
    local flags = u32(tvb, 4)
    local ft = tree:add(pf.flags, tvb(4, 4))
    for _, f in ipairs({ pf.f_write, pf.f_peer, pf.f_word1, pf.f_word2, pf.f_word3, pf.f_number,
                         pf.f_info1, pf.f_devname, pf.f_product, pf.f_firmware, pf.f_info2,
                         pf.f_text, pf.f_block16, pf.f_block128, pf.f_time, pf.f_pdu }) do
        ft:add(f, tvb(4, 4))
    end
    tree:add(pf.mac, tvb(8, 6))
    info.mac = tostring(tvb(8, 6):ether())
    local command = magic == "OBCC"
    local mac = tvb(8, 6):bytes():tohex()
    if not command and has_bit(flags, FRAME_WRITE) then
        fail(tree, tvb, 4, kind .. " with FRAME_WRITE")
    end
    if not command and mac == "FFFFFFFFFFFF" then
        fail(tree, tvb, 8, kind .. " to the broadcast address")
    end
    if mac == "000000000000" then fail(tree, tvb, 8, "address 00:00:00:00:00:00") end

    local function has(bit) return has_bit(flags, bit) end
    -- Which fields a frame holds depends on its writer: a command carries the
    -- writable ones only under FRAME_WRITE and never the strings an
    -- appliance reports; a reply carries every announced field.
    local function present(bit, writable, reported)
        if not has(bit) then return false end
        if not command then return true end
        if reported then return false end
        if writable then return has(FRAME_WRITE) end
        return true
    end
    local o = 14
    if present(FRAME_WORD1, true) then o = fixed_field(tree, tvb, o, 4, pf.word1, "word 1") end
    if present(FRAME_WORD2, true) then o = fixed_field(tree, tvb, o, 4, pf.word2, "word 2") end
    if present(FRAME_WORD3, true) then o = fixed_field(tree, tvb, o, 4, pf.word3, "word 3") end
    if present(FRAME_NUMBER, true) then o = fixed_field(tree, tvb, o, 4, pf.number, "number") end
    if present(FRAME_INFO1, false, true) then o = string_field(tree, tvb, o, pf.info1, "info 1") end
    if present(FRAME_DEVICE_NAME, true) then
        o = string_field(tree, tvb, o, pf.device_name, "device name", info)
    end
    if present(FRAME_PRODUCT_NAME, false, true) then
        o = string_field(tree, tvb, o, pf.product_name, "product name", info)
    end
    if present(FRAME_FIRMWARE, false, true) then
        o = string_field(tree, tvb, o, pf.firmware, "firmware revision", info)
    end
    if present(FRAME_INFO2, false, true) then o = string_field(tree, tvb, o, pf.info2, "info 2") end
    if has(FRAME_TEXT) then o = string_field(tree, tvb, o, pf.text, "text") end
    if (command and has(FRAME_BLOCK16)) or (not command and has(FRAME_TEXT)) then
        o = fixed_field(tree, tvb, o, 16, pf.block16, "16-byte block")
    end
    if has(FRAME_BLOCK128) then o = fixed_field(tree, tvb, o, 128, pf.block128, "128-byte block") end
    if has(FRAME_TIME) then
        need(tree, tvb, o, 4, "time stamp")
        local t = u32(tvb, o)
        tree:add(pf.time, tvb(o, 4)):append_text(" (" .. os.date("!%Y-%m-%d %H:%M:%S", t) .. " UTC)")
        o = o + 4
    end
    if has(FRAME_PDU) then
        dissect_payload(tree, tvb, o, info)
    elseif o < len then
        info.trailing = true
        tree:add_proto_expert_info(ef.trailing)
    end
end

local function info_text(info)
    local parts = { info.kind or "?" }
    if info.mac then parts[#parts + 1] = info.mac end
    for _, s in ipairs(info.strings) do parts[#parts + 1] = s end
    if info.pdu then parts[#parts + 1] = info.pdu end
    if info.request_id then parts[#parts + 1] = "id=" .. info.request_id end
    if info.status and info.status ~= 0 then
        parts[#parts + 1] = "status=" .. (ERROR_STATUS[info.status] or tostring(info.status))
    end
    if #info.items > 0 then
        local s = table.concat(info.items, " ")
        if (info.item_count or 0) > #info.items then s = s .. " ..." end
        parts[#parts + 1] = s
    end
    return table.concat(parts, " ")
end

local function dissect(tvb, pinfo, tree)
    pinfo.cols.protocol = "CVCOM"
    local root = tree:add(cvcom, tvb())
    local info = { items = {}, strings = {} }
    local ok, err = pcall(dissect_frame, tvb, pinfo, root, info)
    local text = info_text(info)
    if not ok then
        if err ~= Malformed then
            -- A fault of this dissector, not of the frame: say so, never raise.
            root:add_proto_expert_info(ef.malformed, "dissector fault: " .. tostring(err))
        end
        text = "[Malformed] " .. text
    end
    pinfo.cols.info = text
    return tvb:len()
end
cvcom.dissector = dissect

-- Swallows what a dissection adds: the heuristic runs the whole frame check
-- without building a tree.
local quiet = {}
local function swallow() return quiet end
setmetatable(quiet, { __index = function() return swallow end })

-- Defined flag bits; a frame with any other bit set is not this protocol's.
local KNOWN_FLAGS = FRAME_WRITE + FRAME_PEER + FRAME_WORD1 + FRAME_WORD2 + FRAME_WORD3 +
    FRAME_NUMBER + FRAME_INFO1 + FRAME_DEVICE_NAME + FRAME_PRODUCT_NAME + FRAME_FIRMWARE +
    FRAME_INFO2 + FRAME_TEXT + FRAME_BLOCK16 + FRAME_BLOCK128 + FRAME_TIME + FRAME_PDU

local function unknown_flags(flags)
    local bit = 1
    for _ = 1, 32 do
        if has_bit(flags, bit) and not has_bit(KNOWN_FLAGS, bit) then return true end
        bit = bit * 2
    end
    return false
end

-- Claims a datagram on any port only when the frame layout allows it
-- whole: a known magic, only defined flag bits, every announced field and
-- the message well-formed, and nothing after the last field.
local function heuristic(tvb, pinfo, tree)
    if not cvcom.prefs.heuristic or tvb:len() < 14 or not MAGICS[tvb:raw(0, 4)] then
        return false
    end
    if unknown_flags(u32(tvb, 4)) then return false end
    local info = { items = {}, strings = {}, trailing = false }
    local ok = pcall(dissect_frame, tvb, pinfo, quiet, info)
    if not ok or info.trailing then return false end
    dissect(tvb, pinfo, tree)
    return true
end

DissectorTable.get("udp.port"):add(PORT, cvcom)
cvcom:register_heuristic("udp", heuristic)
