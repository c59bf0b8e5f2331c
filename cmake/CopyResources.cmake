# Mirrors SOURCE into DESTINATION: run with
#   cmake -DSOURCE=<assets dir> -DDESTINATION=<resource dir> -P CopyResources.cmake
# The destination is recreated so files deleted from assets/ do not linger in the build tree,
# and a missing assets/ folder just yields an empty resource tree instead of a build error.

if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
    message(FATAL_ERROR "CopyResources.cmake needs -DSOURCE=... and -DDESTINATION=...")
endif()

file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")

if(IS_DIRECTORY "${SOURCE}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${SOURCE}" "${DESTINATION}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Copying ${SOURCE} to ${DESTINATION} failed (${result})")
    endif()
endif()
