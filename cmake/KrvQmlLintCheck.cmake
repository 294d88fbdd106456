# Run as a test: cmake -DBUILD_DIR=... -DTARGET=... [-DTOLERATED=A.qml,B.qml] -P KrvQmlLintCheck.cmake
# Builds a QML module's qmllint target, so the check sees the module with exactly the import paths and type
# information its build gives it, and fails naming every warning and error qmllint prints. Findings in the
# files named in TOLERATED are counted but let the check pass; qmllint's notes (Info) never fail it.

execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

# A finding is a line of its own: "Warning: ..." or "Error: ...", or a syntax error that starts with its
# file's place. The quoted source lines under a finding are neither.
string(REPLACE ";" "," output "${output}")
string(REGEX MATCHALL "(^|\n)((Warning|Error): |[^ \n]+\\.qml:[0-9]+:[0-9]+: )[^\n]*" findings "${output}")
list(TRANSFORM findings STRIP)

set(failing ${findings})
string(REPLACE "," ";" tolerated "${TOLERATED}")
foreach(file IN LISTS tolerated)
  string(REPLACE "." "\\." pattern "/${file}:")
  list(FILTER failing EXCLUDE REGEX "${pattern}")
endforeach()

# qmllint fails on the tolerated findings too: a failure they explain is none.
if(findings AND NOT failing)
  set(result 0)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/KrvCheckFindings.cmake)
krv_fail_on_findings(${TARGET} "${result}" "${output}" qmllint ${failing})
list(LENGTH findings left)
message(STATUS "qmllint: no findings outside the tolerated files, ${left} in ${TOLERATED}")
