# Faults from outside the game, each tried on the real binary: broken or missing picture, sound
# and font files, an oversized picture, no sound device, no display, an unknown video driver.
# Each must give its one clear message and either go on (a placeholder for the picture, silence
# for the sound: the screenshot is still saved, exit 0) or stop cleanly with a failure code.
# Run with -DFIVELANES=<binary> -DSCENARIOS=<this folder>.
cmake_policy(SET CMP0007 NEW)  # the table keeps its empty fields
set(root "${CMAKE_CURRENT_BINARY_DIR}/outside_faults")
file(REMOVE_RECURSE "${root}")

# Overlays: a picture and a sound that are not what their names say, an empty picture, a
# manifest naming files that are not there, an SVG of 50,000 shapes.
file(WRITE "${root}/corrupt/textures/ui/MenuBackground.svg" "<svg><<<not a picture")
file(WRITE "${root}/corrupt/textures/ui/Title.svg" "")
file(WRITE "${root}/corrupt/sounds/calm.wav" "RIFF....WAVEnot a sound")
file(READ "${SCENARIOS}/../../assets/manifest.json" manifest)
string(REPLACE "textures/ui/MenuBackground.svg" "textures/ui/no_such_picture.svg" manifest
               "${manifest}")
string(REPLACE "sounds/calm.wav" "sounds/no_such_sound.wav" manifest "${manifest}")
file(WRITE "${root}/missing/manifest.json" "${manifest}")
string(REPEAT "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"1080\" fill=\"#336699\"/>\n" 50000
       shapes)
file(WRITE "${root}/heavy/textures/ui/MenuBackground.svg"
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\">\n${shapes}</svg>\n")
file(WRITE "${root}/bad_font.ttf" "not a font")

# name | extra arguments (comma-separated) | environment | expected exit code | what the output
# must say (patterns separated by &)
set(cases
    "corrupt_files|--assets,${root}/corrupt||0|cannot load picture MenuBackground[^\n]*Couldn't parse&cannot load picture Title&cannot load sound calm"
    "missing_files|--assets,${root}/missing||0|cannot load picture MenuBackground[^\n]*no_such_picture.svg&cannot load sound calm[^\n]*no_such_sound.wav"
    "heavy_picture|--assets,${root}/heavy||0|picture MenuBackground [^\n]*is not drawn: it has 50001 elements"
    "corrupt_font||FIVELANES_FONT=${root}/bad_font.ttf|1|no usable font: FIVELANES_FONT names cannot open [^\n]*bad_font.ttf"
    "missing_font||FIVELANES_FONT=${root}/no_such_font.ttc|1|no usable font: FIVELANES_FONT names cannot open [^\n]*no_such_font.ttc"
    "no_sound_device||SDL_AUDIODRIVER=nonexistent|0|no sound device, the game runs silent"
    "unknown_video_driver||SDL_VIDEODRIVER=bogus|1|SDL video: bogus not available")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 args)
  list(GET fields 2 env)
  list(GET fields 3 want_code)
  list(GET fields 4 want_text)
  string(REPLACE "," ";" args "${args}")
  set(png "${root}/${name}.png")
  string(TIMESTAMP begin "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${FIVELANES} --screenshot "${png}"
                          --frames 30 ${args}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 60)
  string(TIMESTAMP end "%s")
  if(err MATCHES "This build has no window")
    message(STATUS "no window backend in this build: skipped")
    return()
  endif()
  set(all "${out}${err}")
  if(NOT code STREQUAL want_code)
    message(FATAL_ERROR "${name}: exited with ${code} (expected ${want_code}), output:\n${all}")
  endif()
  string(REPLACE "&" ";" wants "${want_text}")
  foreach(want ${wants})
    if(NOT all MATCHES "${want}")
      message(FATAL_ERROR "${name}: the output does not say \"${want}\":\n${all}")
    endif()
  endforeach()
  math(EXPR seconds "${end} - ${begin}")
  if(seconds GREATER 20)
    message(FATAL_ERROR "${name}: took ${seconds} s")
  endif()
  if(want_code EQUAL 0 AND NOT EXISTS "${png}")
    message(FATAL_ERROR "${name}: went on but saved no picture:\n${all}")
  endif()
  if(NOT want_code EQUAL 0 AND all MATCHES "Segmentation|Aborted|sanitizer")
    message(FATAL_ERROR "${name}: crashed:\n${all}")
  endif()
endforeach()

# The window with no display at all: a clear refusal, not a window nobody can see. SDL would fall
# back on its offscreen driver when none is named.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER --unset=WAYLAND_DISPLAY
                        DISPLAY=:987 ${FIVELANES}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 60)
if(NOT err MATCHES "This build has no window")
  if(NOT code EQUAL 1 OR NOT err MATCHES "no display to open the window on")
    message(FATAL_ERROR "no display: exited with ${code}:\n${out}\n${err}")
  endif()
endif()
file(REMOVE_RECURSE "${root}")
