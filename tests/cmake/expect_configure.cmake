# cmake -DSOURCE=<dir> -DBINARY=<dir> -DCASE=<name> [-DEXPECT=<regex>] -P expect_configure.cmake
# Configures the project. Without EXPECT it must succeed; with EXPECT it must
# fail, and its output must match EXPECT.
file(REMOVE_RECURSE "${BINARY}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DQUORVEL_CMAKE_DIR=${QUORVEL_CMAKE_DIR}" "-DCASE=${CASE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT DEFINED EXPECT OR EXPECT STREQUAL "")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configure of case ${CASE} failed:\n${output}")
    endif()
else()
    if(result EQUAL 0)
        message(FATAL_ERROR "configure of case ${CASE} succeeded, but it should fail with ${EXPECT}:\n${output}")
    endif()
    # The message may be wrapped: compare it with its white space joined.
    string(REGEX REPLACE "[ \t\r\n]+" " " joined "${output}")
    if(NOT joined MATCHES "${EXPECT}")
        message(FATAL_ERROR "configure of case ${CASE} failed, but not with ${EXPECT}:\n${output}")
    endif()
endif()
