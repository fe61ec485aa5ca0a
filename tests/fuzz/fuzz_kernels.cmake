# Every accelerated block kernel this CPU runs against the portable one, on
# arbitrary bytes, offsets and splits.
vorbin_add_fuzzer(fuzz_kernels fuzz_kernels.cpp)
target_link_libraries(fuzz_kernels PRIVATE vorbin_hash)
