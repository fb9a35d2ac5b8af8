// The logic's text hook: argument markers, and texts passing through the
// translator the window installs.
#include "logic/navigation.h"
#include "logic/tr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One case for FillArguments: a label for the failure message, the text with its markers, the
// arguments, and the expected result.
struct FillCase {
    const char* name;
    const char* text;
    std::vector<std::string_view> args;
    const char* expected;
};

TEST(TextArguments, MarkersTakeTheirArgumentsInAnyOrder)
{
    // Markers %1, %2 and so on take arguments counted from one. A marker with no argument stays as
    // it is. Inserted text is not scanned again, so "%2" as the first argument survives. Neither
    // %0 nor a lone % is a marker.
    const FillCase cases[] = {
        {"one marker", "Enter %1 Parameters", {"LAN/DEV1"}, "Enter LAN/DEV1 Parameters"},
        {"order turned", "%2 vor %1", {"a", "b"}, "b vor a"},
        {"marker twice", "%1/%1", {"x"}, "x/x"},
        {"argument holds a marker", "%1 und %2", {"%2", "y"}, "%2 und y"},
        {"marker without argument", "%1 und %2", {"x"}, "x und %2"},
        {"not a marker", "100% %0 %", {"x"}, "100% %0 %"},
        {"empty argument", "[%1]", {""}, "[]"},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(FillArguments(c.text, c.args), c.expected) << c.name;
}

// A stand-in catalogue with one German entry.
std::string German(const char* source)
{
    // Two sources have an entry; any other source comes back unchanged, just as a missing
    // catalogue entry would.
    if (std::strcmp(source, "Enter %1 Parameters") == 0)
        return "%1-Parameter eingeben";
    if (std::strcmp(source, "Invalid IP address!") == 0)
        return "Ung\xFCltige IP-Adresse!";  // Latin-1, as every logic text
    return source;
}

class TranslatedTexts : public ::testing::Test {
protected:
    // The translator set by a test stays installed until it is reset, so it is cleared here to
    // keep it away from the tests that follow.
    void TearDown() override { SetTextTranslator(nullptr); }
};

TEST_F(TranslatedTexts, WithoutTranslatorTheSourceIsTheText)
{
    // With no translator installed, tr only fills the markers into the source text.
    EXPECT_EQ(Setwright::tr("Enter %1 Parameters", "WAN/UPLINK"), "Enter WAN/UPLINK Parameters");
    EXPECT_EQ(InvalidIpMessage().text, "Invalid IP address!");
}

TEST_F(TranslatedTexts, TheTranslationGetsTheArguments)
{
    SetTextTranslator(&German);
    // The marker stays in the translation, so the argument lands where the German word order puts
    // it.
    EXPECT_EQ(Setwright::tr("Enter %1 Parameters", "WAN/UPLINK"), "WAN/UPLINK-Parameter eingeben");
    EXPECT_EQ(Setwright::tr("Finish"), "Finish");  // not in the catalogue
}

TEST_F(TranslatedTexts, LogicTextsGoThroughTheTranslator)
{
    SetTextTranslator(&German);
    // InvalidIpMessage takes its text through the same hook, so logic messages follow whatever
    // translator is installed.
    EXPECT_EQ(InvalidIpMessage().text, "Ung\xFCltige IP-Adresse!");
    SetTextTranslator(nullptr);
    // Resetting to null within the test brings the source text back at once.
    EXPECT_EQ(InvalidIpMessage().text, "Invalid IP address!");
}

}  // namespace
