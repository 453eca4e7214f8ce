# The floors of the code, held by the build: a core target links no Qt Widgets, so <QWidget> is
# not found, and a guard folder searched first turns <QtWidgets/...> (reachable through Qt's
# common include folder) into an error as well.

set(ORVANE_LAYER_GUARD_DIR ${CMAKE_BINARY_DIR}/layer_guard)
file(WRITE ${ORVANE_LAYER_GUARD_DIR}/QtWidgets/qtwidgetsglobal.h
  "#error \"Qt Widgets in a core target: move the widget code to the presentation or libkit.so\"\n")

# Marks a target as core: its own sources cannot include Qt Widgets headers.
function(orvane_core_target target)
  target_include_directories(${target} BEFORE PRIVATE ${ORVANE_LAYER_GUARD_DIR})
endfunction()
