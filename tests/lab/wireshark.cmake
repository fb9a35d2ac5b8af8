# The Wireshark dissector on a captured cvcom session: tcpdump in LAN1,
# tshark with tools/wireshark/cvcom.lua, compared with the appliance's
# request log and cvcom's output.
find_program(CV_TSHARK tshark)
if(CV_TSHARK AND TARGET cvcom AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr)
  cv_lab_test(NAME lab_wireshark_capture SHAPE one-lan TIMEOUT 300
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wireshark/capture_lab.py
            --tshark ${CV_TSHARK} --lua ${PROJECT_SOURCE_DIR}/tools/wireshark/cvcom.lua
            --cvcom $<TARGET_FILE:cvcom> --cvappliance $<TARGET_FILE:cvappliance>
            --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>)
endif()
