# Plays tests/scenarios/random_match.txt with the shipped binary: the random-mode match ends, the
# computer plays from its Easy level, the player's purchases and undo go through the repository
# (which logs none of them), and the seed replays byte for byte while another seed stocks and
# plays differently. Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(script ${SCENARIOS}/random_match.txt)
foreach(run 1 2 3)
  set(args --headless --script ${script})
  if(run EQUAL 3)
    list(APPEND args --seed 22)
  endif()
  execute_process(COMMAND ${FIVELANES} ${args}
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE code${run})
  if(NOT code${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code${run}}:\n${out${run}}\n${err${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs of the same script and seed differ:\n--- 1\n${out1}\n--- 2\n${out2}")
endif()
if(out1 STREQUAL out3)
  message(FATAL_ERROR "another seed played the same match:\n${out1}")
endif()

function(expect_count text count)
  string(REGEX MATCHALL "${text}" found "${out1}")
  list(LENGTH found n)
  if(NOT n EQUAL ${count})
    message(FATAL_ERROR "expected ${count} of \"${text}\", found ${n}:\n${out1}")
  endif()
endfunction()
expect_count("info: 读到了配置文件,aiMode是Easy\n" 1)
expect_count("info: PlayerInfo    B     Easy\n" 1)
expect_count("script line [0-9]+: refused" 1)
expect_count("script line 10: refused: team B is the computer\n" 1)
# Only the computer's purchases are logged; the player's and the undo are silent.
expect_count("info: A购买" 0)
expect_count("撤回" 0)
expect_count("info: AI购买[^\n]*成功,剩余金币" 5)
expect_count("info: FightReady\n" 1)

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
