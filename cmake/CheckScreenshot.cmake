# Plays the game in a window on a virtual display until it takes its screenshot, then checks the
# PNG: written, and of the portrait shape of the game's display (1080 x 1920) within a pixel.
#   cmake -DXVFB_RUN=<xvfb-run> -DGAME=<bubbletea> -DOUT=<png> [-DSCENARIO=<file>] -P CheckScreenshot.cmake
file(REMOVE "${OUT}")
set(args --screenshot "${OUT}" --after 3)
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

# A PNG starts with its 8-byte signature, then the IHDR chunk: length, type, width, height.
file(READ "${OUT}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${OUT} is not a PNG")
endif()
string(SUBSTRING "${header}" 32 8 width_hex)
string(SUBSTRING "${header}" 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
math(EXPR off "${width} * 1920 - ${height} * 1080")
if(off LESS 0)
    math(EXPR off "-${off}")
endif()
if(width LESS 100 OR off GREATER 1920)
    message(FATAL_ERROR "the screenshot is ${width}x${height}, expected the 1080:1920 portrait of the game")
endif()
message(STATUS "screenshot ${width}x${height}")
