# Runs the example host on a scene and a script and compares its output with the expectation.
#   -DPROGRAM=... -DSCENE=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=...

execute_process(
    COMMAND ${PROGRAM} ${SCENE} ${SCRIPT}
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
file(WRITE ${ACTUAL} "${actual}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "example_host failed (${result}):\n${errors}")
endif()

if("$ENV{QUIL_UPDATE_EXAMPLE_OUTPUTS}")
    file(WRITE ${EXPECTED} "${actual}")
    message(STATUS "rewrote ${EXPECTED}")
    return()
endif()

file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "the output differs from ${EXPECTED} (actual in ${ACTUAL}):\n${difference}")
endif()
