# Compares the catalogue block of cvcom.lua with what cvcom_lua_names prints;
# with -DUPDATE=1 writes the printed block into the file instead.
#   cmake -DNAMES=build/default/tools/wireshark/cvcom_lua_names \
#         -DLUA=tools/wireshark/cvcom.lua [-DUPDATE=1] -P tools/wireshark/catalogue.cmake
execute_process(COMMAND ${NAMES} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAMES} failed: ${status}")
endif()
file(READ ${LUA} text)
string(FIND "${text}" "-- catalogue: begin" begin)
string(FIND "${text}" "-- catalogue: end\n" end)
if(begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "${LUA}: no catalogue block")
endif()
string(LENGTH "-- catalogue: end\n" endlen)
math(EXPR blocklen "${end} + ${endlen} - ${begin}")
string(SUBSTRING "${text}" ${begin} ${blocklen} block)
if(block STREQUAL printed)
  message(STATUS "catalogue table matches client/catalog")
elseif(UPDATE)
  string(REPLACE "${block}" "${printed}" text "${text}")
  file(WRITE ${LUA} "${text}")
  message(STATUS "catalogue table rewritten")
else()
  message(FATAL_ERROR "${LUA}: the catalogue table differs from client/catalog; rewrite it "
                      "with -DUPDATE=1 (see the top of this script)")
endif()
