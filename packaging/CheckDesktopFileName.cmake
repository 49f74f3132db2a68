# Checks that the program entry SOURCE names the desktop entry APP_ID, i.e. that it
# calls QGuiApplication::setDesktopFileName(QStringLiteral("<APP_ID>")).
#   cmake -DSOURCE=app/main.cpp -DAPP_ID=... -P CheckDesktopFileName.cmake
file(READ "${SOURCE}" text)
string(REGEX MATCH "setDesktopFileName\\(QStringLiteral\\(\"([^\"]*)\"\\)\\)" call "${text}")
if(NOT call)
  message(FATAL_ERROR "${SOURCE} does not call setDesktopFileName(QStringLiteral(\"...\"))")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
  message(FATAL_ERROR "${SOURCE} sets the desktop file name \"${CMAKE_MATCH_1}\", "
                      "the installed desktop entry is \"${APP_ID}.desktop\"")
endif()
message(STATUS "desktop file name \"${APP_ID}\" agrees")
