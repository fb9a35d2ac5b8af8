// Registration of CCvComIf and its type library.
#include "registration.h"

#include "com_server.h"
#include "cvcomif_ids.h"
#include "guid.h"
#include "interface_desc.h"

namespace {

// The class, its ProgIDs and the CLSID entry. {CLSID} and {LIBID} are filled
// in from cvcomif_ids.h, so the GUIDs are written down once.
constexpr std::string_view kClassScript = R"(HKCR
{
    CvComIf.CCvComIf.1 = s 'CCvComIf Class'
    {
        CLSID = s '{CLSID}'
    }
    CvComIf.CCvComIf = s 'CCvComIf Class'
    {
        CLSID = s '{CLSID}'
        CurVer = s 'CvComIf.CCvComIf.1'
    }
    NoRemove CLSID
    {
        ForceRemove {CLSID} = s 'CCvComIf Class'
        {
            ProgID = s 'CvComIf.CCvComIf.1'
            VersionIndependentProgID = s 'CvComIf.CCvComIf'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'TypeLib' = s '{LIBID}'
        }
    }
}
)";

// Replaces each occurrence of `from`, left to right; the next search starts just after the text
// put in, so a replacement that itself contains `from` is not replaced again. In the class script
// the three {CLSID} all become the same GUID string, and the one {LIBID} becomes the library's.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to)
{
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// A quoted text of the script grammar.
std::string Quote(std::string_view s)
{
    // Doubles each ' and each %, so the text it's 50% becomes 'it''s 50%%'. An undoubled % would
    // be read as the start of a variable such as %MODULE%.
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "''";
        else if (c == '%')
            q += "%%";
        else
            q += c;
    }
    return q + "'";
}

const std::string& ClassScriptText()
{
    // Built on the first call and kept for the life of the process, so the string_view that
    // ClassRegistrationScript returns never dangles. C++ makes this first-call initialisation
    // thread-safe.
    static const std::string text =
        ReplaceAll(ReplaceAll(std::string(kClassScript), "{CLSID}", GuidToString(CLSID_CCvComIf)),
                   "{LIBID}", GuidToString(LIBID_CVCOMIFLib));
    return text;
}

// One dual interface of the type library under HKCR\\Interface.
std::string InterfaceEntry(const std::string& libid, const IID& iid, const char* name,
                           const char* help, std::span<const MethodDesc> methods)
{
    // The GUID goes unquoted after ForceRemove, as {CLSID} does in the class script; the name and
    // help texts go through Quote.
    std::string s =
        "        ForceRemove " + GuidToString(iid) + " = s " + Quote(name) + "\n        {\n";
    s += "            val HelpString = s " + Quote(help) + "\n";
    s += "            val Flags = s 'dual oleautomation'\n";
    // libid is a GUID string with no ' or %, so it is written between plain quotes without Quote.
    s += "            TypeLib = s '" + libid + "' { val Version = s " + Quote(kTypeLibVersion) +
        " }\n";
    s += "            Methods\n            {\n";
    for (const MethodDesc& m : methods) {
        // Each method becomes a subkey named by its decimal dispatch id, e.g. '101' = s
        // 'CvComSetReplyWait', holding its help string and the parameter text that MethodSignature
        // builds.
        s += "                '" + std::to_string(m.dispid) + "' = s " + Quote(m.name) + "\n";
        s += "                {\n";
        s += "                    val HelpString = s " + Quote(m.help) + "\n";
        s += "                    val Params = s " + Quote(MethodSignature(m)) + "\n";
        s += "                }\n";
    }
    s += "            }\n        }\n";
    return s;
}

}  // namespace

std::string_view ClassRegistrationScript() { return ClassScriptText(); }

std::string TypeLibRegistrationScript()
{
    const std::string libid = GuidToString(LIBID_CVCOMIFLib);
    // TypeLib\{libid}\<version> holds the library's name, locale, path subkey and class entry;
    // Interface then gets one key per dual interface.
    std::string s = "HKCR\n{\n";
    s += "    TypeLib\n    {\n        ForceRemove " + libid + "\n        {\n";
    s += "            " + Quote(kTypeLibVersion) + " = s " + Quote(kTypeLibHelp) +
        "\n            {\n";
    s += "                val Name = s " + Quote(kTypeLibName) + "\n";
    s += "                val LCID = s '" + std::to_string(kTypeLibLcid) + "'\n";
    // Written without Quote because Quote would double the percent signs, and %MODULE% would then
    // no longer be replaced by the module path.
    s += "                '" + std::to_string(kTypeLibLcid) + "' { linux = s '%MODULE%' }\n";
    s += "                FLAGS = s '0'\n";
    s += "                CCvComIf = s " + Quote(kClassHelp) + "\n                {\n";
    s += "                    val CLSID = s '" + GuidToString(CLSID_CCvComIf) + "'\n";
    s += "                    val DefaultInterface = s " + Quote(kInterfaceName) + "\n";
    // One value lists both interfaces, separated by a space, with the default interface first.
    s += "                    val Interfaces = s " +
        Quote(std::string(kInterfaceName) + " " + kRequestsInterfaceName) + "\n";
    s += "                }\n            }\n        }\n    }\n";
    s += "    Interface\n    {\n";
    s += InterfaceEntry(libid, IID_ICCvComIf, kInterfaceName, kInterfaceHelp, InterfaceMethods());
    s += InterfaceEntry(libid, IID_ICCvComIfRequests, kRequestsInterfaceName,
                        kRequestsInterfaceHelp, RequestsMethods());
    s += "    }\n}\n";
    return s;
}

HRESULT ApplyRegistration(const std::string& modulePath, bool doRegister, std::string* error)
{
    // MODULE is the only variable, and %MODULE% in both scripts becomes modulePath. Both scripts
    // are passed together, applied forwards when doRegister is true and backwards otherwise.
    const RgsVariable vars[] = {{"MODULE", modulePath}};
    return ComServerRegister(ClassRegistrationScript(), TypeLibRegistrationScript(), vars,
                             doRegister, error);
}
