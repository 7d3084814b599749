# Refusals at the command line: a refused data file makes `--balance` exit with a failure after
# saying why, and `--seed` refuses what the script's `seed` line refuses instead of clamping it.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
set(dir "${CMAKE_CURRENT_BINARY_DIR}/data_errors_overlay")
file(REMOVE_RECURSE "${dir}")
file(WRITE "${dir}/data/HorseSO.json" "{\"baseHorse\": \"初级骑士\", \"horses\": []}")
execute_process(COMMAND ${FIVELANES} --balance --assets "${dir}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
file(REMOVE_RECURSE "${dir}")
if(code EQUAL 0 OR NOT out MATCHES "error: [^\n]*HorseSO.json[^\n]*baseHorse")
  message(FATAL_ERROR "--balance on a refused catalogue exited with ${code}:\n${out}\n${err}")
endif()

foreach(seed -1 18446744073709551616 7x)
  execute_process(COMMAND ${FIVELANES} --headless --seed ${seed}
                          --script "${SCENARIOS}/two_players_match.txt"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 2 OR NOT err MATCHES "is not a seed")
    message(FATAL_ERROR "--seed ${seed} exited with ${code}:\n${out}\n${err}")
  endif()
endforeach()
