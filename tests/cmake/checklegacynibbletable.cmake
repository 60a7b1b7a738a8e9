# Runs the configure's check of ZT4Q_LEGACY_NIBBLE_TABLE on VALUE and prints
# the codes it takes: "codes: [...]", or the configure's error.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../../update/legacynibbletable.cmake)
zt4q_legacy_nibble_table("${VALUE}" codes)
message("codes: [${codes}]")
