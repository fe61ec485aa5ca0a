# The shell link (.lnk) reader on arbitrary bytes.
vorbin_add_fuzzer(fuzz_lnk fuzz_lnk.cpp)
target_link_libraries(fuzz_lnk PRIVATE vorbin_support)
