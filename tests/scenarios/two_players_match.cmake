# Plays tests/scenarios/two_players_match.txt with the shipped binary twice and checks that the
# output is exactly the expected log and result, the same byte for byte in both runs.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${SCENARIOS}/two_players_match.txt)
run_fivelanes(out2 --headless --script ${SCENARIOS}/two_players_match.txt)
expect_same_output("${out1}" "${out2}")
file(READ ${SCENARIOS}/two_players_match.expected expected)
if(NOT out1 STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/two_players_match.actual "${out1}")
  message(FATAL_ERROR "the output differs from two_players_match.expected "
                      "(actual output in ${CMAKE_CURRENT_BINARY_DIR}/two_players_match.actual):\n${out1}")
endif()
string(REGEX MATCH "result: [^\n]*\n$" result "${out1}")
if(NOT result STREQUAL "result: A=3 B=1 winner=A\n")
  message(FATAL_ERROR "unexpected result line: ${result}")
endif()
