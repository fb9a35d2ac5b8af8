// What a save writes and in which order, by product kind: one table for
// every client that saves a whole appliance.
//
//   Standard:            device name, password, LAN address, WAN, Ferrylink, Harborline
//   Vel7k, Fieldbeacon:  device name, password, LAN address, WAN, WAN2, Ferrylink, Harborline
//   Harborline:          device name, password, WAN, Harborline
//
// The short save (an address change to reach the appliance's web pages)
// writes the LAN address, then the device name. Each sequence stops at
// the first write that fails; what was written before it stays written.
#pragma once

#include "catalog/product_table.h"

#include <span>

enum class SaveStep { DeviceName, Password, Lan, Wan, Wan2, Ferrylink, Harborline };

// The whole save of a kind, in order.
std::span<const SaveStep> SaveSequence(ProductKind kind);

// The short save: LAN address, then device name.
std::span<const SaveStep> ShortSaveSequence();
