# Cross toolchain for the Windows executable (PE32+, x86-64). This machine
# builds no Windows executable; the file records how a port links it:
#   cmake -DCMAKE_TOOLCHAIN_FILE=windows/toolchain-x86_64-w64-mingw32.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/link_options.cmake)
# -Xlinker per option: several options carry commas that -Wl would split.
set(flags "-mwindows")
foreach(option IN LISTS WINDOWS_LINK_OPTIONS)
  string(APPEND flags " -Xlinker ${option}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${flags}")
