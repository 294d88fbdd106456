# Run as a test: cmake -DBUILD_DIR=... -DTARGET=... -P KrvQmlLintCheck.cmake
# Builds a QML module's qmllint target, so the check sees the module with exactly the import paths and type
# information its build gives it, and fails naming every warning and error qmllint prints; qmllint's notes
# (Info) never fail it.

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

include(${CMAKE_CURRENT_LIST_DIR}/KrvCheckFindings.cmake)
krv_fail_on_findings(${TARGET} "${result}" "${output}" qmllint ${findings})
message(STATUS "qmllint: no findings")
