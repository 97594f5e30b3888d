# GoogleTest built from Debian's sources with the cross compiler; one ctest entry per test program,
# run under Wine through the toolchain's emulator.
enable_testing()
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# tavlen_add_test(<name> SOURCES <files...> LIBS <targets...> [SUITES <suites...>])
# With SUITES, a program whose suites take minutes runs as one ctest entry per suite
# (<name>.<suite>), side by side and each within the time limit, and <name>.rest for any other.
function(tavlen_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;SUITES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT T_SUITES)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    return()
  endif()
  set(named "")
  foreach(suite IN LISTS T_SUITES)
    add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_filter=${suite}.*)
    set_tests_properties(${name}.${suite} PROPERTIES TIMEOUT 600)
    string(APPEND named "${suite}.*:")
  endforeach()
  add_test(NAME ${name}.rest COMMAND ${name} --gtest_filter=-${named})
  set_tests_properties(${name}.rest PROPERTIES TIMEOUT 600)
endfunction()

# Where the run prepares what tests need from the system's side (tests/support/system_files.sh).
set(TAVLEN_SYSTEM_FILES ${CMAKE_BINARY_DIR}/system-files)

# The test gets that folder, made before it starts, in TAVLEN_SYSTEM_FILES (a path on drive Z:).
function(tavlen_uses_system_files name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED system_files
    ENVIRONMENT "TAVLEN_SYSTEM_FILES=Z:${TAVLEN_SYSTEM_FILES}")
endfunction()
