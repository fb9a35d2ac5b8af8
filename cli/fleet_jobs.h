// Serving many appliances at once (apply's --jobs): up to `jobs` threads,
// each appliance in a session of its own with its own automation object,
// as any client of the library may use it (docs/automation.md: one object
// per thread at a time, objects side by side).
//
// With jobs 1 every appliance is served in turn through the command's own
// session and object, as cvcom always did. Either way the requests each
// appliance receives are the same; only their interleaving across
// appliances differs.
#pragma once

#include "session.h"

#include <cstddef>
#include <functional>
#include <vector>

// Called on a worker thread for appliance `index`, with a session to use
// or null where `needsSession` says none (an appliance left alone).
using FleetServe = std::function<void(size_t index, Session* session)>;
// Called for each appliance as it ends, one call at a time.
using FleetDone = std::function<void(size_t index)>;

// Serves appliances 0 .. needsSession.size() - 1 and returns once all are
// done: 0, or kExitUnavailable (reported) when no object can be made. A
// session whose object cannot be made reaches `serve` with com() null.
// With jobs > 1 `main` lets go of its object first.
[[nodiscard]] int FleetForEach(Session& main, int jobs, const std::vector<bool>& needsSession,
                               const FleetServe& serve, const FleetDone& done);
