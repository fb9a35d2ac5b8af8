/*
 * Each save order is a constant array; SaveSequence returns a span over the one for a product
 * kind, and ShortSaveSequence returns a span over the two-step one.
 */
#include "settings/save_sequence.h"

#include <array>

namespace {

using S = SaveStep;

constexpr std::array kStandard{S::DeviceName, S::Password,  S::Lan,
                               S::Wan,        S::Ferrylink, S::Harborline};
constexpr std::array kTwoUplinks{S::DeviceName, S::Password,  S::Lan,       S::Wan,
                                 S::Wan2,       S::Ferrylink, S::Harborline};
constexpr std::array kNoLan{S::DeviceName, S::Password, S::Wan, S::Harborline};
constexpr std::array kShort{S::Lan, S::DeviceName};

}  // namespace

std::span<const SaveStep> SaveSequence(ProductKind kind)
{
    switch (kind) {
    case ProductKind::Vel7k:
    case ProductKind::Fieldbeacon:
        return kTwoUplinks;
    case ProductKind::Harborline:
        return kNoLan;
    case ProductKind::Standard:
        break;
    }
    // Standard, and any kind value the switch does not list, ends here.
    return kStandard;
}

std::span<const SaveStep> ShortSaveSequence() { return kShort; }
