# Request/reply round trips in the lab: our engine against the simulator,
# net-snmp's synchronous client against snmpd, and a bare UDP ping-pong as
# the floor, on the same link. Run it with scripts/bench roundtrip.
find_library(NETSNMP_LIBRARY netsnmp)
add_executable(bench_roundtrip roundtrip.cpp)
target_link_libraries(bench_roundtrip PRIVATE cvprotocol ${NETSNMP_LIBRARY})
cv_target_warnings(bench_roundtrip)
