# The wizard's page logic through a whole session against a hostile
# appliance (no Qt, no sockets).
cv_fuzz_target(fuzz_wizard_appliance fuzz_wizard_appliance.cpp setwright_logic)
target_include_directories(fuzz_wizard_appliance PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit/wizard
                                                    ${PROJECT_SOURCE_DIR}/tests/unit/cli)
