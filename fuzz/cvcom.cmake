# cvcom's commands run whole in-process: a stand-in server library, loaded
# through a private registry, hands out the automation object each target
# scripts (cvcom_run.h). No sockets.
add_library(cvfuzz_cvcom_server MODULE cvcom_server.cpp)
target_link_libraries(cvfuzz_cvcom_server PRIVATE cvcomif_api comrt)
set_target_properties(cvfuzz_cvcom_server PROPERTIES CXX_VISIBILITY_PRESET hidden)
cv_target_warnings(cvfuzz_cvcom_server)

function(cv_cvcom_fuzz_target name source)
  cv_fuzz_target(${name} ${source} cvcomcore comrt setwright_logic ${ARGN})
  target_sources(${name} PRIVATE cvcom_run.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit/wizard
                                             ${PROJECT_SOURCE_DIR}/tests/unit/cli)
  target_compile_definitions(${name} PRIVATE
    CV_FUZZ_SERVER_PATH="$<TARGET_FILE:cvfuzz_cvcom_server>")
  # The server library calls back into the executable (CvFuzzCurrentObject).
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(${name} cvfuzz_cvcom_server)
endfunction()

# `cvcom apply FILE` with any bytes as the file.
cv_cvcom_fuzz_target(fuzz_settings_doc fuzz_settings_doc.cpp)

# cvcom export and apply against a hostile appliance.
cv_cvcom_fuzz_target(fuzz_cvcom_appliance fuzz_cvcom_appliance.cpp)
