# Checks the includes of one layer (a folder of the code) and touches STAMP when they are sound:
#   cmake -DROOT=<checkout> -DLAYER=<folder> -DREACHABLE=<folder>|<folder>... \
#         -DSTANDARD_ONLY=<bool> -DSTAMP=<file> -P CheckLayer.cmake
# A quoted include must name a header of a reachable folder (the layer's own, or one of the
# layers it links). With STANDARD_ONLY, an angle-bracket include must be a standard library
# header: a third-party one (SDL2, Box2D, SQLite, ...) has a slash or an extension in its name.
string(REPLACE "|" ";" reachable "${REACHABLE}")
file(GLOB_RECURSE files "${ROOT}/${LAYER}/*.h" "${ROOT}/${LAYER}/*.cpp")

set(problems)
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "include[ \t]*\"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            set(found FALSE)
            foreach(folder IN LISTS reachable)
                string(FIND "${header}" "${folder}/" at)
                if(at EQUAL 0)
                    set(found TRUE)
                    break()
                endif()
            endforeach()
            if(NOT found)
                list(APPEND problems "${shown} includes \"${header}\", which ${LAYER}/ cannot reach")
            endif()
        elseif(STANDARD_ONLY AND line MATCHES "include[ \t]*<([^>]+)>")
            if(CMAKE_MATCH_1 MATCHES "[/.]")
                list(APPEND problems "${shown} includes <${CMAKE_MATCH_1}>; ${LAYER}/ takes only the standard library")
            endif()
        endif()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " listed)
    string(REPLACE ";" ", " folders "${reachable}")
    message(FATAL_ERROR "Includes that run the wrong way:\n  ${listed}\n"
                        "${LAYER}/ may include the standard library and: ${folders}")
endif()
file(WRITE "${STAMP}" "")
