# The end scene from the player's side and its ways on: the verdict after a win, a loss and a
# draw in each kind of mode; `next` after a win in the random mode plays the level the win has
# reached; `rematch` plays the same mode at the same level (in the random mode the level that
# was played, not the raised one).
include(${SCENARIOS}/support/scenario.cmake)
set(random_win "buy A cheapest 1
buy A cheapest 2
buy A cheapest 3
buy A cheapest 4
buy A cheapest 5
start
end
")
set(two_player_draw "")
foreach(lane 1 2 3 4 5)
  string(APPEND two_player_draw "buy A 中级骑士 ${lane}\nbuy B 中级骑士 ${lane}\n")
endforeach()
string(APPEND two_player_draw "start\nend\n")

# The random mode: won at Easy, the next level is Normal and `next` plays it; the rematch of the
# same win plays Easy again.
foreach(choice next rematch)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/end_choices_${choice}.txt)
  file(WRITE ${script} "seed 26\nmode random\n${random_win}expect end 胜利\nexpect end 下一关：Normal\n${choice}\n${random_win}")
  run_fivelanes(out1 --headless --script ${script})
  run_fivelanes(out2 --headless --script ${script})
  expect_same_output("${out1}" "${out2}")
  expect_count("${out1}" "script line [0-9]+: (refused|expected)" 0)
  expect_count("${out1}" "result: " 2)
  if(choice STREQUAL "next")
    set(level Normal)
  else()
    set(level Easy)
  endif()
  string(REGEX MATCH "PlayerInfo    B     Easy\n.*winner=A\n.*PlayerInfo    B     ${level}\n" order "${out1}")
  if(NOT order)
    message(FATAL_ERROR "${choice} after a win at Easy did not play ${level}:\n${out1}")
  endif()
endforeach()

# Against the computer: a loss, no next level, and the rematch plays the same level.
set(script ${CMAKE_CURRENT_BINARY_DIR}/end_choices_ai.txt)
file(WRITE ${script} "seed 4\nmode ai Hard\n${random_win}expect end 失败\nnext\nrematch\n${random_win}")
run_fivelanes(out --headless --script ${script})
expect_count("${out}" "script line [0-9]+: (refused|expected)" 1)
expect_count("${out}" "script line 11: refused: no next level is offered\n" 1)
expect_count("${out}" "info: PlayerInfo    B     Hard\n" 2)
string(REGEX MATCH "^[^\n]*\n(.*\n)?result: A=[0-9] B=[1-9] winner=B\n.*PlayerInfo    B     Hard\n.*result: [^\n]*\n$" order "${out}")
if(NOT order)
  message(FATAL_ERROR "the loss or its rematch at Hard is missing:\n${out}")
endif()

# Two players: a draw, then the rematch is a two-player match again, won by A.
set(script ${CMAKE_CURRENT_BINARY_DIR}/end_choices_two.txt)
file(READ ${SCENARIOS}/two_players_match.txt won)
string(REGEX REPLACE "^.*mode two-players\n" "" won "${won}")
file(WRITE ${script} "seed 11\nmode two-players\n${two_player_draw}expect end 平局\nexpect end 第3路：平局 · 伤害相同\nrematch\n${won}expect end A队获胜\n")
run_fivelanes(out --headless --script ${script})
expect_count("${out}" "script line [0-9]+: expected" 0)
expect_count("${out}" "result: A=0 B=0 winner=None\n" 1)
expect_count("${out}" "result: A=3 B=1 winner=A\n" 1)
expect_count("${out}" "info: 读到了配置文件,aiMode是Easy\n" 2)
expect_count("${out}" "AI" 0)
