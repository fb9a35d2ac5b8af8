// COM's base interfaces on Windows: the system's own (IUnknown,
// IClassFactory, IDispatch, ISupportErrorInfo, ITypeInfo).
#pragma once

#include "com_types.h"
