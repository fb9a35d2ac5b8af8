// What each system's file gives the shared part (netplatform_hooks.cpp):
// the adapter query and the resolver that the hooks fall back to.
#pragma once

#include "netplatform.h"

int NetSystemAdapters(std::vector<NetAdapter>* out);
int NetSystemResolve(const char* host, uint32_t* address);
