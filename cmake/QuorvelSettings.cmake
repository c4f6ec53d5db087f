# Shared build settings: one INTERFACE target that every project target links.

include(QuorvelWidgetsFree)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(QUORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVEL_WERROR "Treat warnings as errors" OFF)
option(QUORVEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(QUORVEL_BUILD_BENCH "Build the benchmarks" OFF)

find_program(QUORVEL_CCACHE ccache)
if(QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORVEL_CCACHE})
endif()

if(QUORVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

add_library(quorvel_strict INTERFACE)
target_include_directories(quorvel_strict INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(quorvel_strict INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_KEYWORDS
)
target_compile_options(quorvel_strict INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(QUORVEL_WERROR)
    target_compile_options(quorvel_strict INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 warns on valid coroutine frames and on Qt's own templates.
    target_compile_options(quorvel_strict INTERFACE -Wno-mismatched-new-delete -Wno-dangling-reference)
endif()

# An area's gallery pictures: the sources join the gallery target, which
# tools/gallery defines after app/ (it reads QUORVEL_GALLERY_SOURCES).
function(quorvel_add_gallery_sources)
    foreach(source IN LISTS ARGN)
        set_property(GLOBAL APPEND PROPERTY QUORVEL_GALLERY_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endforeach()
endfunction()
