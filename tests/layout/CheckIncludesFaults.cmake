# The include checker on a small tree written here: one fault of each kind beside includes that
# are in order. Every fault must be reported, and nothing else.
# Usage: cmake -DCHECKER=<CheckIncludes.cmake> -DWORK=<scratch folder> -P CheckIncludesFaults.cmake
cmake_minimum_required(VERSION 3.25)
set(tree "${WORK}/include-faults")
file(REMOVE_RECURSE "${tree}")

# source(<file> <include line>...)
function(source name)
  list(JOIN ARGN "\n" text)
  file(WRITE "${tree}/${name}" "${text}\n")
endfunction()
set(q "\"")
source(platform/File.h     "#include <vector>" "#include <sys/stat.h>")
source(song/Song.h         "#include ${q}platform/File.h${q}" "#include <QString>")
source(engine/Mix.cpp      "#include ${q}engine/Mix.h${q}" "#include ${q}song/Song.h${q}" "#include ${q}import/Loader.h${q}")
source(engine/Mix.h        "  #  include ${q}../import/Loader.h${q}")
source(import/Loader.h     "#include ${q}engine/Mix.h${q}" "#include ${q}sywave/SywavePublic.h${q}")
source(midi/Clock.cpp      "#include ${q}automation/Events.h${q}" "#include ${q}plugins/Host.h${q}")
source(automation/Events.h "#include ${q}midi/Clock.h${q}")
source(plugins/Host.h      "#include ${q}ui/Wheel.h${q}" "#include ${q}sywave/Render.h${q}")
source(ui/Wheel.h          "#include ${q}ui/Theme.h${q}" "#include ${q}song/Song.h${q}")
source(sywave/Render.h     "#include ${q}Tables.h${q}")
source(sywave/SywavePublic.h "#include <cstdint>")
source(app/Main.cpp        "#include ${q}ui/Wheel.h${q}" "#include ${q}session/Session.h${q}" "#include <QWidget>")
source(session/Session.h   "#include ${q}app/Main.h${q}" "#include ${q}import/Loader.h${q}")
source(gadgets/Knob.h      "#include ${q}song/Song.h${q}")
source(app/GuiMain.cpp     "#include ${q}mainwindow/Window.h${q}" "#include ${q}skin/Skin.h${q}")
source(mainwindow/Window.h "#include ${q}app/Settings.h${q}")
source(skin/Skin.h         "#include ${q}app/Settings.h${q}")
source(app/Splash.cpp      "#include ${q}skin/Skin.h${q}")

set(expected
  "app/Splash.cpp: includes skin while skin/Skin.h includes app: both ways on one level"
  "automation/Events.h: includes midi while midi/Clock.cpp includes automation: both ways on one level"
  "engine/Mix.cpp: includes import/Loader.h: engine is below import"
  "engine/Mix.h: includes import/Loader.h: engine is below import"
  "gadgets/Knob.h: the folder 'gadgets' has no place in the dependency order"
  "plugins/Host.h: includes sywave/Render.h: only the top level uses sywave"
  "plugins/Host.h: includes ui/Wheel.h: only the top level uses ui"
  "session/Session.h: includes app/Main.h: session is below app"
  "song/Song.h: includes <QString>: the core is free of Qt"
  "ui/Wheel.h: includes song/Song.h: ui is self-contained")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -P ${CHECKER}
                RESULT_VARIABLE rc ERROR_VARIABLE out OUTPUT_VARIABLE out2)
string(REGEX MATCHALL "[^\n]*: [^\n]*" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^CMake Error|^  [0-9]+ include")
list(SORT lines)
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a tree with faults:\n${out}")
endif()
if(NOT lines STREQUAL expected)
  list(JOIN lines "\n" got)
  list(JOIN expected "\n" want)
  message(FATAL_ERROR "the checker reported\n${got}\ninstead of\n${want}")
endif()
