# One function per kind of test. Each takes
#   NAME name  SOURCES files...  [LIBRARIES targets...]  [DEFINITIONS defs...]
#   [DEPENDS targets...]  [TIMEOUT seconds]  (60 unless given)
# and compiles with the project's warnings, the top of the tree on the
# include path.

function(lexoscope_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} lexoscope_warnings)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()
endfunction()

# A GoogleTest program; each of its tests becomes a CTest test.
function(lexoscope_add_gtest)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    lexoscope_test_executable(${arg_NAME} SOURCES ${arg_SOURCES}
        LIBRARIES ${arg_LIBRARIES} GTest::gtest_main GTest::gmock
        DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
    gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()

# A Qt Test program (moc run on its sources), one CTest test on the offscreen
# platform.
function(lexoscope_add_qt_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    lexoscope_test_executable(${arg_NAME} SOURCES ${arg_SOURCES}
        LIBRARIES ${arg_LIBRARIES} Qt6::Test
        DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
    set_target_properties(${arg_NAME} PROPERTIES AUTOMOC ON)
    add_test(NAME ${arg_NAME} COMMAND ${arg_NAME})
    set_tests_properties(${arg_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${arg_TIMEOUT})
endfunction()

# A shell script run by bash with the arguments; [LABELS labels...] and
# [RESOURCE_LOCK names...] pass on to CTest.
function(lexoscope_add_script_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SCRIPT;TIMEOUT" "ARGS;LABELS;RESOURCE_LOCK")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    add_test(NAME ${arg_NAME} COMMAND bash ${arg_SCRIPT} ${arg_ARGS})
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(arg_LABELS)
        set_tests_properties(${arg_NAME} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    if(arg_RESOURCE_LOCK)
        set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
    endif()
endfunction()
