// The settings pages' shared device helpers; see settings_priv.h.
#include "logic/settings_priv.h"

#include "logic/tr.h"

#include "logic/address.h"
#include "logic/text.h"

namespace settings_detail {

// `progress` may be empty; the report is then dropped and the call still goes ahead.
void Report(const SettingsContext& ctx, const std::string& text)
{
    if (ctx.progress)
        ctx.progress(text);
}

// The lambda captures by reference, so a repeat reads into the same `value`. Progress reads
// "Reading <name>...", then "Reading <name> again..." only when the first try failed and `repeat`
// is set.
int32_t ReadParm(ICCvComIf* com, const SettingsContext& ctx, std::string_view name,
                 ParmValue* value, bool repeat)
{
    return WithRepeat(ctx, Setwright::tr("Reading %1", name), repeat,
                      [&] { return GetParmByName(com, name, value); });
}

// Same shape as ReadParm: "Writing <name>...", and the same write once more on failure when
// `repeat` is set.
int32_t WriteParm(ICCvComIf* com, const SettingsContext& ctx, std::string_view name,
                  const ParmValue& value, bool repeat)
{
    return WithRepeat(ctx, Setwright::tr("Writing %1", name), repeat,
                      [&] { return SetParmByName(com, name, value); });
}

Octets OctetsOf(int32_t value)
{
    const std::array<std::string, 4> parts = LongToOctets(value);
    return {parts[0], parts[1], parts[2], parts[3]};
}

// The boxes are joined with dots and parsed as one text, so blanks around a box reach IpTextToLong
// as they stand.
bool OctetsToLong(const Octets& boxes, int32_t* value)
{
    return IpTextToLong(boxes[0] + "." + boxes[1] + "." + boxes[2] + "." + boxes[3], value);
}

// `known` follows rc alone: a successful read holding no string still marks the field known, with
// empty text.
void SetText(TextField* field, int32_t rc, const ParmValue& value)
{
    field->known = rc == 0;
    const std::string* text = std::get_if<std::string>(&value);
    field->text = field->known && text ? *text : std::string();
}

// A failed read, or a value that is not an int32_t, leaves four empty boxes.
void SetAddress(AddressField* field, int32_t rc, const ParmValue& value)
{
    field->known = rc == 0;
    const int32_t* number = std::get_if<int32_t>(&value);
    field->boxes = field->known && number ? OctetsOf(*number) : Octets{};
}

void FillServerField(ServerField* field, const std::string& text, bool known, bool preset,
                     bool* byName)
{
    field->known = known;
    field->preset = preset;
    field->textRead = text;
    field->hostName.clear();
    field->boxes = Octets{};
    *byName = known && IsHostName(text);
    if (known) {
        if (*byName) {
            field->hostName = text;
        } else {
            std::array<std::string, 4> parts;
            (void)SplitIpText(text, &parts);  // not an address it can show: four empty boxes
            field->boxes = {parts[0], parts[1], parts[2], parts[3]};
        }
    }
    // These copies are what ServerFieldAsLoaded compares against; they must be taken after the
    // mode and texts are set.
    field->loadedByName = *byName;
    field->loadedHostName = field->hostName;
    field->loadedBoxes = field->boxes;
}

bool ServerFieldAsLoaded(const ServerField& field, bool byName)
{
    // A preset never counts as loaded, so it is always written from what the page shows. Changing
    // the mode also breaks the match. Host names compare exactly, box texts after trimming.
    bool asLoaded = !field.preset && byName == field.loadedByName;
    if (asLoaded && byName)
        asLoaded = field.hostName == field.loadedHostName;
    for (size_t i = 0; asLoaded && !byName && i < 4; ++i)
        asLoaded = TrimBlanks(field.boxes[i]) == TrimBlanks(field.loadedBoxes[i]);
    return asLoaded;
}

std::string ServerTextToWrite(const ServerField& field, bool byName)
{
    if (ServerFieldAsLoaded(field, byName))
        return field.textRead;
    if (byName)
        return field.hostName;
    // A blank first box writes "" rather than a partial address: {"", "1", "2", "3"} gives "".
    if (TrimBlanks(field.boxes[0]).empty())
        return std::string();
    return AddressText(field.boxes);
}

}  // namespace settings_detail
