// State files: what a virtual appliance has saved.
//
// Every accepted write is saved at once, one file per appliance
// (<dir>/<mac>.json, mode 0600 because it holds the passwords), written to a
// temporary file, synced, renamed over the old one and the directory synced:
// a process killed at any moment leaves the old or the new file, never a
// torn one. At start-up a saved file replaces the configured values of the
// items it lists.
#pragma once

#include "appliance.h"

#include <cstdint>
#include <string>
#include <string_view>

// The saved form of a's store.
std::string StateSerialize(const Appliance* a);
// Loads a saved form into a's store (items of the saved types; items the
// appliance does not have are ignored). RC_OK, or RC_BAD_ARGUMENT for a
// malformed text.
[[nodiscard]] int32_t StateApply(Appliance* a, std::string_view text);

// File name of a's state inside dir.
std::string StatePath(const std::string& dir, const Appliance* a);
// Replaces path atomically with data (temp + fsync + rename + directory
// fsync), file mode `mode`. 0, or an errno value.
[[nodiscard]] int32_t AtomicWriteFile(const std::string& path, std::string_view data,
                                      uint32_t mode);
// Reads a whole file. 0, or an errno value (ENOENT when missing).
[[nodiscard]] int32_t ReadWholeFile(const std::string& path, std::string* data);
