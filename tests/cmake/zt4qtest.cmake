# zt4q_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# A Qt Test executable registered with CTest. It runs offscreen, in a fresh
# folder of its own that serves as its program folder.
function(zt4q_add_test)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBS})
    set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/run/${ARG_NAME})
    file(REMOVE_RECURSE ${run_dir})
    file(MAKE_DIRECTORY ${run_dir})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} WORKING_DIRECTORY ${run_dir})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
