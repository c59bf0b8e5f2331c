# Checks that the game starts without the libraries it loads only once its first frame is shown:
# SDL_mixer, and with it its decoders' libraries, is loaded when the sound opens. The dynamic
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
if(loaded MATCHES "libSDL2_mixer")
    message(FATAL_ERROR "the game loads SDL_mixer before main, which it should load with the sound:\n${loaded}")
endif()
