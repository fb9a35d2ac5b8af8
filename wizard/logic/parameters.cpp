// Named parameters over ICCvComIf; see parameters.h.
#include "logic/parameters.h"

#include "cvclient/results.h"
#include "param_catalog.h"
#include "settings/device_settings.h"

#include <charconv>

// An unknown name makes no device call. It gives an int 0 and CV_SYNTAX_OR_SEMANTIC_ERROR.
int32_t GetParmByName(ICCvComIf* com, std::string_view name, ParmValue* value)
{
    const NamedParam* p = ParamFind(name);
    if (!p) {
        *value = int32_t(0);
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    }
    int32_t number = 0;
    std::string text;
    const int32_t rc = ReadNamedItem(com, *p, &number, &text);
    // The parameter's kind picks the variant alternative even on failure, as 0 or an empty string.
    // A caller's std::get matching the kind therefore holds.
    if (p->kind == PARAM_INTEGER)
        *value = rc == CV_SUCCESS ? number : int32_t(0);
    else
        *value = rc == CV_SUCCESS ? text : std::string();
    return rc;
}

// An unknown or read-only name is refused without a device call.
int32_t SetParmByName(ICCvComIf* com, std::string_view name, const ParmValue& value)
{
    const NamedParam* p = ParamFind(name);
    if (!p || !p->writable)
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    if (p->kind == PARAM_INTEGER) {
        int32_t v = 0;
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            v = *number;
        } else {
            const std::string& text = std::get<std::string>(value);
            const char* end = text.data() + text.size();
            // The whole text must be a decimal number: "12" passes, while "", "12a", " 12" or a
            // value beyond int32_t range are refused.
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || at != end)
                return CV_SYNTAX_OR_SEMANTIC_ERROR;
        }
        return WriteNamedItem(com, *p, v, std::string());
    }
    // Text parameters take a number as its decimal text, so 2 is written as "2".
    const std::string text = std::holds_alternative<int32_t>(value)
        ? std::to_string(std::get<int32_t>(value))
        : std::get<std::string>(value);
    return WriteNamedItem(com, *p, 0, text);
}
