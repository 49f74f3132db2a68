# SPDX-License-Identifier: MIT
# Installs the build tree BUILD_DIR (configuration CONFIG) into STAGE_ROOT/usr,
# as the Debian package does, and checks that each path in EXPECTED (relative
# to STAGE_ROOT) is a file there.
#   cmake -DBUILD_DIR=... -DCONFIG=... -DSTAGE_ROOT=... -DEXPECTED=a;b -P StageInstall.cmake
foreach(var BUILD_DIR STAGE_ROOT EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "StageInstall.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGE_ROOT}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${config_args} --prefix "${STAGE_ROOT}/usr"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(missing)
foreach(path IN LISTS EXPECTED)
  if(NOT EXISTS "${STAGE_ROOT}/${path}" OR IS_DIRECTORY "${STAGE_ROOT}/${path}")
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
message(STATUS "all installed under ${STAGE_ROOT}: ${EXPECTED}")
