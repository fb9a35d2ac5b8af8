# bench_codec: our frame codec against net-snmp's SNMPv1 codec in one run.
find_library(CV_NETSNMP_LIBRARY netsnmp REQUIRED)
find_path(CV_NETSNMP_INCLUDE net-snmp/net-snmp-includes.h REQUIRED)

add_executable(bench_codec ${CMAKE_CURRENT_LIST_DIR}/codec.cpp)
target_include_directories(bench_codec SYSTEM PRIVATE ${CV_NETSNMP_INCLUDE})
target_link_libraries(bench_codec PRIVATE cvprotocol benchmark::benchmark ${CV_NETSNMP_LIBRARY})
cv_target_warnings(bench_codec)
