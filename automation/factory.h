// The class factory of CCvComIf: one per module. Every reference to it and
// every LockServer(TRUE) locks the module, so DllCanUnloadNow answers S_FALSE
// while a client holds it.
#pragma once

#include "com_interfaces.h"

IClassFactory* CvComClassFactory();
