# Runs `pulsaro --info` on a six-bar beat-grid file and checks the song built from it: title from
# the file name, tempo and 64 steps from the grid, the slices of bars 5 and 6 in pattern 2 with
# playlist mode on, the names from the grid.
execute_process(COMMAND ${PULSARO} --info ${GRID} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pulsaro --info exited with ${rc}")
endif()
string(JSON title GET "${out}" title)
string(JSON tempo GET "${out}" tempo)
string(JSON steps GET "${out}" notesPerPattern)
string(JSON mode GET "${out}" playlistMode)
string(JSON channels LENGTH "${out}" channels)
string(JSON name GET "${out}" channels 2 name)
string(JSON step GET "${out}" channels 5 patterns 2 Flags 16)
if(NOT title STREQUAL "named-six-bars" OR NOT tempo EQUAL 100 OR NOT steps EQUAL 64 OR NOT mode OR
   NOT channels EQUAL 6 OR NOT name STREQUAL "Snare" OR NOT step EQUAL 1)
  message(FATAL_ERROR "unexpected song from the grid: title ${title}, tempo ${tempo}, steps ${steps}, "
                      "playlist mode ${mode}, channels ${channels}, channel 3 ${name}, channel 6 pattern 2 step 16 ${step}")
endif()
