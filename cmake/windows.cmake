# The Windows build: the same sources as on Linux, the platform files of
# Windows (platform/*/..._windows.cpp), and the system's own COM runtime
# instead of libcomrt. Programs and the DLL link the GCC and C++ runtimes
# statically, so nothing but system DLLs is needed beside them.
# localtime_r and the other thread-safe POSIX calls of mingw-w64's C library.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE
                        _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
# GCC 12's -Wrestrict misreads std::string's inlined appends at -O3 (GCC
# bug 105329): a false alarm, not ours.
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND CV_WARNINGS -Wno-restrict)
endif()

# Header-only libraries come from Debian's own packages; only their folders
# join the include path, never /usr/include as a whole.
set(cv_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${cv_host_headers})
foreach(dir CLI nlohmann)
  if(NOT EXISTS ${cv_host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${cv_host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cv_host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${cv_host_headers})
# find_package() in the shared folders finds these instead of searching.
set(CLI11_FOUND TRUE)
set(nlohmann_json_FOUND TRUE)
macro(find_package name)
  if(NOT "${name}" STREQUAL "CLI11" AND NOT "${name}" STREQUAL "nlohmann_json")
    _find_package(${ARGV})
  endif()
endmacro()

add_subdirectory(protocol)
add_subdirectory(platform)
add_subdirectory(automation)
add_subdirectory(client)
add_subdirectory(cli)
# The wizard needs a Qt 6 for Windows (below).
set(CV_QT_WINDOWS "$ENV{CV_QT_WINDOWS}" CACHE PATH
    "Qt 6 for Windows (MinGW, x64) to build setwright.exe with; empty: no wizard")
if(CV_TESTS)
  add_subdirectory(tests/windows)
  include(tests/windows/wine_lab.cmake)
endif()

# The wizard, when a Qt 6 for Windows (MinGW, x64) is given: its prefix in
# CV_QT_WINDOWS (scripts/qt-windows unpacks ours). Qt's host tools (moc, rcc,
# lrelease) are Debian's of the same version.
if(CV_QT_WINDOWS)
  list(APPEND CMAKE_PREFIX_PATH ${CV_QT_WINDOWS})
  list(APPEND CMAKE_FIND_ROOT_PATH ${CV_QT_WINDOWS})
  set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools (Debian's)")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Their CMake packages")
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  include(cmake/qt_windows_deploy.cmake)
  add_subdirectory(wizard/logic)
  add_subdirectory(wizard)
  if(CV_TESTS)
    add_subdirectory(tests/gui)
  endif()
else()
  message(STATUS "setwright.exe is not built: CV_QT_WINDOWS names no Qt 6 for Windows")
endif()
add_subdirectory(dist/windows)
