# Plays tests/scenarios/match_screens.txt: every expectation on the banner, the cover and the end
# scene holds (an unmet one would fail the run), and the refused lines are the expected ones.
set(script ${SCENARIOS}/match_screens.txt)
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${script})
run_fivelanes(out2 --headless --script ${script})
expect_same_output("${out1}" "${out2}")

expect_count("${out1}" "script line [0-9]+: expected" 0)
expect_count("${out1}" "script line [0-9]+: refused" 4)
expect_count("${out1}" "script line 11: refused: no hand-off cover is shown\n" 1)
expect_count("${out1}" "script line 13: refused: lane 1's horse of A shows no tooltip \\(face down\\)\n" 1)
expect_count("${out1}" "script line 23: refused: the game is paused already\n" 1)
expect_count("${out1}" "script line 25: refused: the game is not paused\n" 1)
# The long press on a card looked and bought nothing: B's only purchase of 狂豚 is the pick.
expect_count("${out1}" "info: B购买狂豚成功" 1)
expect_count("${out1}" "lane [1-5]: [^\n]+\n" 5)
string(REGEX MATCH "lane 1: [^\n]*\nlane 2: [^\n]*\nlane 3: [^\n]*\nlane 4: [^\n]*\nlane 5: [^\n]*\nresult: [^\n]*\n$" tail "${out1}")
if(NOT tail)
  message(FATAL_ERROR "the lane lines do not come right before the result:\n${out1}")
endif()

# An expectation that does not hold fails the run and says what the screen shows.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/match_screens_unmet.txt
     "seed 3\nmode two-players\nexpect banner 轮到B队\n")
execute_process(COMMAND ${FIVELANES} --headless --script ${CMAKE_CURRENT_BINARY_DIR}/match_screens_unmet.txt
                OUTPUT_VARIABLE unmet RESULT_VARIABLE code)
if(code EQUAL 0 OR NOT unmet MATCHES "script line 3: expected: banner \"轮到B队\", but it reads \"轮到A队 · 选一匹马\"\n")
  message(FATAL_ERROR "an unmet expectation passed (exit ${code}):\n${unmet}")
endif()
