# The checksum list reader on arbitrary lines and whole lists, and the
# write-read round trip of arbitrary file names through vorbinsum's writer.
vorbin_add_fuzzer(fuzz_checksum_list fuzz_checksum_list.cpp)
target_link_libraries(fuzz_checksum_list PRIVATE vorbin_support vorbin_cli)
