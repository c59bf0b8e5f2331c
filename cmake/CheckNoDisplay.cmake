# Starts the game where there is no display, as on a build server or over ssh, and checks that it
# says so in exactly one line on stderr and plays the headless demo. Wayland's client library
# complains on stderr of a runtime folder that is missing or not absolute, so both are tried.
#   cmake -DGAME=<bubbletea> -P CheckNoDisplay.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
# SDL would take a driver named here as the display; without one it probes those it has.
unset(ENV{SDL_VIDEODRIVER})

set(expected "^bubbletea: no window \\([^\n]*\\); playing headless\n$")
foreach(runtime_dir IN ITEMS "" "not-an-absolute-path")
    if(runtime_dir STREQUAL "")
        unset(ENV{XDG_RUNTIME_DIR})
        set(case "XDG_RUNTIME_DIR unset")
    else()
        set(ENV{XDG_RUNTIME_DIR} "${runtime_dir}")
        set(case "XDG_RUNTIME_DIR=${runtime_dir}")
    endif()
    execute_process(COMMAND "${GAME}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
                    TIMEOUT 120)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${case}: the game ended with ${status}:\n${errors}")
    endif()
    if(NOT errors MATCHES "${expected}")
        message(FATAL_ERROR "${case}: stderr is not the one line that says the game plays headless:\n${errors}")
    endif()
    if(NOT output MATCHES "\\] end ")
        message(FATAL_ERROR "${case}: the headless demo did not play to its end:\n${output}")
    endif()
    message(STATUS "${case}: ${errors}")
endforeach()
