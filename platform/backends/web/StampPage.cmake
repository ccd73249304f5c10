# Finishes the page folder after the program is linked: the service worker, versioned by a
# hash of every file it keeps, and a gzip copy of each text and program file beside it, for a
# server that sends those to a browser that takes them.
#   cmake -DPAGE_DIR=... -DWORKER=...ServiceWorker.js -P StampPage.cmake
set(kept index.html tanglepath.js tanglepath.wasm manifest.webmanifest)
set(digests "")
foreach(file ${kept})
    file(SHA256 "${PAGE_DIR}/${file}" digest)
    string(APPEND digests "${digest}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 TANGLEPATH_PAGE_VERSION)
configure_file("${WORKER}" "${PAGE_DIR}/service-worker.js" @ONLY)

foreach(file ${kept} service-worker.js)
    execute_process(COMMAND gzip -9 -n -k -f "${PAGE_DIR}/${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
endforeach()
