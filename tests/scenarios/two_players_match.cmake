# Plays tests/scenarios/two_players_match.txt with the shipped binary twice and checks that the
# output is exactly the expected log and result, the same byte for byte in both runs.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
foreach(run 1 2)
  execute_process(
    COMMAND ${FIVELANES} --headless --script ${SCENARIOS}/two_players_match.txt
    OUTPUT_VARIABLE out${run}
    ERROR_VARIABLE err${run}
    RESULT_VARIABLE code${run})
  if(NOT code${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code${run}}:\n${out${run}}\n${err${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs of the same script and seed differ:\n--- 1\n${out1}\n--- 2\n${out2}")
endif()
file(READ ${SCENARIOS}/two_players_match.expected expected)
if(NOT out1 STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/two_players_match.actual "${out1}")
  message(FATAL_ERROR "the output differs from two_players_match.expected "
                      "(actual output in ${CMAKE_CURRENT_BINARY_DIR}/two_players_match.actual):\n${out1}")
endif()
string(REGEX MATCH "result: [^\n]*\n$" result "${out1}")
if(NOT result STREQUAL "result: A=3 B=2 winner=A\n")
  message(FATAL_ERROR "unexpected result line: ${result}")
endif()
