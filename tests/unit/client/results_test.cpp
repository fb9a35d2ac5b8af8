// Result names and hints, and a failed call folded into a result code.
#include "cvclient/results.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Codes 0 to 5 each need their own name and a non-empty hint. The set must end with six entries,
// so no two codes share a hint. Only the hint for code 2 is checked word for word.
TEST(ResultName, EachPublicCode)
{
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {
        {0, "success"},
        {1, "CV_SYNTAX_OR_SEMANTIC_ERROR"},
        {2, "CV_AUTHENTICATION_FAILED"},
        {3, "CV_COMMUNICATION_BROKEN"},
        {4, "CV_DATA_INCOMPLETE"},
        {5, "CV_RESOURCE_LACK"},
    };
    std::set<std::string> hints;
    for (const auto& c : cases) {
        EXPECT_STREQ(ResultName(c.code), c.name) << c.code;
        EXPECT_STRNE(ResultHint(c.code), "") << c.code;
        hints.insert(ResultHint(c.code));
    }
    EXPECT_EQ(hints.size(), 6u) << "each code has a hint of its own";
    EXPECT_STREQ(ResultHint(2), "wrong password");
}

// Any code outside 0..5, including both int32 extremes, is named "Unknown error". Its hint must be
// non-empty and differ from every known code's hint, so an unknown code is never mistaken for a
// known one.
TEST(ResultName, UnknownCodes)
{
    for (int32_t code : {6, 21, 22, 99, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_STREQ(ResultName(code), "Unknown error") << code;
        const std::string hint = ResultHint(code);
        EXPECT_NE(hint, "") << code;
        for (int32_t known = 0; known <= 5; ++known)
            EXPECT_NE(hint, ResultHint(known)) << code;
    }
}

// When the HRESULT is a success, S_FALSE included, the appliance's result code is returned
// unchanged, even one like 77 that has no name.
TEST(CallResult, SucceededCallGivesItsResultCode)
{
    EXPECT_EQ(CallResult(S_OK, 0), 0);
    EXPECT_EQ(CallResult(S_OK, 2), 2);
    EXPECT_EQ(CallResult(S_FALSE, 4), 4);  // S_FALSE is a success too
    EXPECT_EQ(CallResult(S_OK, 77), 77);   // passed on, not judged
}

// On a failed HRESULT the stale result code is ignored. Out of memory gives 5, a bad pointer or
// argument gives 1, and every other failure in the table gives 3. Each failure is tried with three
// different stale values.
TEST(CallResult, FailedCallSaysTheCallItselfFailed)
{
    const struct {
        HRESULT hr;
        int32_t code;
    } cases[] = {{E_OUTOFMEMORY, 5}, {E_POINTER, 1},           {E_INVALIDARG, 1},
                 {E_FAIL, 3},        {E_UNEXPECTED, 3},        {E_NOTIMPL, 3},
                 {E_NOINTERFACE, 3}, {DISP_E_TYPEMISMATCH, 3}, {HRESULT(0x80000000), 3}};
    for (const auto& c : cases)
        for (int32_t stale : {0, 2, -1})  // whatever *pRc holds, it is not an answer
            EXPECT_EQ(CallResult(c.hr, stale), c.code) << std::hex << c.hr;
}

}  // namespace
