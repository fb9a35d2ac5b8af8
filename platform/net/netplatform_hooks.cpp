// The replaceable adapter query and resolver, the same on every system.
#include "netplatform.h"
#include "netplatform_priv.h"

namespace {

// Each hook starts at the system function and is swapped by its setter; a null argument to a
// setter puts the system function back.
int (*g_adapterQuery)(std::vector<NetAdapter>*) = NetSystemAdapters;
int (*g_resolver)(const char*, uint32_t*) = NetSystemResolve;

}  // namespace

int NetListAdapters(std::vector<NetAdapter>* out) { return g_adapterQuery(out); }

void NetSetAdapterQuery(int (*query)(std::vector<NetAdapter>* out))
{
    g_adapterQuery = query ? query : NetSystemAdapters;
}

int NetResolveIpv4(const char* host, uint32_t* address)
{
    // Null arguments are refused here, so a replaced resolver never sees them.
    if (!host || !address)
        return -1;
    return g_resolver(host, address);
}

void NetSetResolver(int (*resolve)(const char* host, uint32_t* address))
{
    g_resolver = resolve ? resolve : NetSystemResolve;
}
