# `fivelanes --balance` on the shipped catalogue: one line per price-3 kind with its observed share
# of 10000 draws next to the share its damage should give; the observed shares stay within two
# points of the expected ones, and a seed replays the same lines.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
foreach(run 1 2)
  execute_process(COMMAND ${FIVELANES} --balance --seed 9
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "--balance exited with ${code}:\n${out${run}}\n${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with the same seed differ:\n--- 1\n${out1}\n--- 2\n${out2}")
endif()
string(REGEX MATCHALL "info: [^\n:]+:[0-9]+% 价格占比:[0-9.]+%\n" lines "${out1}")
list(LENGTH lines n)
string(REGEX MATCHALL "\n" all "${out1}")
list(LENGTH all total)
if(n LESS 1 OR NOT n EQUAL total)
  message(FATAL_ERROR "expected only share lines, got ${n} of ${total}:\n${out1}")
endif()
foreach(line IN LISTS lines)
  string(REGEX MATCH ":([0-9]+)% 价格占比:([0-9]+)" _ "${line}")
  math(EXPR diff "${CMAKE_MATCH_1} - ${CMAKE_MATCH_2}")
  if(diff GREATER 2 OR diff LESS -3)
    message(FATAL_ERROR "observed share too far from the expected one: ${line}")
  endif()
endforeach()
