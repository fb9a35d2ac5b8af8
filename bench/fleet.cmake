# Reference figures for cvcom apply to 254 appliances (one discovery, one
# exchange); run it with scripts/bench fleet.
add_executable(bench_fleet fleet.cpp)
target_link_libraries(bench_fleet PRIVATE cvprotocol)
cv_target_warnings(bench_fleet)
