# The accelerated kernel files enable their instructions per function
# (__attribute__((target))), so no code outside those functions - inline
# functions of shared headers included - is ever compiled for instructions
# the CPU may lack. Clear the per-file flags for them.
foreach(src ${vorbin_hash_sources})
  if(src MATCHES ${vorbin_hash_accel_regex})
    set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "")
  endif()
endforeach()
