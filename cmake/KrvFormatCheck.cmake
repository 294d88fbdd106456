# Run as a test: cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P KrvFormatCheck.cmake
# Fails naming every tracked C++ file that clang-format would change.

if(NOT CLANG_FORMAT)
  message(NOTICE "clang-format not found: formatting not checked (scripts/install-deps.sh installs it)")
  return()
endif()

set(folders src tests bench fuzz tools)
execute_process(
  COMMAND git ls-files -- ${folders}
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE tracked
  RESULT_VARIABLE listed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "cannot list the tracked files: ${SOURCE_DIR} is not a git checkout")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
list(FILTER tracked INCLUDE REGEX "\\.(cpp|h)$")

# One run over all files; each finding starts with its file's name.
execute_process(
  COMMAND ${CLANG_FORMAT} --dry-run --Werror ${tracked}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE result
  ERROR_VARIABLE findings)
string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" unformatted "${findings}")
list(TRANSFORM unformatted REPLACE ":[0-9]+:[0-9]+: error$" "")
list(REMOVE_DUPLICATES unformatted)
include(${CMAKE_CURRENT_LIST_DIR}/KrvCheckFindings.cmake)
krv_fail_on_findings(clang-format "${result}" "${findings}" "not formatted (run clang-format -i on them)"
  ${unformatted})
list(LENGTH tracked checked)
message(STATUS "${checked} files formatted")
