# Runs the sanitizer probe once for each fault and checks how it ended:
#   cmake -DPROBE=path -DEXIT_STATUS=N -P CheckSanitizerProbe.cmake
foreach(fault undefined float-cast address leak)
    execute_process(COMMAND "${PROBE}" ${fault}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL EXIT_STATUS)
        message(FATAL_ERROR "probe '${fault}' exited with ${status}, not the sanitizers' ${EXIT_STATUS}:\n${out}${err}")
    endif()
    # ASan and LSan close with a summary; UBSan, halting at once, only with its report line.
    if(NOT err MATCHES "SUMMARY: [A-Za-z]+Sanitizer|: runtime error: ")
        message(FATAL_ERROR "probe '${fault}' ended without a sanitizer report:\n${err}")
    endif()
endforeach()

# UBSan must halt on its first report: a run that goes on past undefined behaviour proves nothing.
execute_process(COMMAND "${PROBE}" undefined OUTPUT_QUIET ERROR_VARIABLE err)
if(err MATCHES "after the first overflow")
    message(FATAL_ERROR "UBSan recovered from its first report:\n${err}")
endif()

# A clean run still exits 0.
execute_process(COMMAND "${PROBE}" none RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the probe without a fault exited with ${status}")
endif()
