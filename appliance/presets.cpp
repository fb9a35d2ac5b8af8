// The preset table. Product names are chosen so that each one lands on a
// different row of the PC's product table, including the excluded "S"
// models and a name that matches no row.
#include "presets.h"

namespace {

const Preset kPresets[] = {
    {"corvane", "Corvane 5x", "4.3.4120", 0, "kind 0 (CORVANE row)"},
    {"mossrail", "Mossrail 2200", "4.3.4120", 0, "kind 0 (MOSSRAIL row)"},
    {"carewell", "Carewell 310", "4.2.4095", 0, "kind 0 (CAREWELL row)"},
    {"vel", "VEL2 Router", "3.9.3990", 0, "kind 0 (VEL row)"},
    {"zq", "Xyz ZQ-12", "3.1.2870", 0, "kind 0 (ZQ row, shown from \"ZQ\" on)"},
    {"vel7k", "VEL7K-4G Router", "4.4.4150", 2, "kind 2 (VEL7K row)"},
    {"fieldbeacon", "Fieldbeacon 3G", "4.1.4081", 4, "kind 4 (FIELDBEACON row)"},
    {"fieldbeacon5lw", "Fieldbeacon 5LW-2 Outdoor", "4.4.4150", 4, "kind 4 (FIELDBEACON 5LW row)"},
    {"qx240", "QX240-LTE Gateway", "4.4.4150", 4, "kind 4 (QX240- row)"},
    {"harborline", "Harborline Edge 300", "5.0.5012", 5, "kind 5 (HARBORLINE row)"},
    {"corvane-s", "Corvane S200", "2.8.2100", -1, "not listed (excluded S model)"},
    {"mossrail-s", "Mossrail S10", "2.8.2100", -1, "not listed (excluded S model)"},
    {"carewell-s", "Carewell S5", "2.8.2100", -1, "not listed (excluded S model)"},
    {"fieldbeacon-s", "Fieldbeacon S1", "2.8.2100", -1, "not listed (excluded S model)"},
    {"fieldbeacon-pc", "Fieldbeacon PC Card", "2.8.2100", -1, "not listed (excluded PC model)"},
    {"unknown", "Acme Widget 9", "1.0.0001", -1, "not listed (matches no product row)"},
};

}  // namespace

const Preset* PresetList(uint32_t* count)
{
    *count = uint32_t(sizeof kPresets / sizeof kPresets[0]);
    return kPresets;
}

const Preset* PresetFind(std::string_view name)
{
    for (const Preset& p : kPresets)
        if (name == p.name)
            return &p;
    return nullptr;
}
