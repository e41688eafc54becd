# cmake -DASSETS=folder -DSTAMP=file -P AssetStamp.cmake: writes each file's name, size and time
# into the stamp, touching it only when that listing differs, so the page is packaged again
# exactly when an asset changed
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT files)
set(listing "")
foreach(file ${files})
  file(SIZE ${ASSETS}/${file} size)
  file(TIMESTAMP ${ASSETS}/${file} time "%Y-%m-%dT%H:%M:%S.%f" UTC)
  string(APPEND listing "${file} ${size} ${time}\n")
endforeach()
set(previous "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} previous)
endif()
if(NOT listing STREQUAL previous)
  file(WRITE ${STAMP} "${listing}")
endif()
