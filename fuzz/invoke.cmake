# IDispatch::Invoke of the automation component with arguments built from the
# input, over the fake device operations of the unit tests: no sockets.
cv_fuzz_target(fuzz_invoke fuzz_invoke.cpp comserver comrt cvaddress ${CMAKE_DL_LIBS})
target_sources(fuzz_invoke PRIVATE
  $<TARGET_OBJECTS:cvcomif_core>
  ${PROJECT_SOURCE_DIR}/tests/unit/automation/fake_device.cpp
  ${PROJECT_SOURCE_DIR}/protocol/trace.cpp)
target_include_directories(fuzz_invoke PRIVATE
  $<TARGET_PROPERTY:cvcomif_core,INTERFACE_INCLUDE_DIRECTORIES>
  ${PROJECT_SOURCE_DIR}/tests/unit/automation)
