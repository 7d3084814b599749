# Pictures for reviewing the board at a glance, at 1920x1080 and in a phone's 844x390 window:
# the menu, shopping with a tooltip (screenshot_tooltip.txt), a fight with the tie lock and the
# status icons (screenshot_marks.txt), a fight with kills, a score and a pulsing plate
# (screenshot_kill_score.txt) and the end scene (screenshot_end.txt). They go to shots/ in the
# build folder. A build without the window backend says so and is skipped.
include(${SCENARIOS}/support/scenario.cmake)
set(dir ${CMAKE_CURRENT_BINARY_DIR}/shots)
file(MAKE_DIRECTORY ${dir})

function(check_png file)
  file(READ ${file} head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is not a PNG")
  endif()
  file(SIZE ${file} size)
  if(size LESS 20000)
    message(FATAL_ERROR "${file} is too small (${size} bytes) to hold a drawn scene")
  endif()
endfunction()

execute_process(COMMAND ${FIVELANES} --screenshot ${dir}/probe.png --scene 0 --frames 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(err MATCHES "This build has no window")
  message(STATUS "no window backend in this build: skipped")
  return()
endif()

foreach(size 1920x1080 844x390)
  run_fivelanes(out --screenshot ${dir}/menu-${size}.png --size ${size} --scene 0 --frames 30)
  check_png(${dir}/menu-${size}.png)
  foreach(shot tooltip marks kill_score end)
    set(frames 2)
    if(shot STREQUAL "end")
      set(frames 90)  # the scores' closing animation
    endif()
    run_fivelanes(out --screenshot ${dir}/${shot}-${size}.png --size ${size}
                  --script ${SCENARIOS}/screenshot_${shot}.txt --frames ${frames})
    check_png(${dir}/${shot}-${size}.png)
  endforeach()
endforeach()
