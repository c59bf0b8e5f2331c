# Plays a scenario headless and in the window on a virtual display, and checks that both print
# the same trace: the game plays the same whichever backend draws it. The first line of each says
# where the game plays, and is left out.
#   cmake -DXVFB_RUN=<xvfb-run> -DGAME=<bubbletea> -DSCENARIO=<file> -P CheckWindowTrace.cmake
execute_process(
    COMMAND "${GAME}" --headless --scenario "${SCENARIO}"
    RESULT_VARIABLE headless_status OUTPUT_VARIABLE headless ERROR_VARIABLE headless_errors TIMEOUT 120)
if(NOT headless_status EQUAL 0)
    message(FATAL_ERROR "the headless game ended with ${headless_status}:\n${headless_errors}")
endif()
# A small display opens a small window: the frames are drawn, unpaced, but only the trace counts.
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 300x500x24" "${GAME}" --scenario "${SCENARIO}" --fast
    RESULT_VARIABLE window_status OUTPUT_VARIABLE windowed ERROR_VARIABLE window_errors TIMEOUT 300)
if(NOT window_status EQUAL 0)
    message(FATAL_ERROR "the game in the window ended with ${window_status}:\n${window_errors}")
endif()

string(FIND "${headless}" "\n" headless_first)
string(FIND "${windowed}" "\n" windowed_first)
math(EXPR headless_first "${headless_first} + 1")
math(EXPR windowed_first "${windowed_first} + 1")
string(SUBSTRING "${headless}" ${headless_first} -1 headless_trace)
string(SUBSTRING "${windowed}" ${windowed_first} -1 windowed_trace)
if(headless_trace STREQUAL "")
    message(FATAL_ERROR "the headless game printed no trace")
endif()
if(NOT headless_trace STREQUAL windowed_trace)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/window-trace-headless.txt" "${headless_trace}")
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/window-trace-window.txt" "${windowed_trace}")
    message(FATAL_ERROR "the traces differ: compare window-trace-headless.txt and window-trace-window.txt")
endif()
string(LENGTH "${headless_trace}" length)
message(STATUS "the same trace of ${length} characters")
