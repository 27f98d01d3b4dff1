# pinwheel_tests(<dir>): one test program per folder under tests/ that holds
# .cpp files, named test_<folder path with _>, its cases found by CTest.
include(GoogleTest)
function(pinwheel_test_folder dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${dir}")
    string(REPLACE "/" "_" name "test_${rel}")
    add_executable(${name} ${srcs})
    # tests/engine/<module> builds against that module alone, so that a
    # module in the works elsewhere does not hold these tests back.
    set(lib pinwheel_game)
    # (two ifs: CMAKE_MATCH_1 is only set once MATCHES has run)
    if(rel MATCHES "^engine/([a-z]+)")
      if(TARGET engine_${CMAKE_MATCH_1})
        set(lib engine_${CMAKE_MATCH_1})
      endif()
    endif()
    target_link_libraries(${name} PRIVATE ${lib} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # NO_PRETTY_VALUES: a case is named by its suite's name generator alone,
    # never by a printout of its value, so names stay the same build to build.
    gtest_discover_tests(${name}
      NO_PRETTY_VALUES
      WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
      # LP_NUM_THREADS=0: Mesa's software rasteriser draws on the calling
      # thread. With its worker threads alive at exit, LeakSanitizer's
      # tracer now and then crashes while suspending them ("Tracer caught
      # signal 11") and fails a test that passed.
      PROPERTIES ENVIRONMENT
        "LP_NUM_THREADS=0;PINWHEEL_ASSETS=${PROJECT_BINARY_DIR}/assets;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;SDL_AUDIODRIVER=dummy"
      DISCOVERY_TIMEOUT 60)
  endif()
  file(GLOB subs LIST_DIRECTORIES true "${dir}/*")
  foreach(sub ${subs})
    if(IS_DIRECTORY "${sub}")
      pinwheel_test_folder("${sub}")
    endif()
  endforeach()
endfunction()
