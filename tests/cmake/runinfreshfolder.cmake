# Runs EXE in an empty folder DIR (removed and created anew), so that every
# run of a test starts without the files of the previous one.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${EXE} WORKING_DIRECTORY ${DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} failed: ${result}")
endif()
