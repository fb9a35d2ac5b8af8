// COM's types on Windows: the system's own headers. The stand-in's
// com_types.h gives the same names on Linux.
#pragma once

#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>
#include <winsock2.h>

#include <cstdint>
