# zt4q_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# A Qt Test executable run by CTest on the offscreen platform, in a fresh
# folder of its own that serves as its program folder (session file, logs,
# presets).
function(zt4q_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    # Forms included by tests ("ui_mainwindow.h") come from AUTOUIC.
    set_target_properties(${T_NAME} PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/forms)
    add_dependencies(${T_NAME} translations)
    set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/run/${T_NAME})
    file(REMOVE_RECURSE ${run_dir})
    file(MAKE_DIRECTORY ${run_dir})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${run_dir})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
