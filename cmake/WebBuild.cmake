# The browser build: the libraries come from the folder SPHAERA_WEB_DEPS (see
# web/deps, built by scripts/web), as imported targets of the names the desktop
# build finds with find_package, so every folder's CMakeLists stays the same.
set(SPHAERA_WEB_DEPS "" CACHE PATH "Prefix holding the browser build's libraries (lib/, include/)")
if(NOT EXISTS "${SPHAERA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SPHAERA_WEB_DEPS must name the prefix web/deps installed into (scripts/web builds it)")
endif()
set(web_inc ${SPHAERA_WEB_DEPS}/include)
set(web_lib ${SPHAERA_WEB_DEPS}/lib)

# Header-only libraries from the machine, each from a folder of its own: the
# whole of /usr/include would shadow emscripten's C library headers.
set(web_hdr ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_hdr})
foreach(h glm nlohmann)
  if(NOT EXISTS ${web_hdr}/${h})
    file(CREATE_LINK /usr/include/${h} ${web_hdr}/${h} SYMBOLIC)
  endif()
endforeach()

function(web_import name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;DEPS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${W_LIBS})
    list(APPEND libs ${web_lib}/lib${l}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${W_DEPS} ${W_LINK})
  target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
endfunction()

web_import(glm::glm INCLUDES ${web_hdr})
web_import(nlohmann_json::nlohmann_json INCLUDES ${web_hdr})
web_import(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${web_inc})
# No threads in the page (they would need cross-origin isolation); the code
# that would start one has its own path there.
web_import(Threads::Threads)
web_import(web_zlib LIBS z INCLUDES ${web_inc})
web_import(PNG::PNG LIBS png16 INCLUDES ${web_inc} DEPS web_zlib)
web_import(web_freetype LIBS freetype DEPS web_zlib)
web_import(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_inc}/SDL2)
web_import(PkgConfig::SDL2_TTF LIBS SDL2_ttf INCLUDES ${web_inc}/SDL2 DEPS web_freetype SDL2::SDL2)
# WebGL 2 through emscripten's GL library, linked by the -s flags below.
web_import(OpenGL::GL)
web_import(GTest::gtest LIBS gtest INCLUDES ${web_inc})
web_import(GTest::gmock LIBS gmock INCLUDES ${web_inc} DEPS GTest::gtest)
web_import(GTest::gtest_main LIBS gtest_main DEPS GTest::gtest)
set(BULLET_INCLUDE_DIRS ${web_inc}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libbullet.a)

# Every program may grow its heap; exceptions are caught as on the desktop.
# clang 14 names the coroutine traits found through platform/Coroutine.h as
# deprecated at every co_await; the toolchain has no others.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Programs run under node (tests, the bot, scenario scripts) see the real files.
# Node programs open no window but link the window code: WebGL 2's GL
# functions (glBlitFramebuffer …) must resolve as they do in the page.
set(SPHAERA_WEB_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Tests run under the machine's node as it is (the toolchain's default adds
# a flag for wasm threads that node 20 no longer knows).
find_program(SPHAERA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPHAERA_NODE})
