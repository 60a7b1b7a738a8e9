# zt4q_legacy_nibble_table(<value> <outVar>)
# Checks the legacy bootloader's nibble table given to the build: empty (no
# table), or 15 numbers, the codes of the nibbles 1 to 15, separated by commas
# or semicolons, each in decimal or in hexadecimal with 0x. A code goes out as
# a MIDI data byte, plus 16 times a 2-bit counter for a low nibble, and the
# bootloader must tell it from the other codes and from nibble 0 (always 0):
# so every code lies in 1 to 79 and no two are equal. Sets <outVar> to the
# codes in decimal, separated by commas (empty for no table); a malformed
# value stops the configure.
function(zt4q_legacy_nibble_table value outVar)
    set(codes "")
    if(NOT value STREQUAL "")
        string(REPLACE "," ";" entries "${value}")
        list(LENGTH entries count)
        if(NOT count EQUAL 15)
            message(FATAL_ERROR "ZT4Q_LEGACY_NIBBLE_TABLE must hold 15 numbers (the codes of "
                                "the nibbles 1 to 15), not ${count}: ${value}")
        endif()
        foreach(entry IN LISTS entries)
            string(STRIP "${entry}" entry)
            # Ten characters at most keep the number within what math() takes.
            string(LENGTH "${entry}" length)
            if(length GREATER 10 OR NOT entry MATCHES "^(0[xX][0-9A-Fa-f]+|-?[0-9]+)$")
                message(FATAL_ERROR "ZT4Q_LEGACY_NIBBLE_TABLE: not a decimal or 0x hexadecimal "
                                    "number: '${entry}'")
            endif()
            math(EXPR code "${entry}")
            if(code LESS 1 OR code GREATER 79)
                message(FATAL_ERROR "ZT4Q_LEGACY_NIBBLE_TABLE: ${entry} is out of range: every "
                                    "code lies in 1 to 79")
            endif()
            list(FIND codes ${code} earlier)
            if(NOT earlier EQUAL -1)
                message(FATAL_ERROR "ZT4Q_LEGACY_NIBBLE_TABLE: the code ${code} is given twice: "
                                    "every nibble needs a code of its own")
            endif()
            list(APPEND codes ${code})
        endforeach()
    endif()
    list(JOIN codes "," joined)
    set(${outVar} "${joined}" PARENT_SCOPE)
endfunction()
