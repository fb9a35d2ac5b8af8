# Device operations end to end against cvappliance, and discovery's edges.
if(TARGET cvappliance)
  add_executable(lab_device device/device_lab_test.cpp)
  target_link_libraries(lab_device PRIVATE cvprotocol cvappliance_core cvlabsupport GTest::gtest_main)
  target_compile_definitions(lab_device PRIVATE CVAPPLIANCE_PATH="$<TARGET_FILE:cvappliance>")
  cv_target_warnings(lab_device)
  foreach(suite Operations DiscoveryEdges LateReply)
    cv_lab_test(NAME lab_device_${suite} SHAPE one-lan TIMEOUT 300
                COMMAND $<TARGET_FILE:lab_device> --gtest_filter=${suite}.*)
  endforeach()
endif()
