# The game's web page, built by emscripten into <build>/page/: game.js and game.wasm, the resource
# tree packed as game.data (mounted at /resources), web/'s page, manifest and icons beside them,
# and the service worker that keeps them all for playing offline.
# Included from CMakeLists.txt in the browser build only.

set(BUBBLETEA_PAGE_DIR "${CMAKE_BINARY_DIR}/page")

file(GLOB bubbletea_web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/bubbletea-web/*.cpp")
add_executable(bubbletea-web ${bubbletea_web_sources})
target_link_libraries(bubbletea-web PRIVATE bubbletea_scene bubbletea_scenario bubbletea_sdl2 bubbletea_web
                      bubbletea_overlay bubbletea_session)
bubbletea_apply_executable(bubbletea-web)
add_dependencies(bubbletea-web bubbletea_resources)
# emscripten's HTML template step is broken in Debian's 3.1.6; our own page loads game.js.
set_target_properties(bubbletea-web PROPERTIES
    OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BUBBLETEA_PAGE_DIR}")
target_link_options(bubbletea-web PRIVATE
    "SHELL:--preload-file ${BUBBLETEA_RESOURCE_DIR}@/resources"
    # The scene's pools and the pictures' textures grow with play.
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # Our page starts the game and hears from it through the module object it passes.
    -sMODULARIZE=1 -sEXPORT_NAME=BubbleTea
    # page.js asks the game where its buttons are, for the page's tests.
    -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL's audio asks emscripten's page library to resume its audio context on the first
    # gesture, and calls the mixer through dynCall; a static SDL does not bring those functions
    # along by itself. The list is read from a
    # file, where no shell or make reads the '$' of the function's name.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/WebLibraryFunctions.json"
    # The canvas's backing store, which SDL sizes by the device's pixel ratio, capped for phones.
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/app/bubbletea-web/CanvasPixels.js"
    # SDL's renderer draws on WebGL 1 (OpenGL ES 2).
    -sMAX_WEBGL_VERSION=1
    # An out-of-range read aborts with a message instead of reading garbage.
    $<$<CONFIG:Debug>:-sASSERTIONS=2 -sSAFE_HEAP=1>)
# The packed resources change with assets/ without the code changing; relink then.
file(GLOB_RECURSE bubbletea_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET bubbletea-web APPEND PROPERTY LINK_DEPENDS ${bubbletea_asset_files}
             "${PROJECT_SOURCE_DIR}/cmake/WebLibraryFunctions.json"
             "${PROJECT_SOURCE_DIR}/app/bubbletea-web/CanvasPixels.js")

file(GLOB_RECURSE bubbletea_page_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
add_custom_target(bubbletea_page ALL
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/web" "${BUBBLETEA_PAGE_DIR}"
    DEPENDS ${bubbletea_page_files}
    COMMENT "Copying web/ to ${BUBBLETEA_PAGE_DIR}"
    VERBATIM)

# After everything else of the page: the worker's version is a digest of the page's files.
add_custom_target(bubbletea_service_worker ALL
    COMMAND "${CMAKE_COMMAND}" "-DPAGE=${BUBBLETEA_PAGE_DIR}"
            "-DTEMPLATE=${PROJECT_SOURCE_DIR}/app/bubbletea-web/service-worker.js"
            -P "${PROJECT_SOURCE_DIR}/cmake/ServiceWorker.cmake"
    COMMENT "Versioning the page's service worker"
    VERBATIM)
add_dependencies(bubbletea_service_worker bubbletea-web bubbletea_page)
