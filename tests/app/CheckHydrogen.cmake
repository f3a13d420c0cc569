# Hydrogen songs and kits on the command line as a user would give them: a demo song renders
# headless with what it could not carry over on stderr, saves as a project that opens again, and
# a kit's folder reads as a song with one channel per instrument.
set(demo "/usr/share/hydrogen/data/demo_songs/GM_kit_Jazzy.h2song")
set(kit "/usr/share/hydrogen/data/drumkits/GMRockKit")
execute_process(COMMAND ${PULSARO} --render ${WORK}/jazzy.wav ${demo}
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/jazzy.wav" OR NOT err MATCHES "not carried over: Swing")
  message(FATAL_ERROR "--render of a Hydrogen song exited with ${rc}: ${text} ${err}")
endif()
file(REMOVE "${WORK}/jazzy.qxp")
execute_process(COMMAND ${PULSARO} --save ${WORK}/jazzy.qxp ${demo} RESULT_VARIABLE rc ERROR_VARIABLE err)
execute_process(COMMAND ${PULSARO} --info ${WORK}/jazzy.qxp RESULT_VARIABLE rc2 OUTPUT_VARIABLE info ERROR_VARIABLE err2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT info MATCHES "\"title\": \"Jazzy\"" OR NOT err2 STREQUAL "")
  message(FATAL_ERROR "--save of a Hydrogen song: ${rc} ${err} / --info of the saved project: ${rc2} ${err2}")
endif()
execute_process(COMMAND ${PULSARO} --info ${kit} RESULT_VARIABLE rc OUTPUT_VARIABLE info ERROR_VARIABLE err)
string(JSON channels LENGTH "${info}" channels)
string(JSON first GET "${info}" channels 0 name)
if(NOT rc EQUAL 0 OR NOT channels EQUAL 18 OR NOT first STREQUAL "Kick")
  message(FATAL_ERROR "--info of a Hydrogen kit folder: ${rc} ${channels} channels, first ${first}: ${err}")
endif()
# Writing over the Hydrogen song itself is refused.
execute_process(COMMAND ${PULSARO} --save ${demo} ${demo} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "--save over the Hydrogen song was accepted")
endif()
