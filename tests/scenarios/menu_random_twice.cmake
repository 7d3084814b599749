# Two random-mode matches in a row through the menu, with a return to the menu between them and
# after the second: team A wins the first (seed 26), so the second plays one level higher; the
# menu holds the same objects and only the run's own services after each match; the run replays
# byte for byte. Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(match "mode random
buy A cheapest 1
buy A cheapest 2
buy A cheapest 3
buy A cheapest 4
buy A cheapest 5
start
end
menu
")
set(script ${CMAKE_CURRENT_BINARY_DIR}/menu_random_twice.txt)
file(WRITE ${script} "seed 26\n${match}${match}")

include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${script})
run_fivelanes(out2 --headless --script ${script})
expect_same_output("${out1}" "${out2}")

# Both matches went through the menu's record: random mode, the computer as team B.
expect_count("${out1}" "info: 读到了配置文件,aiMode是Easy\n" 2)
# The first at the starting level, won by A; the level rises and the second plays at Normal.
string(REGEX MATCHALL "result: [^\n]*\n" results "${out1}")
list(LENGTH results n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "expected two result lines, found ${n}:\n${out1}")
endif()
list(GET results 0 first)
if(NOT first MATCHES "winner=A")
  message(FATAL_ERROR "the first match was meant to be won by A: ${first}")
endif()
string(REGEX MATCH "PlayerInfo    B     Easy\n.*result: .*PlayerInfo    B     Normal\n" order "${out1}")
if(NOT order)
  message(FATAL_ERROR "the second match did not play one level higher:\n${out1}")
endif()

# After each match: the same holdings, and no service of the finished match.
string(REGEX MATCHALL "menu: [^\n]*\n" menus "${out1}")
list(LENGTH menus n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "expected two menu lines, found ${n}:\n${out1}")
endif()
list(GET menus 0 m1)
list(GET menus 1 m2)
if(NOT m1 STREQUAL m2)
  message(FATAL_ERROR "the menu holds more after the second match:\n${m1}${m2}")
endif()
if(NOT m1 MATCHES "0 routines, services: BGM Cores::PlayModeConfig Services::EventSystem Services::SceneController\n$")
  message(FATAL_ERROR "services of a finished match are left behind: ${m1}")
endif()
