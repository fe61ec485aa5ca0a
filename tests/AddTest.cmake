# vorbin_add_test: the one way a test program is added. It builds the program,
# links it with the project's warnings, and registers its GoogleTest cases
# with CTest (each case a test of its own).
#
#   vorbin_add_test(<target>
#     SOURCES <file>...              the program's sources
#     LIBS <library>...              what it links, its main() included
#                                    (GTest::gtest_main, vorbin_test_main_qt,
#                                    vorbin_ui_test_main)
#     [GUI]                          a window test: moc runs on its sources and
#                                    its cases run on the offscreen platform
#     [LABELS <label>...]            "slow": left out by `ctest -LE slow`;
#                                    "threads": also run under ThreadSanitizer
#     [TIMEOUT <seconds>]            of each case (CTest's default otherwise)
#     [ENVIRONMENT <NAME=value>...]  set for each case
#     [DEFINITIONS <NAME=value>...]  compile definitions (paths of programs it runs)
#     [DEPENDS <target>...]          built before it (programs it runs)
#     [NO_PRETTY_VALUES]             parameterised cases named by index
#     [PRE_TEST]                     list the cases when CTest runs, not at build
#     [DISCOVERY_TIMEOUT <seconds>]  for listing the cases
#     [TEST_FILTER <gtest filter>])  only the cases that match
include_guard(GLOBAL)
include(GoogleTest)

function(vorbin_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;NO_PRETTY_VALUES;PRE_TEST"
                        "TIMEOUT;DISCOVERY_TIMEOUT;TEST_FILTER"
                        "SOURCES;LIBS;LABELS;ENVIRONMENT;DEFINITIONS;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vorbin_add_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBS} vorbin_warnings)
  # The ThreadSanitizer build makes only these (the target vorbin_thread_tests).
  if("threads" IN_LIST arg_LABELS)
    set_property(GLOBAL APPEND PROPERTY VORBIN_THREAD_TEST_TARGETS ${target})
  endif()
  if(arg_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
  if(arg_GUI)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    list(APPEND arg_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()

  set(discover)
  if(arg_NO_PRETTY_VALUES)
    list(APPEND discover NO_PRETTY_VALUES)
  endif()
  if(arg_PRE_TEST)
    list(APPEND discover DISCOVERY_MODE PRE_TEST)
  endif()
  if(DEFINED arg_DISCOVERY_TIMEOUT)
    list(APPEND discover DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
  endif()
  if(DEFINED arg_TEST_FILTER)
    list(APPEND discover TEST_FILTER ${arg_TEST_FILTER})
  endif()
  # gtest_discover_tests flattens a list given as one value: "slow;threads"
  # would set the label "slow", a property named "threads" and nothing of
  # what follows. So each label and each variable is a pair of its own, and
  # CTest adds them up.
  set(properties)
  foreach(property LABELS ENVIRONMENT)
    foreach(value IN LISTS arg_${property})
      list(APPEND properties ${property} ${value})
    endforeach()
  endforeach()
  if(DEFINED arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(properties)
    gtest_discover_tests(${target} ${discover} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} ${discover})
  endif()
endfunction()
