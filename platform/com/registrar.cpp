// Registrar: a script's plan (rgs_plan.h) run on the registry tree.
#include "registrar.h"

#include <vector>

namespace {

// Runs one step of a plan on the tree; steps on keys that are not there do
// nothing, as unregistering what was never registered changes nothing.
void Run(RegKey& root, const RgsStep& step)
{
    switch (step.kind) {
    case RgsStep::DeleteTree:
        (void)RegDeleteTree(root, step.path);
        break;
    case RgsStep::CreateKey:
        (void)RegCreateKey(root, step.path);
        break;
    case RgsStep::SetDefault: {
        RegKey* key = RegCreateKey(root, step.path);
        key->hasDefault = true;
        key->defaultValue = step.text;
        break;
    }
    case RgsStep::SetValue:
        RegCreateKey(root, step.path)->values[step.name] = step.text;
        break;
    case RgsStep::DeleteValue:
        if (RegKey* key = RegFindKey(root, step.path))
            key->values.erase(step.name);
        break;
    case RgsStep::DeleteKeyIfEmpty:
        if (const RegKey* key = RegFindKey(root, step.path); key && key->subkeys.empty())
            (void)RegDeleteTree(root, step.path);
        break;
    }
}

}  // namespace

HRESULT RegistrarApply(RegKey* root, std::string_view script, std::span<const RgsVariable> vars,
                       bool doRegister, std::string* error)
{
    if (!root)
        return E_POINTER;
    std::vector<RgsStep> plan;
    if (!RgsPlan(script, vars, doRegister, &plan, error))
        return DISP_E_EXCEPTION;
    for (const RgsStep& step : plan)
        Run(*root, step);
    return S_OK;
}

HRESULT RegistrarRun(std::string_view script, std::span<const RgsVariable> vars, bool doRegister,
                     std::string* error)
{
    return RegistryUpdate(
        [&](RegKey& root) { return RegistrarApply(&root, script, vars, doRegister, error); });
}
