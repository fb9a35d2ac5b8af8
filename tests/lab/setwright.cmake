# Lab test of setwright: the window on the offscreen platform in the PC
# namespace, the real library through the runtime, cvappliance in LAN1.
if(TARGET setwright_ui AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvlabsupport)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(lab_setwright setwright/setwright_lab_test.cpp)
  set_target_properties(lab_setwright PROPERTIES AUTOMOC ON)
  target_include_directories(lab_setwright PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
  target_link_libraries(lab_setwright PRIVATE setwright_ui cvlabsupport Qt6::Test)
  target_compile_definitions(lab_setwright PRIVATE
    CVAPPLIANCE_PATH="$<TARGET_FILE:cvappliance>"
    CVCOMIF_PATH="$<TARGET_FILE:CvComIf>"
    CVREGSVR_PATH="$<TARGET_FILE:cvregsvr>")
  add_dependencies(lab_setwright CvComIf cvregsvr cvappliance)
  cv_target_warnings(lab_setwright)
  cv_lab_test(NAME lab_setwright SHAPE one-lan TIMEOUT 300 COMMAND $<TARGET_FILE:lab_setwright>)
endif()

# The settings pages end to end: one simulator with an appliance per case.
if(TARGET setwright_ui AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvlabsupport)
  find_package(nlohmann_json REQUIRED)
  add_executable(lab_setwright_settings setwright/settings_lab_test.cpp)
  set_target_properties(lab_setwright_settings PROPERTIES AUTOMOC ON)
  target_include_directories(lab_setwright_settings PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
  target_link_libraries(lab_setwright_settings PRIVATE setwright_ui cvlabsupport Qt6::Test
    nlohmann_json::nlohmann_json)
  target_compile_definitions(lab_setwright_settings PRIVATE
    CVAPPLIANCE_PATH="$<TARGET_FILE:cvappliance>"
    CVCOMIF_PATH="$<TARGET_FILE:CvComIf>"
    CVREGSVR_PATH="$<TARGET_FILE:cvregsvr>")
  add_dependencies(lab_setwright_settings CvComIf cvregsvr cvappliance)
  cv_target_warnings(lab_setwright_settings)
  cv_lab_test(NAME lab_setwright_settings SHAPE one-lan TIMEOUT 600
    COMMAND $<TARGET_FILE:lab_setwright_settings>)
endif()

# The window through its accessibility tree (AT-SPI, as a screen reader
# reads it) under Xvfb, and a whole Finish by keyboard against cvappliance.
# --names strict turns the naming findings (unnamed focusable controls,
# fields not named by their label) from reports into failures.
if(TARGET setwright AND TARGET CvComIf AND TARGET cvappliance)
  cv_lab_test(NAME lab_setwright_atspi SHAPE one-lan TIMEOUT 300
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/setwright/atspi_lab_test.py
      --setwright $<TARGET_FILE:setwright> --cvappliance $<TARGET_FILE:cvappliance>
      --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>
      --names strict)
endif()
