# Lab test of the automation component: libCvComIf.so registered in a private
# registry, created by ProgID, all twenty methods against cvappliance in LAN1.
if(TARGET CvComIf AND TARGET cvappliance AND TARGET cvlabsupport)
  add_executable(lab_automation automation/automation_lab_test.cpp)
  target_link_libraries(lab_automation PRIVATE cvcomif_api comrt cvlabsupport GTest::gtest)
  target_compile_definitions(lab_automation PRIVATE
    CVAPPLIANCE_PATH="$<TARGET_FILE:cvappliance>"
    CVCOMIF_PATH="$<TARGET_FILE:CvComIf>"
    CVREGSVR_PATH="$<TARGET_FILE:cvregsvr>")
  add_dependencies(lab_automation CvComIf cvregsvr cvappliance)
  cv_target_warnings(lab_automation)
  cv_lab_test(NAME lab_automation SHAPE one-lan TIMEOUT 600 COMMAND $<TARGET_FILE:lab_automation>)
endif()
