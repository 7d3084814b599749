# Leaving a match before it ends: `quit` goes to the menu through the pause overlay and leaves
# exactly what a finished match leaves behind (the holdings line after it equals the one after
# returning from an end scene), in the fight as in the shopping; `restart` plays the same mode and level again from the start.
set(script ${CMAKE_CURRENT_BINARY_DIR}/leave_match.txt)
file(WRITE ${script} "seed 2
mode random
buy A cheapest 1
buy A cheapest 2
buy A cheapest 3
buy A cheapest 4
buy A cheapest 5
start
end
menu
mode two-players
buy A 中级骑士 1
buy B 中级骑士 2
buy A 中级骑士 3
buy B 中级骑士 4
buy A 中级骑士 5
buy B 中级骑士 1
buy A 中级骑士 2
buy B 中级骑士 3
buy A 中级骑士 4
buy B 中级骑士 5
start
wait 2
quit
mode ai Normal
buy A 高级骑士 1
restart
expect banner 轮到你 · 选一匹马
buy A 高级骑士 1
start
wait 1
quit
mode ai Hard
pause
quit
")
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${script})
run_fivelanes(out2 --headless --script ${script})
expect_same_output("${out1}" "${out2}")
expect_count("${out1}" "script line [0-9]+: (refused|expected)" 1)
# The fight of the restarted match cannot start while the computer still buys.
expect_count("${out1}" "script line 30: refused: the start button is not shown\n" 1)

string(REGEX MATCHALL "menu: [^\n]*\n" menus "${out1}")
list(LENGTH menus n)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected four holdings lines (menu, three quits), found ${n}:\n${out1}")
endif()
list(GET menus 0 finished)
foreach(m IN LISTS menus)
  if(NOT m STREQUAL finished)
    message(FATAL_ERROR "leaving a match left more behind than finishing one:\n${finished}${m}")
  endif()
endforeach()

# The restart is a fresh match of the same mode and level: the level is read again and the
# player's coins start over.
expect_count("${out1}" "info: 读到了配置文件,aiMode是Normal\n" 2)
expect_count("${out1}" "info: A购买高级骑士成功,剩余金币7\n" 2)
expect_count("${out1}" "result: " 1)
