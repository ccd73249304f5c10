# Runs in cpack's staging tree before the package is made, to give it Debian's layout: the
# game in /usr/games, manual pages and changelogs compressed with gzip -9n (no time stamp).
# cpack runs it for every generator; a tarball, say, keeps the prefix install's layout.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin")
foreach(bin IN LISTS staged)
    get_filename_component(usr "${bin}" DIRECTORY)
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${bin}/tanglepath" "${usr}/games/tanglepath")
    file(REMOVE_RECURSE "${bin}")
endforeach()

file(GLOB_RECURSE docs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*/*.6"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/*/changelog")
foreach(file IN LISTS docs)
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip ${file} failed")
    endif()
endforeach()
