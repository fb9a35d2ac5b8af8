// Export and apply against one appliance; see fleet.h.
#include "fleet.h"

#include "cvclient/results.h"
#include "settings/device_settings.h"

namespace {

// Reads one group into the values; all its fields or none.
[[nodiscard]] int32_t ReadGroupValues(ICCvComIf* com, DocGroup g, DocValues* v,
                                      std::string* failedItem)
{
    // The group is read into a scratch copy and copied over only on success, so on failure v keeps
    // its earlier values.
    DeviceGroups groups;
    const int32_t rc = ReadGroup(com, g, &groups, failedItem);
    if (rc != CV_SUCCESS)
        return rc;
    // The group's write carries the access mode as one byte: a mode outside
    // it could not be written back as read, so the group counts as refused
    // (export leaves it out, apply stops before writing it).
    if (g == GROUP_HARBORLINE && (groups.harborline.access < 0 || groups.harborline.access > 255))
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    // DocValues is indexed like DocSettings(), so each field of group g lands at its own index.
    const std::vector<DocSetting>& all = DocSettings();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].group == g)
            (*v)[i] = all[i].get(groups);
    return rc;
}

// Writes one group whole from complete values.
[[nodiscard]] int32_t WriteGroupValues(ICCvComIf* com, DocGroup g, const DocValues& v)
{
    // Each *v[i] requires every field of the group to be present in v. FleetWrite ensures this by
    // merging the changes into the values it read.
    DeviceGroups groups;
    const std::vector<DocSetting>& all = DocSettings();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].group == g)
            all[i].set(&groups, *v[i]);
    return WriteGroup(com, g, groups);
}

}  // namespace

int32_t FleetRead(ICCvComIf* com, const std::vector<bool>& wanted, bool skipUnknown,
                  DocValues* current, std::string* step)
{
    const std::vector<DocSetting>& all = DocSettings();
    // This holds one flag per group up to GROUP_DNS, so a group is read once, on its first wanted
    // field.
    bool groupDone[GROUP_DNS + 1] = {};
    for (size_t i = 0; i < all.size(); ++i) {
        const DocSetting& s = all[i];
        if (!wanted[i])
            continue;
        int32_t rc = CV_SUCCESS;
        if (s.group != GROUP_NONE) {
            if (groupDone[s.group])
                continue;
            groupDone[s.group] = true;
            std::string failed;
            // failedItem names the field that failed. When it is empty, the step falls back to the
            // group's title.
            rc = ReadGroupValues(com, s.group, current, &failed);
            *step = "read " + (failed.empty() ? std::string(GroupTitle(s.group)) : failed);
        } else {
            DocValue v;
            // The value is stored only on success, so a refused parameter stays absent in current.
            rc = ReadNamed(com, *s.param, &v.number, &v.text);
            if (rc == CV_SUCCESS)
                (*current)[i] = v;
            *step = "read " + s.name;
        }
        // With skipUnknown, a refusal leaves the value absent and the read goes on. Any other code
        // returns at once with step naming the read.
        if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR && skipUnknown)
            continue;
        if (rc != CV_SUCCESS)
            return rc;
    }
    step->clear();
    return CV_SUCCESS;
}

std::vector<FleetChange> FleetDiff(const DocValues& current, const DocValues& target)
{
    std::vector<FleetChange> changes;
    // A setting the target leaves out is skipped, and so is one already equal. A setting missing
    // from current gets a default DocValue as its from value.
    for (size_t i = 0; i < target.size(); ++i) {
        if (!target[i])
            continue;
        if (current[i] && *current[i] == *target[i])
            continue;
        changes.push_back(FleetChange{i, current[i].value_or(DocValue{}), *target[i]});
    }
    return changes;
}

int32_t FleetWrite(ICCvComIf* com, const DocValues& current,
                   const std::vector<FleetChange>& changes, int* written, std::string* step)
{
    const std::vector<DocSetting>& all = DocSettings();
    *written = 0;
    bool groupDone[GROUP_DNS + 1] = {};
    for (const FleetChange& c : changes) {
        const DocSetting& s = all[c.index];
        int32_t rc = CV_SUCCESS;
        int count = 1;
        if (s.group != GROUP_NONE) {
            if (groupDone[s.group])
                continue;
            groupDone[s.group] = true;
            // Every change to this group is applied on top of the read values, so one request
            // carries them all. Two WAN changes mean one write and written += 2, and later WAN
            // changes are then skipped.
            DocValues merged = current;
            count = 0;
            for (const FleetChange& o : changes) {
                if (all[o.index].group == s.group) {
                    merged[o.index] = o.to;
                    ++count;
                }
            }
            *step = std::string("write ") + GroupTitle(s.group);
            rc = WriteGroupValues(com, s.group, merged);
        } else {
            *step = "write " + s.name;
            rc = WriteNamed(com, *s.param, c.to.number, c.to.text);
        }
        // A failed step adds nothing to written, so written counts only settings already on the
        // appliance.
        if (rc != CV_SUCCESS)
            return rc;
        *written += count;
    }
    step->clear();
    return CV_SUCCESS;
}
