// The COM runtime on Windows: ole32 and oleaut32, through the system's
// headers. The stand-in's comrt.h gives the same calls on Linux.
#pragma once

#include "com_interfaces.h"
#include "guid.h"
