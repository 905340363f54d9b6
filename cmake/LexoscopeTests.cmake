# One function per kind of test. The programs' ones take
#   NAME name  SOURCES files...  [LIBRARIES targets...]  [DEFINITIONS defs...]
#   [DEPENDS targets...]  [TIMEOUT seconds]  (60 unless given)
# and compile with the project's warnings, the top of the tree on the
# include path.

# Makes the test program; kindLibraries are what its kind of test links.
# Leaves test_name and test_timeout to the caller.
function(lexoscope_test_executable kindLibraries)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
    add_executable(${arg_NAME} ${arg_SOURCES})
    target_include_directories(${arg_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBRARIES} ${kindLibraries} lexoscope_warnings)
    target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINITIONS})
    if(arg_DEPENDS)
        add_dependencies(${arg_NAME} ${arg_DEPENDS})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    set(test_name ${arg_NAME} PARENT_SCOPE)
    set(test_timeout ${arg_TIMEOUT} PARENT_SCOPE)
endfunction()

# A GoogleTest program; each of its tests becomes a CTest test.
function(lexoscope_add_gtest)
    lexoscope_test_executable("GTest::gtest_main;GTest::gmock" ${ARGV})
    gtest_discover_tests(${test_name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${test_timeout})
endfunction()

# A Qt Test program (moc run on its sources), one CTest test on the offscreen
# platform.
function(lexoscope_add_qt_test)
    lexoscope_test_executable(Qt6::Test ${ARGV})
    set_target_properties(${test_name} PROPERTIES AUTOMOC ON)
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${test_timeout})
endfunction()

# A shell script run by bash:
#   NAME name  SCRIPT file  [ARGS args...]  [TIMEOUT seconds]  (60 unless given)
#   [LABELS labels...]  [RESOURCE_LOCK names...]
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
