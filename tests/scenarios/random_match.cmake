# Plays tests/scenarios/random_match.txt with the shipped binary: the random-mode match ends, the
# computer plays from its Easy level, the player's purchases and undo go through the repository
# (which logs none of them), and the seed replays byte for byte while another seed stocks and
# plays differently. Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(script ${SCENARIOS}/random_match.txt)
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${script})
run_fivelanes(out2 --headless --script ${script})
run_fivelanes(out3 --headless --script ${script} --seed 22)
expect_same_output("${out1}" "${out2}")
if(out1 STREQUAL out3)
  message(FATAL_ERROR "another seed played the same match:\n${out1}")
endif()

expect_count("${out1}" "info: 读到了配置文件,aiMode是Easy\n" 1)
expect_count("${out1}" "info: PlayerInfo    B     Easy\n" 1)
expect_count("${out1}" "script line [0-9]+: refused" 1)
expect_count("${out1}" "script line 10: refused: team B is the computer\n" 1)
# Only the computer's purchases are logged; the player's and the undo are silent.
expect_count("${out1}" "info: A购买" 0)
expect_count("${out1}" "撤回" 0)
expect_count("${out1}" "info: AI购买[^\n]*成功,剩余金币" 5)
expect_count("${out1}" "info: FightReady\n" 1)

# The random mode's starting level comes from the mode line.
file(READ ${script} text)
string(REPLACE "mode random\n" "mode random Hard\n" text "${text}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/random_match_hard.txt "${text}")
execute_process(COMMAND ${FIVELANES} --headless --script ${CMAKE_CURRENT_BINARY_DIR}/random_match_hard.txt
                OUTPUT_VARIABLE hard RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT hard MATCHES "info: PlayerInfo    B     Hard\n")
  message(FATAL_ERROR "mode random Hard did not play at Hard (exit ${code}):\n${hard}")
endif()

string(REGEX MATCH "result: A=[0-9]+ B=[0-9]+ winner=(A|B|None)\n$" result "${out1}")
if(NOT result)
  message(FATAL_ERROR "no result line at the end:\n${out1}")
endif()
