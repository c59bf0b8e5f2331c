# Writes the page's service worker, PAGE/service-worker.js, from TEMPLATE: it keeps every other
# file of the page for playing offline, and its version is a digest of them all, so that a build
# that changes any of them is a new worker, which replaces the old one and its cache. The file is
# written only when it changes.
#   cmake -DPAGE=<dir> -DTEMPLATE=<file> -P ServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PAGE}" "${PAGE}/*")
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(digests "")
# The page's address itself, as a player opens it, besides its index.html.
set(PAGE_FILES "\"./\"")
foreach(file IN LISTS files)
    file(SHA256 "${PAGE}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND PAGE_FILES ",\n  \"${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 PAGE_VERSION)
configure_file("${TEMPLATE}" "${PAGE}/service-worker.js" @ONLY)
