# Runs the example host on a scene and a script and compares its output with the expectation.
#   -DPROGRAM=... -DSCENE=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... [-DSVG_DIR=...]
# With SVG_DIR the host also draws its pictures there, and the page over them must exist afterwards.

set(arguments ${SCENE} ${SCRIPT})
if(SVG_DIR)
    file(REMOVE_RECURSE ${SVG_DIR})
    list(APPEND arguments --svg ${SVG_DIR})
endif()
execute_process(
    COMMAND ${PROGRAM} ${arguments}
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
file(WRITE ${ACTUAL} "${actual}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "example_host failed (${result}):\n${errors}")
endif()

if(SVG_DIR AND NOT EXISTS ${SVG_DIR}/index.html)
    message(FATAL_ERROR "no page in ${SVG_DIR}")
endif()

if("$ENV{QUIL_UPDATE_EXAMPLE_OUTPUTS}")
    # The run without pictures rewrites the expectation; the run with them leaves it alone.
    if(NOT SVG_DIR)
        file(WRITE ${EXPECTED} "${actual}")
        message(STATUS "rewrote ${EXPECTED}")
    endif()
    return()
endif()

file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "the output differs from ${EXPECTED} (actual in ${ACTUAL}):\n${difference}")
endif()
