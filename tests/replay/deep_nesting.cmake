# cmake -DTOOL=... -DACTUAL=... -P deep_nesting.cmake
# The tool itself on lines nested 100,000 deep in each kind of request, every one followed by an
# ordinary request: each line gets its one answer, the deep ones a refusal, the process goes on
# to the end of its input and ends normally.
foreach(var TOOL ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
set(deep "${open}1${close}")
string(REPEAT "{\"a\":" 100000 openObjects)
string(REPEAT "}" 100000 closeObjects)
set(deepObjects "${openObjects}1${closeObjects}")

set(next "{\"call\":\"SinDeg\",\"x\":\"0x1.ep+4\"}")
set(refused "{\"error\":{\"class\":\"Request\",\"message\":\"nested deeper than 64 levels\"}}")
set(served "{\"value\":\"0x1p-1\"}")

set(script "")
string(APPEND script "{\"image\":[${deep},1]}\n${next}\n")
string(APPEND script "{\"do\":${deepObjects}}\n${next}\n")
string(APPEND script "{\"call\":${deep}}\n${next}\n")
string(APPEND script "{\"call\":\"SinDeg\",\"x\":\"0x1.ep+4\",\"note\":${deepObjects}}\n${next}\n")
string(REPEAT "${refused}\n${served}\n" 4 expected)

set(input ${ACTUAL}.jsonl)
file(WRITE ${input} "${script}")
# EMULATOR: what runs TOOL, '|'-separated (Wine for the Windows build); empty runs it directly.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${TOOL} INPUT_FILE ${input} OUTPUT_VARIABLE answers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} ended with ${status} on deeply nested lines")
endif()
file(WRITE ${ACTUAL} "${answers}")
if(NOT answers STREQUAL expected)
  message(FATAL_ERROR "answers to deeply nested lines differ; they are in ${ACTUAL}")
endif()
