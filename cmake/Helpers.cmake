# pinwheel_test_folder(<dir>): one test program per folder under tests/ that holds
# .cpp files, named test_<folder path with _>, its cases found by CTest.
include(GoogleTest)
# The test program `name` over `lib`: linked with GoogleTest, its cases
# found and given the test environment. pinwheel_test_folder makes one per
# folder; a folder with a CMakeLists.txt of its own makes its program itself
# and calls this.
function(pinwheel_test_program name lib)
  target_link_libraries(${name} PRIVATE ${lib} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # In Release, GCC 12's optimiser raises false alarms inside std::string
  # and std::vector (-Wrestrict on a string built with + or assigned a
  # literal, -Wstringop-overread on comparing byte vectors). Tests build
  # strings that way all the time; the game is kept free of them without
  # this.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-restrict -Wno-stringop-overread)
  endif()
  # NO_PRETTY_VALUES: a case is named by its suite's name generator alone,
  # never by a printout of its value, so names stay the same build to build.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
  # The cases' environment is set once CTest has read the discovered list
  # (<program>_TESTS): handed to gtest_discover_tests, a list value is cut
  # at its first ';' and only the first variable would be set.
  # LP_NUM_THREADS=0: Mesa's software rasteriser draws on the calling
  # thread. With its worker threads alive at exit, LeakSanitizer's tracer
  # now and then crashes while suspending them ("Tracer caught signal 11")
  # and fails a test that passed.
  # intercept_tls_get_addr=0: this GCC's LeakSanitizer misreads the dynamic
  # thread-local blocks of libraries Mesa loads at run time and crashes
  # scanning one at exit (the same message; seen in the offscreen text test).
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_file}" "if(DEFINED ${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT
    \"LP_NUM_THREADS=0;PINWHEEL_ASSETS=${PROJECT_BINARY_DIR}/assets;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;SDL_AUDIODRIVER=dummy\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()

function(pinwheel_test_folder dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${dir}")
    string(REPLACE "/" "_" name "test_${rel}")
    add_executable(${name} ${srcs})
    # tests/engine/<module> builds against that module alone (the nearest
    # engine_<a>_<b> target up its path), so that a module in the works
    # elsewhere does not hold these tests back.
    set(lib pinwheel_game)
    if(rel MATCHES "^engine/")
      string(REPLACE "/" "_" module "${rel}")
      while(NOT TARGET ${module} AND module MATCHES "_")
        string(REGEX REPLACE "_[^_]*$" "" module "${module}")
      endwhile()
      if(TARGET ${module} AND NOT module STREQUAL "engine")
        set(lib ${module})
      endif()
    endif()
    pinwheel_test_program(${name} ${lib})
  endif()
  file(GLOB subs LIST_DIRECTORIES true "${dir}/*")
  foreach(sub ${subs})
    # A folder with a CMakeLists.txt of its own builds its tests itself.
    if(EXISTS "${sub}/CMakeLists.txt")
      add_subdirectory("${sub}")
    elseif(IS_DIRECTORY "${sub}")
      pinwheel_test_folder("${sub}")
    endif()
  endforeach()
endfunction()
