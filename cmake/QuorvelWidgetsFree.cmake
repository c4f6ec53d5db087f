# quorvel_widgets_free(<target> [ALLOW_GUI])
#
# Marks a library that must not reach Qt Widgets (nor Qt Gui, unless
# ALLOW_GUI is given) through anything it links. At the end of the top-level
# configure every marked target's link closure is walked, and configuring
# fails with the path to the first forbidden library found, so a rule that
# starts to include a widget is caught before anything is compiled.
#
# The walk follows LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES of every
# target it reaches, PRIVATE links of static and shared libraries included:
# what a dependency loads is loaded by everything that links it.

include_guard(GLOBAL)

function(quorvel_widgets_free target)
    cmake_parse_arguments(W "ALLOW_GUI" "" "" ${ARGN})
    if(W_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quorvel_widgets_free(${target}): unknown arguments ${W_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARGET ${target})
        message(FATAL_ERROR "quorvel_widgets_free(${target}): no such target")
    endif()
    set_property(GLOBAL APPEND PROPERTY QUORVEL_WIDGETS_FREE_TARGETS ${target})
    if(W_ALLOW_GUI)
        set_property(GLOBAL APPEND PROPERTY QUORVEL_GUI_ALLOWED_TARGETS ${target})
    endif()
endfunction()

# The libraries a link item names, with the simple generator expressions
# unwrapped: $<LINK_ONLY:x>, $<BUILD_INTERFACE:x>, $<TARGET_NAME_IF_EXISTS:x>
# and a condition $<$<...>:x> give x (a conditional link still counts);
# $<INSTALL_INTERFACE:x> and any other expression give nothing.
function(_quorvel_link_item_names item out)
    set(names "")
    if(item MATCHES "^::@")
        # Marks the directory a link was added from, not a library.
    elseif(item MATCHES "^\\$<(LINK_ONLY|BUILD_INTERFACE|BUILD_LOCAL_INTERFACE|TARGET_NAME_IF_EXISTS):(.*)>$")
        _quorvel_link_item_names("${CMAKE_MATCH_2}" names)
    elseif(item MATCHES "^\\$<\\$<[^>]*>+:(.*)>$")
        _quorvel_link_item_names("${CMAKE_MATCH_1}" names)
    elseif(item MATCHES "^\\$<" OR item MATCHES ">$" OR item STREQUAL "")
        # Another expression, or a piece of one that a ';' inside split off.
    else()
        set(names "${item}")
    endif()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(_quorvel_forbidden_name name allow_gui out)
    set(forbidden "")
    if(name MATCHES "^Qt6?::Widgets$")
        set(forbidden "${name}")
    elseif(NOT allow_gui AND name MATCHES "^Qt6?::Gui$")
        set(forbidden "${name}")
    endif()
    set(${out} "${forbidden}" PARENT_SCOPE)
endfunction()

# Breadth first, so the path reported is a shortest one.
function(_quorvel_find_forbidden_path start allow_gui out)
    set(queue "${start}")
    set(seen "${start}")
    set(_parent_${start} "")
    while(queue)
        list(POP_FRONT queue current)
        set(items "")
        if(TARGET ${current})
            get_target_property(aliased ${current} ALIASED_TARGET)
            if(aliased)
                set(items "${aliased}")
            else()
                get_target_property(imported ${current} IMPORTED)
                if(NOT imported)
                    get_target_property(direct ${current} LINK_LIBRARIES)
                    if(direct)
                        list(APPEND items ${direct})
                    endif()
                endif()
                get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
                if(interface)
                    list(APPEND items ${interface})
                endif()
            endif()
        endif()
        foreach(item IN LISTS items)
            _quorvel_link_item_names("${item}" names)
            foreach(name IN LISTS names)
                if(name IN_LIST seen)
                    continue()
                endif()
                list(APPEND seen "${name}")
                set(_parent_${name} "${current}")
                _quorvel_forbidden_name("${name}" "${allow_gui}" forbidden)
                if(forbidden)
                    set(path "${name}")
                    set(step "${current}")
                    while(NOT step STREQUAL "")
                        list(PREPEND path "${step}")
                        set(step "${_parent_${step}}")
                    endwhile()
                    list(JOIN path " -> " text)
                    set(${out} "${text}" PARENT_SCOPE)
                    return()
                endif()
                list(APPEND queue "${name}")
            endforeach()
        endforeach()
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

function(quorvel_check_widgets_free)
    get_property(marked GLOBAL PROPERTY QUORVEL_WIDGETS_FREE_TARGETS)
    get_property(gui_allowed GLOBAL PROPERTY QUORVEL_GUI_ALLOWED_TARGETS)
    list(REMOVE_DUPLICATES marked)
    set(failures "")
    foreach(target IN LISTS marked)
        set(allow_gui FALSE)
        if(target IN_LIST gui_allowed)
            set(allow_gui TRUE)
        endif()
        _quorvel_find_forbidden_path(${target} ${allow_gui} path)
        if(path)
            if(allow_gui)
                string(APPEND failures "\n  ${target} must not reach Qt Widgets: ${path}")
            else()
                string(APPEND failures "\n  ${target} must not reach Qt Widgets or Qt Gui: ${path}")
            endif()
        endif()
    endforeach()
    if(failures)
        message(FATAL_ERROR "A Widgets-free library links a UI library:${failures}\n"
                            "Move the code that needs it into a screens library, or link what it needs PRIVATE "
                            "to a library that is not marked.")
    endif()
endfunction()

# Runs once the top-level CMakeLists has defined every target.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quorvel_check_widgets_free)
