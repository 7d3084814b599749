# Plays tests/scenarios/ai_hard_match.txt with the shipped binary: the match against the
# computer ends, the computer makes its five purchases (opening, middle moves, closing move),
# team B's line in the script is refused, and the seed replays byte for byte while another seed
# plays differently. Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(script ${SCENARIOS}/ai_hard_match.txt)
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${script})
run_fivelanes(out2 --headless --script ${script})
run_fivelanes(out3 --headless --script ${script} --seed 12)
expect_same_output("${out1}" "${out2}")
if(out1 STREQUAL out3)
  message(FATAL_ERROR "another seed played the same match:\n${out1}")
endif()

expect_count("${out1}" "info: 读到了配置文件,aiMode是Hard\n" 1)
expect_count("${out1}" "info: AI模式开始了:AI.GameAI\n" 1)
expect_count("${out1}" "info: PlayerInfo    B     Hard\n" 1)
expect_count("${out1}" "info: AI购买[^\n]*成功,剩余金币" 5)
expect_count("${out1}" "info: 开始最后一回合行为:\n" 1)
expect_count("${out1}" "script line 6: refused: team B is the computer\n" 1)
expect_count("${out1}" "info: FightReady\n" 1)
expect_count("${out1}" "warning: 进入对战阶段\n" 1)
string(REGEX MATCH "result: A=[0-9]+ B=[0-9]+ winner=(A|B|None)\n$" result "${out1}")
if(NOT result)
  message(FATAL_ERROR "no result line at the end:\n${out1}")
endif()
