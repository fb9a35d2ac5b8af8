// The COM runtime stand-in in one include: types, interfaces, automation
// data, GUID texts, registry, registrar and loader.
#pragma once

#include "com_interfaces.h"
#include "com_types.h"
#include "guid.h"
#include "loader.h"
#include "oleauto.h"
#include "registrar.h"
#include "registry.h"
