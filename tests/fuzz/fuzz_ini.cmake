# The settings file reader, and a load-save-load round trip through real files.
vorbin_add_fuzzer(fuzz_ini fuzz_ini.cpp)
target_link_libraries(fuzz_ini PRIVATE vorbin_config)
