# What a Qt program needs beside it on Windows, placed by the build (there
# is no windeployqt for this host): Qt's DLLs, the platform and style
# plugins in their folders, and the MinGW runtime the Qt DLLs import.
#
#   cv_qt_deploy(<name> <folder> [TEST])
#     copies them into <folder> (TEST: also Qt6Test.dll) by the target
#     qt_deploy_<name>, which the programs built into <folder> depend on.
#   CV_QT_RUNTIME: "<file>|<subfolder>" pairs of a program's files, for the
#     installer (subfolder "." for the program's own folder).
get_target_property(cv_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(cv_qt_bin ${cv_qt_core_dll} DIRECTORY)
set(cv_qt_plugins ${CV_QT_WINDOWS}/plugins)

set(CV_QT_RUNTIME)
foreach(module Core Gui Widgets)
  list(APPEND CV_QT_RUNTIME "${cv_qt_bin}/Qt6${module}.dll|.")
endforeach()
list(APPEND CV_QT_RUNTIME
  "${cv_qt_plugins}/platforms/qwindows.dll|platforms"
  "${cv_qt_plugins}/styles/qwindowsvistastyle.dll|styles")
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path ${path} REALPATH)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${runtime}, which Qt's DLLs import")
  endif()
  list(APPEND CV_QT_RUNTIME "${path}|.")
endforeach()
foreach(entry IN LISTS CV_QT_RUNTIME)
  string(REPLACE "|" ";" pair ${entry})
  list(GET pair 0 file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The Qt in CV_QT_WINDOWS (${CV_QT_WINDOWS}) has no ${file}")
  endif()
endforeach()

function(cv_qt_deploy name folder)
  set(files ${CV_QT_RUNTIME})
  # Tests also draw without a display, on the offscreen platform, which
  # takes its fonts from lib/fonts beside the program: the DejaVu Sans that
  # the Linux tests' offscreen platform finds through fontconfig, so that
  # both lay the window out alike.
  if(ARGN STREQUAL "TEST")
    list(APPEND files "${cv_qt_bin}/Qt6Test.dll|." "${cv_qt_plugins}/platforms/qoffscreen.dll|platforms")
    foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique
                 DejaVuSansMono)
      list(APPEND files "/usr/share/fonts/truetype/dejavu/${face}.ttf|lib/fonts")
    endforeach()
  endif()
  set(outputs)
  set(commands)
  foreach(entry IN LISTS files)
    string(REPLACE "|" ";" pair ${entry})
    list(GET pair 0 file)
    list(GET pair 1 sub)
    get_filename_component(base ${file} NAME)
    set(out ${folder}/${sub}/${base})
    cmake_path(NORMAL_PATH out)
    list(APPEND outputs ${out})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${sub}
                         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out})
    # The compiler's runtime DLLs come with their debug information (20 MB).
    if(file MATCHES "\\.dll$" AND NOT file MATCHES "^${CV_QT_WINDOWS}")
      list(APPEND commands COMMAND ${CMAKE_STRIP} --strip-debug ${out})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs} ${commands} VERBATIM
                     COMMENT "Qt's DLLs and plugins beside the programs in ${folder}")
  add_custom_target(qt_deploy_${name} ALL DEPENDS ${outputs})
endfunction()
