// Result names, hints and the call fold; see results.h.
#include "cvclient/results.h"

namespace {

struct ResultText {
    CvResult code;
    const char* name;
    const char* hint;
};

// The table is searched linearly by code, so its order does not matter. A code missing from it
// gets the fallback texts of ResultName and ResultHint.
constexpr ResultText kResults[] = {
    {CV_SUCCESS, "success", "done"},
    {CV_SYNTAX_OR_SEMANTIC_ERROR, "CV_SYNTAX_OR_SEMANTIC_ERROR",
     "the appliance refused the request: unknown parameter, wrong type or value not accepted"},
    {CV_AUTHENTICATION_FAILED, "CV_AUTHENTICATION_FAILED", "wrong password"},
    {CV_COMMUNICATION_BROKEN, "CV_COMMUNICATION_BROKEN",
     "no valid answer from the appliance: check the MAC address and the network"},
    {CV_DATA_INCOMPLETE, "CV_DATA_INCOMPLETE", "more appliances answered than the list holds"},
    {CV_RESOURCE_LACK, "CV_RESOURCE_LACK", "the library ran out of memory"},
};

const ResultText* Find(int32_t code)
{
    for (const ResultText& r : kResults)
        if (r.code == code)
            return &r;
    return nullptr;
}

}  // namespace

const char* ResultName(int32_t code)
{
    const ResultText* r = Find(code);
    return r ? r->name : "Unknown error";
}

const char* ResultHint(int32_t code)
{
    const ResultText* r = Find(code);
    return r ? r->hint : "the library returned a result code that this client does not know";
}

int32_t CallResult(HRESULT hr, int32_t rc)
{
    // A succeeded HRESULT passes rc unchanged, including any failure code the library put there.
    if (SUCCEEDED(hr))
        return rc;
    // A failed HRESULT ignores rc. Argument errors read as a refused request; any other failure
    // reads as an answer that was lost.
    if (hr == E_OUTOFMEMORY)
        return CV_RESOURCE_LACK;
    if (hr == E_POINTER || hr == E_INVALIDARG)
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    return CV_COMMUNICATION_BROKEN;
}
