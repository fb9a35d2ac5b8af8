# The Windows programs under Wine in the lab: the installer with a VBScript
# client, the automation contract through the real COM runtime, and cvcom.exe
# beside the Linux cvcom. The appliance simulator and the Linux programs come
# from the Linux build (CV_LINUX_BUILD), which scripts/test builds first.
set(CV_LINUX_BUILD ${PROJECT_SOURCE_DIR}/build/default CACHE PATH
    "Linux build with the cvappliance, cvcom, cvregsvr and libCvComIf.so the Wine lab tests use")
set(cv_lab ${PROJECT_SOURCE_DIR}/scripts/lab)
set(cv_wine_template ${CMAKE_BINARY_DIR}/wine-template)

add_test(NAME wine_template
         COMMAND ${cv_lab} --shape no-interface --
                 ${CMAKE_CURRENT_LIST_DIR}/wine_template.sh ${cv_wine_template})
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine_template LABELS lab TIMEOUT 300)

# With the wizard built, the installer carries it and its test checks it.
set(cv_wine_wizard)
if(CV_QT_WINDOWS)
  set(cv_wine_wizard --wizard)
endif()
foreach(group installer contract cvcom transport)
  add_test(NAME wine_lab_${group}
           COMMAND ${cv_lab} --shape one-lan --
                   /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wine_lab.py ${group}
                   --windows-build ${CMAKE_BINARY_DIR} --template ${cv_wine_template}
                   --cvappliance ${CV_LINUX_BUILD}/appliance/cvappliance
                   --cvcom ${CV_LINUX_BUILD}/cli/cvcom
                   --cvregsvr ${CV_LINUX_BUILD}/tools/cvregsvr
                   --library ${CV_LINUX_BUILD}/automation/libCvComIf.so ${cv_wine_wizard})
  set_tests_properties(wine_lab_${group} PROPERTIES FIXTURES_REQUIRED wine_template
                       LABELS lab TIMEOUT 600)
endforeach()

# The wizard: a whole Finish by keys under Wine's X11 driver, beside the
# Linux wizard's (tests/windows/wizard_keys.py).
if(CV_QT_WINDOWS)
  add_test(NAME wine_lab_setwright
           COMMAND ${cv_lab} --shape one-lan --
                   /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wine_lab.py setwright
                   --windows-build ${CMAKE_BINARY_DIR} --template ${cv_wine_template}
                   --cvappliance ${CV_LINUX_BUILD}/appliance/cvappliance
                   --cvregsvr ${CV_LINUX_BUILD}/tools/cvregsvr
                   --library ${CV_LINUX_BUILD}/automation/libCvComIf.so
                   --setwright ${CV_LINUX_BUILD}/wizard/setwright)
  set_tests_properties(wine_lab_setwright PROPERTIES FIXTURES_REQUIRED wine_template
                       LABELS lab TIMEOUT 600)
endif()
