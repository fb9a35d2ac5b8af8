// The text lookup hook; see tr.h.
#include "logic/tr.h"

namespace {

// Stays null until SetTextTranslator is called, and is read with no lock.
TextTranslator g_translator = nullptr;

}  // namespace

void SetTextTranslator(TextTranslator translator) { g_translator = translator; }

std::string Setwright::tr(const char* source)
{
    return g_translator ? g_translator(source) : std::string(source);
}

std::string Setwright::tr(const char* source, std::initializer_list<std::string_view> args)
{
    // The source is translated first, so markers are looked for in the translated text, where a
    // translation may have moved them.
    return FillArguments(tr(source), {args.begin(), args.size()});
}

std::string FillArguments(std::string_view text, std::span<const std::string_view> args)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only "%" followed by 1..9 is a marker. A "%" at the end or before any other byte is
        // copied as it is.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = size_t(text[i + 1] - '1');
            if (n < args.size()) {
                // The argument is appended without a rescan: "%1 Address:" with "LAN/DEV1" gives
                // "LAN/DEV1 Address:".
                out += args[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
