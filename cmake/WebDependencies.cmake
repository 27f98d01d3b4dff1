# The same targets as Dependencies.cmake, for the web build (Emscripten):
# the libraries scripts/web-deps.sh built for the web into PINWHEEL_WEB_DEPS,
# Emscripten's own WebGL 2, and the installed -dev packages' header-only
# libraries, seen through a folder of links so that none of the host's other
# headers is on the path. There is no libcurl and no cpp-httplib on the web:
# the network goes through the browser's fetch (engine/net/web).
set(PINWHEEL_WEB_DEPS "" CACHE PATH "the prefix scripts/web-deps.sh built the web libraries into")
if(NOT EXISTS "${PINWHEEL_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${PINWHEEL_WEB_DEPS}/lib/libfmt.a")
  message(FATAL_ERROR "PINWHEEL_WEB_DEPS (${PINWHEEL_WEB_DEPS}) holds no web libraries; scripts/web builds them")
endif()
set(web "${PINWHEEL_WEB_DEPS}")

function(web_library name)
  cmake_parse_arguments(L "SYSTEM" "" "INCLUDES;LIBS;OPTIONS;DEFINES" ${ARGN})
  # A plain interface library under the imported name. Without SYSTEM its
  # folders are searched with -I, before Emscripten's own SDL 1 headers on
  # the system path (SDL's must come first).
  string(MAKE_C_IDENTIFIER "web_${name}" target)
  add_library(${target} INTERFACE)
  add_library(${name} ALIAS ${target})
  if(L_INCLUDES AND L_SYSTEM)
    target_include_directories(${target} SYSTEM INTERFACE ${L_INCLUDES})
  elseif(L_INCLUDES)
    target_include_directories(${target} INTERFACE ${L_INCLUDES})
  endif()
  if(L_LIBS)
    target_link_libraries(${target} INTERFACE ${L_LIBS})
  endif()
  if(L_OPTIONS)
    target_link_options(${target} INTERFACE ${L_OPTIONS})
  endif()
  if(L_DEFINES)
    target_compile_definitions(${target} INTERFACE ${L_DEFINES})
  endif()
endfunction()

# Header-only libraries (and fmt's headers: its compiled half is among the web
# libraries) from the host's /usr/include, one link each.
set(headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${headers}")
foreach(dir glm nlohmann stb fmt)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing; scripts/deps.sh installs its -dev package")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${headers}/${dir}" SYMBOLIC)
endforeach()

add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)
web_library(fmt::fmt SYSTEM INCLUDES "${headers}" LIBS "${web}/lib/libfmt.a")
web_library(nlohmann_json::nlohmann_json SYSTEM INCLUDES "${headers}")
web_library(glm::glm SYSTEM INCLUDES "${headers}")
set(STB_INCLUDE_DIR "${headers}/stb")
set(HTTPLIB_INCLUDE_DIR "${headers}")

web_library(PkgConfig::SDL2 INCLUDES "${web}/include" "${web}/include/SDL2" LIBS "${web}/lib/libSDL2.a")
web_library(PkgConfig::SDL2_TTF INCLUDES "${web}/include/SDL2"
  LIBS "${web}/lib/libSDL2_ttf.a" "${web}/lib/libfreetype.a" PkgConfig::SDL2)
web_library(PkgConfig::SDL2_MIXER INCLUDES "${web}/include/SDL2" LIBS "${web}/lib/libSDL2_mixer.a" PkgConfig::SDL2)
web_library(PkgConfig::GLESV2 OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
web_library(PkgConfig::EGL)
web_library(PkgConfig::BULLET SYSTEM INCLUDES "${web}/include/bullet"
  LIBS "${web}/lib/libBulletDynamics.a" "${web}/lib/libBulletCollision.a" "${web}/lib/libLinearMath.a")
web_library(PkgConfig::SODIUM SYSTEM INCLUDES "${web}/include" LIBS "${web}/lib/libsodium.a")
web_library(PkgConfig::SQLITE3 SYSTEM INCLUDES "${web}/include" LIBS "${web}/lib/libsqlite3.a")
web_library(PkgConfig::CURL)
web_library(PkgConfig::HTTPLIB)

# The toolchain's gaps (web/compat: C++20 headers its C++ library lacks) and
# C++ exceptions, which the game uses and Emscripten leaves out by default.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_link_options(-fexceptions)
