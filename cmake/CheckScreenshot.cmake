# Plays the game in a window on a virtual display until it takes its screenshot, then has the
# screenshot check judge the PNG: the game's portrait at the window's size, not one colour, and
# the colours of the screen it must show at that time.
#   cmake -DXVFB_RUN=<xvfb-run> -DGAME=<bubbletea> -DCHECK=<bubbletea-screenshot-check> -DOUT=<png>
#         -DAFTER=<seconds> -DSCREEN=<loading|menu> -DSIZE=<WxH> [-DSCENARIO=<file>] -P CheckScreenshot.cmake
file(REMOVE "${OUT}")
set(args --screenshot "${OUT}" --after "${AFTER}")
if(SCENARIO)
    list(APPEND args --scenario "${SCENARIO}")
endif()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x2000x24" "${GAME}" ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the game ended with ${status}:\n${errors}")
endif()
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no screenshot at ${OUT}:\n${output}\n${errors}")
endif()

execute_process(
    COMMAND "${CHECK}" "${OUT}" "${SCREEN}" --size "${SIZE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE judged ERROR_VARIABLE faults)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the screenshot after ${AFTER} s is not the ${SCREEN} screen:\n${faults}")
endif()
message(STATUS "${judged}")
