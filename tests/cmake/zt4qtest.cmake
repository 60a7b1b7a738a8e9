# zt4q_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# One Qt Test executable under CTest, run offscreen in a fresh folder of its
# own that serves as its program folder: the session file, logs and presets it
# writes land there, and every run starts without the previous run's files.
function(zt4q_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
    set_target_properties(${T_NAME} PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/forms)
    add_dependencies(${T_NAME} translations)
    add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${T_NAME}>
             -DDIR=${CMAKE_CURRENT_BINARY_DIR}/run/${T_NAME}
             -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/runinfreshfolder.cmake)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zt4q_add_x11_test(<name>)
# The test <name> once more, in a fresh folder of its own, on Qt's xcb
# platform under a private X server that it starts itself (ZT4Q_TEST_X11),
# with the user's input through that server.
function(zt4q_add_x11_test name)
    target_link_libraries(${name} PRIVATE zt4qx11test)
    add_test(NAME ${name}_x11 COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}>
             -DDIR=${CMAKE_CURRENT_BINARY_DIR}/run/${name}_x11
             -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/runinfreshfolder.cmake)
    set_tests_properties(${name}_x11 PROPERTIES
                         ENVIRONMENT "QT_QPA_PLATFORM=xcb;ZT4Q_TEST_X11=1"
                         SKIP_REGULAR_EXPRESSION "Xvfb is missing")
endfunction()
