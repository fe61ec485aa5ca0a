# vorbinsum's checksum line reader on arbitrary lines, and the write-read
# round trip of arbitrary file names.
vorbin_add_fuzzer(fuzz_checksum_line fuzz_checksum_line.cpp)
target_link_libraries(fuzz_checksum_line PRIVATE vorbin_cli)
