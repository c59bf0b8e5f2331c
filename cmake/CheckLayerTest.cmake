# Proves that the include check refuses what it must and lets the rest through:
#   cmake -DCHECK=<CheckLayer.cmake> -DWORK=<scratch folder> -DGAME_LAYERS=<folder>|<folder>...
#         -DREACH_<folder>=<folder>|<folder>... -P CheckLayerTest.cmake
# A small tree of its own: a gameplay/ layer that may reach foundation/ and nothing else; then
# each game folder as the build lets it reach, which must take platform/ and links/ but never
# the engine behind them.
# A folder of this run's own, so that two runs at once on one build never share one; left behind,
# with the run's files, only when the test fails.
string(RANDOM LENGTH 10 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE "${WORK}")

function(check expect_ok what)
    check_layer("${expect_ok}" "${what}" gameplay "gameplay|foundation")
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(check_layer expect_ok what layer reachable)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${WORK}" "-DLAYER=${layer}" "-DREACHABLE=${reachable}"
                            -DSTANDARD_ONLY=ON "-DSTAMP=${WORK}/stamp" -P "${CHECK}"
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(expect_ok AND NOT status EQUAL 0)
        message(FATAL_ERROR "${what}: refused\n${err}")
    endif()
    if(NOT expect_ok AND status EQUAL 0)
        message(FATAL_ERROR "${what}: let through")
    endif()
    set(err "${err}" PARENT_SCOPE)
endfunction()

file(WRITE "${WORK}/gameplay/Cup.h" "#pragma once\n#include <vector>\n#include \"foundation/Pool.h\"\n")
file(WRITE "${WORK}/gameplay/Cup.cpp" "#include \"gameplay/Cup.h\"\n  #  include <string_view>\n")
check(TRUE "its own folder, a layer below and the standard library")

foreach(bad IN ITEMS "\"screens/UIManager.h\"" "\"backends/headless/ScriptedInput.h\"" "<SDL2/SDL.h>"
                     "<box2d/box2d.h>" "<sqlite3.h>" "\"foundationish/Thing.h\"")
    file(WRITE "${WORK}/gameplay/Bad.cpp" "#include \"gameplay/Cup.h\"\n#include ${bad}\n")
    check(FALSE "an include of ${bad}")
    if(NOT err MATCHES "gameplay/Bad.cpp includes")
        message(FATAL_ERROR "the refusal of ${bad} does not name the file:\n${err}")
    endif()
endforeach()

string(REPLACE "|" ";" game_layers "${GAME_LAYERS}")
if(NOT game_layers)
    message(FATAL_ERROR "no game folders given")
endif()
file(REMOVE_RECURSE "${WORK}")
foreach(layer IN LISTS game_layers)
    set(reachable "${REACH_${layer}}")
    file(WRITE "${WORK}/${layer}/Sound.cpp"
         "#include \"platform/Log.h\"\n#include \"links/UIManagerLink.h\"\n#include \"platform/host/Camera.h\"\n")
    check_layer(TRUE "${layer}/ including platform/ and links/" ${layer} "${reachable}")
    file(WRITE "${WORK}/${layer}/Sound.cpp" "#include \"platform/Log.h\"\n#include \"engine/SceneImpl.h\"\n")
    check_layer(FALSE "${layer}/ including the engine" ${layer} "${reachable}")
    if(NOT err MATCHES "${layer}/Sound.cpp includes \"engine/SceneImpl.h\"")
        message(FATAL_ERROR "the refusal of the engine in ${layer}/ does not name the file:\n${err}")
    endif()
    file(REMOVE_RECURSE "${WORK}/${layer}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
