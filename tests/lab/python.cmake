# Lab tests of the Python module (python/cvcomif) on Debian's /usr/bin/python3:
# every method of CCvComIf once by name, bad argument types, and release,
# against cvappliance in LAN1 through a private registry.
if(TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr AND EXISTS /usr/bin/python3)
  set(cv_python /usr/bin/python3)
  if(CV_SANITIZE)
    # The runtime is instrumented: Python must load the sanitizer's runtime first.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                    OUTPUT_VARIABLE cv_asan_rt OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(cv_python env LD_PRELOAD=${cv_asan_rt} ASAN_OPTIONS=detect_leaks=0 /usr/bin/python3)
  endif()
  cv_lab_test(NAME lab_python_cvcomif SHAPE one-lan TIMEOUT 300
    COMMAND ${cv_python} ${CMAKE_CURRENT_LIST_DIR}/python/cvcomif_lab.py
            --comrt $<TARGET_FILE:comrt> --cvappliance $<TARGET_FILE:cvappliance>
            --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>
            --module ${PROJECT_SOURCE_DIR}/python)
endif()

# Not a lab test: the module's table of names against the C++ sources.
if(EXISTS /usr/bin/python3)
  add_test(NAME python_names
           COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_LIST_DIR}/python/names_test.py
                   --source ${PROJECT_SOURCE_DIR})
  set_tests_properties(python_names PROPERTIES LABELS unit)
endif()
