# Each device operation's time and a whole save sequence, in the lab against
# cvappliance. Run it with scripts/bench-operations.
add_executable(bench_operations operations.cpp)
target_link_libraries(bench_operations PRIVATE cvprotocol)
cv_target_warnings(bench_operations)
