# Helpers of the scenario scripts, which run the shipped binary (-DFIVELANES=<binary>).

# Runs the binary with the given arguments; the output goes to <out_var>. Any exit code but 0
# fails the test with the run's output.
function(run_fivelanes out_var)
  execute_process(COMMAND ${FIVELANES} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "fivelanes ${ARGN} exited with ${code}:\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Two runs of the same script and seed must print the same, byte for byte.
function(expect_same_output first second)
  if(NOT "${first}" STREQUAL "${second}")
    message(FATAL_ERROR "two runs of the same script and seed differ:\n--- 1\n${first}\n--- 2\n${second}")
  endif()
endfunction()

# <text> (a regular expression) stands exactly <count> times in <output>.
function(expect_count output text count)
  string(REGEX MATCHALL "${text}" found "${output}")
  list(LENGTH found n)
  if(NOT n EQUAL ${count})
    message(FATAL_ERROR "expected ${count} of \"${text}\", found ${n}:\n${output}")
  endif()
endfunction()
