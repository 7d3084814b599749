# Plays tests/scenarios/screenshot_fight.txt and saves the board in mid-fight as a PNG through
# --screenshot; a build without the window backend says so and is skipped.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(png ${CMAKE_CURRENT_BINARY_DIR}/screenshot_fight.png)
file(REMOVE ${png})
execute_process(
  COMMAND ${FIVELANES} --screenshot ${png} --script ${SCENARIOS}/screenshot_fight.txt --frames 5
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE code)
if(err MATCHES "This build has no window")
  message(STATUS "no window backend in this build: skipped")
  return()
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "--screenshot with a script exited with ${code}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "进入对战阶段")
  message(FATAL_ERROR "the script did not reach the fight:\n${out}")
endif()
file(SIZE ${png} size)
# A drawn 1920x1080 board compresses to well over 100 KB; a blank frame to a few KB.
if(size LESS 100000)
  message(FATAL_ERROR "the picture is too small to hold the board (${size} bytes)")
endif()
file(READ ${png} head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${head}")
endif()
