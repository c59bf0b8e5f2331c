# Every executable refuses a number that its option cannot take, before it does anything else:
# exit status 2 and one line on stderr saying what the option takes and what it got.
#   cmake -DGAME=<bubbletea> -DRUNNER=<bubbletea-scenario> -DSOAK=<bubbletea-soak>
#         -DFUZZ=<bubbletea-fuzz> -DPREVIEW=<bubbletea-art-preview> -DSCENARIO=<file> -DWORK=<folder>
#         -P CheckNumberOptions.cmake
set(problems "")

# Runs the program with its arguments (after `says`) and checks that it refuses with one line
# holding `says`. A program that took the number would play, or wait, instead: the timeout ends it.
function(expect_refusal says)
    string(REPLACE ";" " " shown "${ARGN}")
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
    string(FIND "${errors}" "${says}" at)
    # Kept as text, not a list: the programs' messages may hold semicolons.
    if(NOT status STREQUAL "2")
        string(APPEND problems "\n  ${shown}: exit status ${status}, not 2, and on stderr:\n${errors}")
    elseif(NOT errors MATCHES "^[^\n]+\n$")
        string(APPEND problems "\n  ${shown}: not one line on stderr:\n${errors}")
    elseif(at EQUAL -1)
        string(APPEND problems "\n  ${shown}: the line does not say '${says}': ${errors}")
    endif()
    set(problems "${problems}" PARENT_SCOPE)
endfunction()

set(shot "${WORK}/never-written.png")
expect_refusal("--after takes a number from 0 to 86400, got 'inf'" "${GAME}" --screenshot "${shot}" --after inf)
expect_refusal("got '1e308'" "${GAME}" --screenshot "${shot}" --after 1e308)
expect_refusal("got '-1'" "${GAME}" --screenshot "${shot}" --after -1)
expect_refusal("--most-toppings takes a whole number from 0 to 41, got '99999999999999999999'"
               "${RUNNER}" "${SCENARIO}" --most-toppings 99999999999999999999)
expect_refusal("got '-5'" "${RUNNER}" "${SCENARIO}" --most-toppings -5)
expect_refusal("--seconds takes a number from 0.001 to 86400, got 'inf'" "${SOAK}" --seed 1 --seconds inf)
expect_refusal("--seed takes a whole number" "${SOAK}" --seed 1e3)
expect_refusal("--most-toppings takes a whole number from 0 to 41, got '42'" "${SOAK}" --seed 1 --most-toppings 42)
expect_refusal("--inputs takes a whole number from 1" "${FUZZ}" --inputs 1e3)
expect_refusal("--seed takes a whole number from 0" "${FUZZ}" --seed -1)
expect_refusal("got '99999999999x5'" "${PREVIEW}" "${shot}" 99999999999x5 none.svg)
expect_refusal("got '0x5'" "${PREVIEW}" "${shot}" 0x5 none.svg)

if(NOT problems STREQUAL "")
    message(FATAL_ERROR "Numbers taken that should have been refused:${problems}")
endif()
