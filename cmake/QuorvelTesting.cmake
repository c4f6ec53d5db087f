# quorvel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [ENV ...] [ASAN options]
#                  [ZONES zone...])
# Builds one Qt Test executable and registers it with CTest under the
# offscreen platform, the test mode of QStandardPaths and Berlin time.
# ASAN adds AddressSanitizer options (a:b=1 form) for this test alone.
# ZONES runs the program once more in each further time zone (TZ), as
# name@Zone-Name: day arithmetic must hold wherever the user is.

# Every test runs with LeakSanitizer (in the sanitizer builds); a leak fails
# its test. tests/lsan.supp names what lives as long as the process on
# purpose. -DQUORVEL_DETECT_LEAKS=OFF turns it off (a configure, no rebuild).
option(QUORVEL_DETECT_LEAKS "Run the tests with LeakSanitizer" ON)
set(QUORVEL_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/lsan.supp")

function(quorvel_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;ASAN" "SOURCES;LIBS;LABELS;ENV;ZONES" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE quorvel_strict Qt6::Test ${T_LIBS})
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
    set(env "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LANG=C.UTF-8;ASAN_OPTIONS=${asan};LSAN_OPTIONS=${lsan};${T_ENV}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}" ENVIRONMENT "${env}")
    foreach(zone IN LISTS T_ZONES)
        if(zone STREQUAL "Europe/Berlin")
            continue()
        endif()
        string(REPLACE "/" "-" suffix "${zone}")
        add_test(NAME ${T_NAME}@${suffix} COMMAND ${T_NAME})
        # The zone comes last, so it wins over a TZ in the test's own ENV.
        set_tests_properties(${T_NAME}@${suffix} PROPERTIES
            TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}" ENVIRONMENT "${env};TZ=${zone}")
    endforeach()
endfunction()

# The zones of the day-arithmetic tests: Berlin, UTC, one whose clocks skip
# midnight (Santiago, Cairo), one with a 45-minute offset (Kathmandu), and one
# that left out a whole day (Apia, 30 December 2011).
set(QUORVEL_TEST_ZONES Europe/Berlin UTC America/Santiago Africa/Cairo Asia/Kathmandu Pacific/Apia)
