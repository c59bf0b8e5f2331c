# Checks that the game starts without the libraries it loads only once it needs them: SDL_mixer,
# and with it its decoders' libraries, when the sound opens after the first frame, and libnotify,
# and with it GLib, with the first reminder shown on the desktop. The dynamic
# loader lists what it would load before `main` (as ldd does), without running the game.
#   cmake -DGAME=<bubbletea> -P CheckLaunchLibraries.cmake
set(ENV{LD_TRACE_LOADED_OBJECTS} 1)
execute_process(COMMAND "${GAME}" RESULT_VARIABLE status OUTPUT_VARIABLE loaded ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the dynamic loader could not list the game's libraries (${status}):\n${errors}")
endif()
if(NOT loaded MATCHES "libSDL2-2\\.0\\.so")
    message(FATAL_ERROR "the list of the game's libraries lacks SDL itself, so it proves nothing:\n${loaded}")
endif()
foreach(library IN ITEMS libSDL2_mixer libnotify)
    if(loaded MATCHES "${library}")
        message(FATAL_ERROR "the game loads ${library} before main, which it should load when it needs it:\n${loaded}")
    endif()
endforeach()
