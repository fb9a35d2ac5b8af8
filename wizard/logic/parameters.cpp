// Named parameters over ICCvComIf; see parameters.h.
#include "logic/parameters.h"

#include "cvclient/results.h"
#include "param_catalog.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// The library fills at most this many bytes of a string read; the buffer
// has one more for a terminator.
constexpr int32_t kStringWindow = 300;

// Makes a call once more when the first answer is CV_SYNTAX_OR_SEMANTIC_ERROR.
template <typename Call> int32_t WithRetryOn1(Call call)
{
    const int32_t rc = call();
    return rc == CV_SYNTAX_OR_SEMANTIC_ERROR ? call() : rc;
}

}  // namespace

int32_t GetParmByName(ICCvComIf* com, std::string_view name, ParmValue* value)
{
    const NamedParam* p = ParamFind(name);
    if (!p) {
        *value = int32_t(0);
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    }
    const int16_t subject = ParamIdArg(p->subject);
    const int16_t item = ParamIdArg(p->item);

    if (p->kind == PARAM_INTEGER) {
        int32_t v = 0;
        const int32_t rc = WithRetryOn1([&] {
            int32_t r = CV_COMMUNICATION_BROKEN;
            const HRESULT hr = com->CvComGetIntParm(subject, item, p->readType, &v, &r);
            return CallResult(hr, r);
        });
        *value = rc == CV_SUCCESS ? v : int32_t(0);
        return rc;
    }

    std::vector<uint8_t> buffer(kStringWindow + 1, 0);
    int32_t size = kStringWindow;
    const int32_t rc = WithRetryOn1([&] {
        // The size is in and out: each attempt offers the whole window.
        size = kStringWindow;
        int32_t r = CV_COMMUNICATION_BROKEN;
        const HRESULT hr = com->CvComGetStringParm(subject, item, &size, buffer.data(), &r);
        return CallResult(hr, r);
    });
    if (rc != CV_SUCCESS) {
        *value = std::string();
        return rc;
    }
    size_t n = 0;
    if (size > 0)
        n = std::min(size_t(size), buffer.size());
    else
        n = size_t(std::find(buffer.begin(), buffer.end(), uint8_t(0)) - buffer.begin());
    *value = std::string(reinterpret_cast<const char*>(buffer.data()), n);
    return rc;
}

int32_t SetParmByName(ICCvComIf* com, std::string_view name, const ParmValue& value)
{
    const NamedParam* p = ParamFind(name);
    if (!p || !p->writable)
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    const int16_t subject = ParamIdArg(p->subject);
    const int16_t item = ParamIdArg(p->item);

    if (p->kind == PARAM_INTEGER) {
        int32_t v = 0;
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            v = *number;
        } else {
            const std::string& text = std::get<std::string>(value);
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || at != end)
                return CV_SYNTAX_OR_SEMANTIC_ERROR;
        }
        return WithRetryOn1([&] {
            int32_t r = CV_COMMUNICATION_BROKEN;
            const HRESULT hr = com->CvComSetIntParm(subject, item, p->writeType, v, &r);
            return CallResult(hr, r);
        });
    }

    const std::string text = std::holds_alternative<int32_t>(value)
        ? std::to_string(std::get<int32_t>(value))
        : std::get<std::string>(value);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);  // terminated, but not counted or sent
    const int32_t length = int32_t(text.size());
    return WithRetryOn1([&] {
        int32_t r = CV_COMMUNICATION_BROKEN;
        const HRESULT hr = com->CvComSetStringParm(subject, item, length, bytes.data(), &r);
        return CallResult(hr, r);
    });
}
