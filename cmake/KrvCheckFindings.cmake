# For the checks run as tests (cmake -P): krv_fail_on_findings(TOOL RESULT OUTPUT HEADING [FINDING ...])
# fails naming each finding under the heading, one a line. A tool that failed without any finding did not
# get to check anything: then its whole output tells why.
function(krv_fail_on_findings tool result output heading)
  set(findings ${ARGN})
  if(NOT result EQUAL 0 AND NOT findings)
    message(FATAL_ERROR "${tool} failed:\n${output}")
  endif()
  if(findings)
    list(JOIN findings "\n  " lines)
    message(FATAL_ERROR "${heading}:\n  ${lines}")
  endif()
endfunction()
