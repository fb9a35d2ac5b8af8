// The texts a person reads, in the language the program runs in.
//
// The page logic builds its messages, titles, status lines and list lines
// as Latin-1 std::string and stays free of Qt: every such text is written
// as Setwright::tr("English source", args...). The window installs the
// catalogue lookup once at start (SetTextTranslator), before the device
// thread starts; without one, and for every text the catalogue lacks, the
// English source is the text, byte for byte.
//
// Qt's lupdate collects the sources by the qualified call: their
// translation context is "Setwright". A text that names something of the
// appliance (an interface name, a result name) takes it as %1..%9, so a
// translation can put it where its language wants it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Tells lupdate the context of Setwright::tr (it reads it as Qt's
// Q_DECLARE_TR_FUNCTIONS); the compiler sees nothing.
#define SETWRIGHT_TR_CONTEXT(context)

class Setwright {
    SETWRIGHT_TR_CONTEXT(Setwright)

public:
    static std::string tr(const char* source);
    // %1..%9 in the translated text replaced by args[0..8]; a marker
    // without an argument stays as it is, "%%" is not special. An argument
    // is never searched for markers itself.
    static std::string tr(const char* source, std::initializer_list<std::string_view> args);
    // A text marked with SETWRIGHT_TRANSLATE_NOOP. Its own name, because
    // lupdate misreads a tr() call without a literal.
    static std::string trMarked(const char* source) { return tr(source); }
    template <typename... Args> static std::string tr(const char* source, const Args&... args)
    {
        return tr(source, {std::string_view(args)...});
    }
};

// Marks a source text for lupdate where it is stored rather than shown
// (a constant, a table of texts); the place that shows it passes it to
// Setwright::trMarked.
// The context is always "Setwright"; lupdate needs to read it here.
#define SETWRIGHT_TRANSLATE_NOOP(context, source) source

// The lookup: the Latin-1 translation of a source text, or the source
// itself. nullptr restores the English texts. Not synchronised: set it
// before any thread asks for a text.
using TextTranslator = std::string (*)(const char* source);
void SetTextTranslator(TextTranslator translator);

// Replaces %1..%9 in text by args (see Setwright::tr).
std::string FillArguments(std::string_view text, std::span<const std::string_view> args);
