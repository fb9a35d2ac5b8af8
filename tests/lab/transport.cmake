# Transport lab tests: real sockets in private namespaces, datagrams counted
# on the LAN side with tcpdump.
add_executable(lab_transport transport/transport_lab_test.cpp)
target_link_libraries(lab_transport PRIVATE cvprotocol cvlabsupport GTest::gtest_main)
cv_target_warnings(lab_transport)

cv_lab_test(NAME lab_transport_two_lans SHAPE two-lans
            COMMAND $<TARGET_FILE:lab_transport> --gtest_filter=TwoLans.*)
cv_lab_test(NAME lab_transport_address_change SHAPE two-lans LAB_ARGS --pc2-no-address
            COMMAND $<TARGET_FILE:lab_transport> --gtest_filter=AddressChange.*)
cv_lab_test(NAME lab_transport_one_lan SHAPE one-lan
            COMMAND $<TARGET_FILE:lab_transport> --gtest_filter=OneLan.*)
cv_lab_test(NAME lab_transport_no_interface SHAPE no-interface
            COMMAND $<TARGET_FILE:lab_transport> --gtest_filter=NoInterface.*)
