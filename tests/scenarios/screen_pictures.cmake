# Renders the pictures of what the match screens tell a player, one per script in screens/ (the
# banner in each phase, the hand-off cover, a card back, a dimmed card with its message, tooltips
# at the screen's edges, the pause overlay, the lane summary, the end scene after a win, a loss
# and a draw). Each must play as written (only the dimmed card's tap is refused) and save a
# picture of the whole screen.
# The pictures stay in the test's build folder for review.
file(GLOB scripts ${SCENARIOS}/screens/*.txt)
foreach(script ${scripts})
  get_filename_component(name ${script} NAME_WE)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/screen_${name}.png)
  file(REMOVE ${png})
  execute_process(COMMAND ${FIVELANES} --screenshot ${png} --script ${script}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(err MATCHES "This build has no window")
    message(STATUS "no window backend in this build: skipped")
    return()
  endif()
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: --screenshot exited with ${code}:\n${out}\n${err}")
  endif()
  # The dimmed card's tap is meant to be refused for too few coins.
  string(REGEX REPLACE "script line [0-9]+: refused: too few coins[^\n]*\n" "" rest "${out}")
  if(rest MATCHES "script line [0-9]+: (refused|expected)")
    message(FATAL_ERROR "${name}: the script did not play as written:\n${out}")
  endif()
  file(SIZE ${png} size)
  if(size LESS 20000)
    message(FATAL_ERROR "${name}: the picture is too small to show a screen (${size} bytes)")
  endif()
endforeach()
