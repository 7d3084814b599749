# Plays tests/scenarios/music_and_mute.txt twice: every `expect music` line holds (the run exits
# 0 only then), the two runs print the same, and the three matches end as the script intends.
include(${SCENARIOS}/support/scenario.cmake)
run_fivelanes(out1 --headless --script ${SCENARIOS}/music_and_mute.txt)
run_fivelanes(out2 --headless --script ${SCENARIOS}/music_and_mute.txt)
expect_same_output("${out1}" "${out2}")
expect_count("${out1}" "expected music" 0)
expect_count("${out1}" "refused" 0)
expect_count("${out1}" "result: A=3 B=1 winner=A\n" 1)
expect_count("${out1}" "result: A=0 B=0 winner=None\n" 1)
expect_count("${out1}" "result: A=0 B=[1-5] winner=B\n" 1)
