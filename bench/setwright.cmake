# The wizard's start and responsiveness against the real library and 254
# simulated appliances; run it with scripts/bench setwright.
if(TARGET setwright_ui)
  add_executable(bench_setwright setwright.cpp)
  target_link_libraries(bench_setwright PRIVATE setwright_ui)
  target_include_directories(bench_setwright PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
  cv_target_warnings(bench_setwright)
endif()

# Finish to page 9 per kind, next to the sum of its round trips.
if(TARGET setwright_ui)
  add_executable(bench_setwright_finish setwright_finish.cpp)
  target_link_libraries(bench_setwright_finish PRIVATE setwright_ui)
  target_include_directories(bench_setwright_finish PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/lab/setwright ${PROJECT_SOURCE_DIR}/tests/gui)
  cv_target_warnings(bench_setwright_finish)
endif()

# Finish after Finish against cvappliance, with memory and descriptors;
# run it with scripts/soak.
if(TARGET setwright_ui)
  add_executable(soak_setwright soak_setwright.cpp)
  target_link_libraries(soak_setwright PRIVATE setwright_ui)
  target_include_directories(soak_setwright PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
  cv_target_warnings(soak_setwright)
endif()
