# Runs scripts/check-layers on a fixture tree: cmake -DCHECKER=... -DROOT=... -DEXPECT_RC=0|1
# [-DEXPECT_TEXT=...] -P RunCheckLayers.cmake. Fails unless the exit code and the text match.
execute_process(COMMAND "${CHECKER}" "${ROOT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "check-layers exited ${rc}, expected ${EXPECT_RC}:\n${out}${err}")
endif()
if(DEFINED EXPECT_TEXT)
  string(FIND "${out}" "${EXPECT_TEXT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-layers did not report '${EXPECT_TEXT}':\n${out}${err}")
  endif()
endif()
