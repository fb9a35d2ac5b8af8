# Lab tests of cvcom: every command against cvappliance in LAN1, through a
# private registry; bad values and wrong passwords must leave the appliances
# untouched (checked in their request log and store).
if(TARGET cvcom AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr)
  foreach(group discover settings params latin1 login device auto)
    cv_lab_test(NAME lab_cli_${group} SHAPE one-lan TIMEOUT 300
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/cli/cvcom_lab.py ${group}
              --cvcom $<TARGET_FILE:cvcom> --cvappliance $<TARGET_FILE:cvappliance>
              --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>)
  endforeach()
endif()

# export and apply: copy one appliance's settings to others, an appliance
# that stops answering halfway, documents refused before anything is sent,
# many appliances at once (--jobs), datagrams lost on purpose (--loss).
if(TARGET cvcom AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr)
  foreach(group copy fault refuse jobs loss)
    cv_lab_test(NAME lab_cli_fleet_${group} SHAPE one-lan TIMEOUT 300
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/cli/fleet_lab.py ${group}
              --cvcom $<TARGET_FILE:cvcom> --cvappliance $<TARGET_FILE:cvappliance>
              --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>)
  endforeach()
endif()

# The exit status of a usage error, one table over the four programs.
if(TARGET cvcom AND TARGET cvappliance AND TARGET cvregsvr AND TARGET setwright)
  cv_lab_test(NAME lab_usage_status SHAPE no-interface TIMEOUT 60
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/cli/usage_status_lab.sh $<TARGET_FILE:cvcom>
            $<TARGET_FILE:cvregsvr> $<TARGET_FILE:cvappliance> $<TARGET_FILE:setwright>)
endif()

# cvcom's JSON output, successes and failures of every command, against the
# schema files in cli/schema (the contract the Ansible collection reads).
if(TARGET cvcom AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr)
  cv_lab_test(NAME lab_cli_schema SHAPE one-lan TIMEOUT 300
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/cli/schema_lab.py contract
            --cvcom $<TARGET_FILE:cvcom> --cvappliance $<TARGET_FILE:cvappliance>
            --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>)
endif()
