# Lab tests of the appliance simulator: cvappliance in the LAN namespace, the
# PC's own device operations (and raw frames) in the PC namespace.
if(TARGET cvappliance)
  add_executable(lab_appliance appliance/appliance_lab_test.cpp)
  target_link_libraries(lab_appliance PRIVATE cvprotocol cvappliance_core cvlabsupport GTest::gtest_main)
  target_compile_definitions(lab_appliance PRIVATE CVAPPLIANCE_PATH="$<TARGET_FILE:cvappliance>")
  cv_target_warnings(lab_appliance)

  foreach(suite Discovery Answers Faults Persistence Scale)
    cv_lab_test(NAME lab_appliance_${suite} SHAPE one-lan TIMEOUT 600
                COMMAND $<TARGET_FILE:lab_appliance> --gtest_filter=${suite}.*)
  endforeach()

  # The simulator's receive filter, over the PC namespace's loopback.
  add_executable(lab_reply_filter appliance/reply_filter_lab_test.cpp)
  target_link_libraries(lab_reply_filter PRIVATE cvappliance_net cvlabsupport GTest::gtest_main)
  cv_target_warnings(lab_reply_filter)
  cv_lab_test(NAME lab_appliance_ReplyFilter SHAPE one-lan COMMAND $<TARGET_FILE:lab_reply_filter>)
endif()
