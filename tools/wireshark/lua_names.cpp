// Prints the dissector's catalogue table (the block between the
// "catalogue: begin" and "catalogue: end" lines of cvcom.lua) from the
// parameter catalogue, so the dissector names items as the clients do. The
// test wireshark_catalogue compares it with the file; `cmake -P
// tools/wireshark/catalogue.cmake` with UPDATE=1 rewrites the block.
#include "param_catalog.h"

#include <cstdio>

int main()
{
    uint32_t count = 0;
    const NamedParam* params = ParamList(&count);
    std::printf("-- catalogue: begin (generated from client/catalog by cvcom_lua_names; do not "
                "edit)\nlocal CATALOGUE = {\n");
    for (uint32_t i = 0; i < count; ++i)
        std::printf("    [0x%04X * 65536 + 0x%04X] = \"%s\",\n", params[i].subject, params[i].item,
                    params[i].name);
    std::printf("}\n-- catalogue: end\n");
    return 0;
}
