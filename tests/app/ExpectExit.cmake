# SPDX-License-Identifier: MIT
# Runs a program and checks how it ends: its exit status, and exactly one line on
# stderr that matches a pattern. A crash or an abort is a failure, whatever it printed.
#   cmake "-DCOMMAND=program|arg|..." -DEXIT=<status> "-DSTDERR=<regex>" -P ExpectExit.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT result STREQUAL EXIT)
  message(FATAL_ERROR "exit status \"${result}\", expected ${EXIT}; stderr:\n${err}")
endif()
string(REGEX REPLACE "\n$" "" line "${err}")
if(line STREQUAL "" OR line MATCHES "\n")
  message(FATAL_ERROR "expected one line on stderr, got:\n${err}")
endif()
if(NOT line MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match \"${STDERR}\":\n${err}")
endif()
message(STATUS "exit ${result}: ${line}")
