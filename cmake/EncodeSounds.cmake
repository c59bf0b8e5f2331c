# Encodes every clip in FOLDER as Ogg Vorbis beside it, with the sox program SOX, and removes the
# WAV it came from: what the browser build downloads. Run with cmake -P.
#   cmake -DSOX=/usr/bin/sox -DFOLDER=<build>/sounds -P EncodeSounds.cmake
# Quality 2 (about 64 kbit/s for our mono clips) keeps the synthesised tunes clean.
file(GLOB clips "${FOLDER}/*.wav")
foreach(clip IN LISTS clips)
    string(REGEX REPLACE "\\.wav$" ".ogg" encoded "${clip}")
    execute_process(COMMAND "${SOX}" "${clip}" -C 2 "${encoded}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "sox could not encode ${clip}")
    endif()
    file(REMOVE "${clip}")
endforeach()
