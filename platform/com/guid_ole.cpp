// ole32's GUID text functions, on the GUID texts of guid.h.
#include "guid.h"
#include "oleauto.h"

// Widens each byte of the 38-character text to an OLECHAR. A null buffer, or one under 39
// characters, gives 0 and is not written.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size)
{
    if (!buffer || size < 39)
        return 0;
    std::string s = GuidToString(guid);
    for (size_t i = 0; i < s.size(); ++i)
        buffer[i] = static_cast<OLECHAR>(s[i]);
    buffer[s.size()] = 0;
    return 39;
}

// Texts with characters above 0xFF and malformed GUIDs both give CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid)
{
    if (!text || !clsid)
        return E_INVALIDARG;
    std::string narrow;
    if (!NarrowFromOle(text, &narrow) || !GuidFromString(narrow, clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}
