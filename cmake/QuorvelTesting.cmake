# quorvel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [ENV ...] [ASAN options])
# Builds one Qt Test executable and registers it with CTest under the
# offscreen platform, the test mode of QStandardPaths and Berlin time.
# ASAN adds AddressSanitizer options (a:b=1 form) for this test alone.

# Every test runs with LeakSanitizer (in the sanitizer builds); a leak fails
# its test. tests/lsan.supp names what lives as long as the process on
# purpose. -DQUORVEL_DETECT_LEAKS=OFF turns it off (a configure, no rebuild).
option(QUORVEL_DETECT_LEAKS "Run the tests with LeakSanitizer" ON)
set(QUORVEL_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/lsan.supp")

function(quorvel_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;ASAN" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE quorvel_strict Qt6::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(QUORVEL_DETECT_LEAKS)
        set(asan "detect_leaks=1")
    else()
        set(asan "detect_leaks=0")
    endif()
    # One definition per symbol across the shared libraries and the tests.
    string(APPEND asan ":detect_odr_violation=2")
    if(T_ASAN)
        string(APPEND asan ":${T_ASAN}")
    endif()
    set(lsan "suppressions=${QUORVEL_LSAN_SUPPRESSIONS}:print_suppressions=0")
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LANG=C.UTF-8;ASAN_OPTIONS=${asan};LSAN_OPTIONS=${lsan};${T_ENV}")
endfunction()
