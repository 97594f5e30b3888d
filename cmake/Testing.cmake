# GoogleTest built from Debian's sources with the cross compiler; one ctest entry per test program,
# run under Wine through the toolchain's emulator.
enable_testing()
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# tavlen_add_test(<name> SOURCES <files...> LIBS <targets...>)
function(tavlen_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# Where the run prepares what tests need from the system's side (tests/support/system_files.sh).
set(TAVLEN_SYSTEM_FILES ${CMAKE_BINARY_DIR}/system-files)

# The test gets that folder, made before it starts, in TAVLEN_SYSTEM_FILES (a path on drive Z:).
function(tavlen_uses_system_files name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED system_files
    ENVIRONMENT "TAVLEN_SYSTEM_FILES=Z:${TAVLEN_SYSTEM_FILES}")
endfunction()
