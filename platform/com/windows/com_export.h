// How a DLL exports an entry point: by name, through the module's .def
// file, which also fixes the ordinals.
#pragma once

#define COM_EXPORT extern "C"
