# cmake -DTOOL=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... -P compare_replay.cmake
# Runs one replay script and compares the answers with the expected file byte for byte.
foreach(var TOOL SCRIPT EXPECTED ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# EMULATOR: what runs TOOL, '|'-separated (Wine for the Windows build); empty runs it directly.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${TOOL} INPUT_FILE ${SCRIPT} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} ended with ${status} on ${SCRIPT}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE different)
if(different)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${EXPECTED} ${ACTUAL})
  endif()
  message(FATAL_ERROR "answers to ${SCRIPT} differ from ${EXPECTED}; they are in ${ACTUAL}")
endif()
