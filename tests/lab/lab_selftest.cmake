# Self-tests of the lab: scripts/lab's shapes and environment, its teardown
# on every exit path, parallel labs, and the cvlabsupport helpers.
set(CV_LAB_SELFTEST ${CMAKE_CURRENT_LIST_DIR}/selftest)
set(CV_LAB_PROBE ${CV_LAB_SELFTEST}/lab_probe.py)

# Topology, environment and broadcast reach of each shape, checked from the
# PC namespace against listeners in the LAN namespaces.
cv_lab_test(NAME lab_shape_one_lan SHAPE one-lan TIMEOUT 60
  LAB_ARGS --lan1 "${CV_LAB_PROBE} listen 8888 $LAB_LAN1_NS" --wait-udp 8888
  COMMAND ${CV_LAB_PROBE} check one-lan)
cv_lab_test(NAME lab_shape_two_lans SHAPE two-lans TIMEOUT 60
  LAB_ARGS --lan1 "${CV_LAB_PROBE} listen 8888 $LAB_LAN1_NS"
           --lan2 "${CV_LAB_PROBE} listen 8888 $LAB_LAN2_NS" --wait-udp 8888
  COMMAND ${CV_LAB_PROBE} check two-lans)
cv_lab_test(NAME lab_shape_two_lans_pc2_no_address SHAPE two-lans TIMEOUT 60
  LAB_ARGS --pc2-no-address --lan1 "${CV_LAB_PROBE} listen 8888 $LAB_LAN1_NS"
           --lan2 "${CV_LAB_PROBE} listen 8888 $LAB_LAN2_NS" --wait-udp 8888
  COMMAND ${CV_LAB_PROBE} check two-lans --pc2-no-address)
cv_lab_test(NAME lab_shape_two_sites SHAPE two-sites TIMEOUT 60
  LAB_ARGS --lan1 "${CV_LAB_PROBE} listen 8888 $LAB_LAN1_NS"
           --lan2 "${CV_LAB_PROBE} listen 8888 $LAB_LAN2_NS" --wait-udp 8888
  COMMAND ${CV_LAB_PROBE} check two-sites)
cv_lab_test(NAME lab_shape_no_interface SHAPE no-interface TIMEOUT 60
  COMMAND ${CV_LAB_PROBE} check no-interface)

# The lab seen from outside: the driver runs scripts/lab itself and checks
# that nothing of a lab survives it.
foreach(case exit-status signal-TERM signal-INT signal-HUP sigkill timeout wait-udp parallel
    cleanup-stale)
  add_test(NAME lab_driver_${case}
    COMMAND ${CV_LAB_SELFTEST}/lab_driver.sh ${CV_LAB} ${case})
  set_tests_properties(lab_driver_${case} PROPERTIES LABELS lab TIMEOUT 120)
endforeach()

add_executable(lab_support_test ${CV_LAB_SELFTEST}/support_test.cpp)
target_link_libraries(lab_support_test PRIVATE cvlabsupport GTest::gtest)
cv_target_warnings(lab_support_test)
cv_lab_test(NAME lab_support SHAPE one-lan TIMEOUT 120 COMMAND $<TARGET_FILE:lab_support_test>)

# cv_lab_test's guard: a filter that selects nothing must fail the entry.
# The program itself exits 0 here, so only the guard can fail it.
cv_lab_test(NAME lab_selftest_filter_selects_nothing SHAPE no-interface TIMEOUT 60
  COMMAND $<TARGET_FILE:lab_support_test> --gtest_filter=NoSuchSuite.*)
set_tests_properties(lab_selftest_filter_selects_nothing PROPERTIES WILL_FAIL TRUE)

add_executable(lab_guard_probe ${CV_LAB_SELFTEST}/lab_guard_probe.cpp)
target_link_libraries(lab_guard_probe PRIVATE cvlabsupport)
cv_target_warnings(lab_guard_probe)
add_test(NAME lab_driver_guard
  COMMAND ${CV_LAB_SELFTEST}/lab_driver.sh ${CV_LAB} guard $<TARGET_FILE:lab_guard_probe>)
set_tests_properties(lab_driver_guard PROPERTIES LABELS lab TIMEOUT 60)
