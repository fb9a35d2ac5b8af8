// Presets: ready-made appliances, one per row of the wizard's product table,
// so a lab is one command line. A preset fixes the product name (which
// decides how the PC lists the appliance), the firmware text and the product
// kind whose factory defaults fill the store.
#pragma once

#include <cstdint>
#include <string_view>

struct Preset {
    const char* name;      // command-line name
    const char* product;   // product name the appliance reports
    const char* firmware;  // firmware revision text
    int32_t kind;          // product kind 0, 2, 4, 5; -1 when the PC does not list it
    const char* note;      // one line for --help and the docs
};

const Preset* PresetList(uint32_t* count);
const Preset* PresetFind(std::string_view name);
