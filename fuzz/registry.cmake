# The per-user registry file, which its user may edit: parser, writer's
# format, and the runtime's lookups.
cv_fuzz_target(fuzz_registry fuzz_registry.cpp comrt)
