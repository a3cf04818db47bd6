# cmake -DLIBRARY_DIR=<folder> [-DSTAMP=<file>] -P CheckIncludes.cmake
#
# The include roots of a library (Qd.cmake) keep it from naming a higher layer's header as
# "page/PageBuilder.h"; a path relative to the including file could still reach one
# ("../page/PageBuilder.h"). This check fails for every include whose path, taken from the
# including file's folder, leaves the library's folder. Paths that stay inside (a subfolder
# naming its parent's header) pass.
if(NOT LIBRARY_DIR)
  message(FATAL_ERROR "CheckIncludes: LIBRARY_DIR is not set")
endif()
get_filename_component(root "${LIBRARY_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources "${root}/*.cpp" "${root}/*.h")
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  get_filename_component(folder "${source}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
    get_filename_component(target "${folder}/${path}" ABSOLUTE)
    string(FIND "${target}/" "${root}/" at)
    if(NOT at EQUAL 0)
      file(RELATIVE_PATH shown "${root}" "${source}")
      string(APPEND faults "\n  ${shown}: #include \"${path}\" leaves the library's folder")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that climb out of ${root}:${faults}\n"
    "Name a lower library's header from its include root (\"ui/Item.h\"); a higher "
    "library is reached through an interface declared low.")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
