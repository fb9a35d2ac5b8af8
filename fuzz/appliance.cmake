# The simulator's request path (command reader, request handling, faults,
# reply encoder).
cv_fuzz_target(fuzz_appliance fuzz_appliance.cpp cvappliance_core)
