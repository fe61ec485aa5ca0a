# Sourced by package.sh and test.sh: the CMake options of a Release build
# with Debian's hardening flags, as Debian's own package builds use them
# (stack protector, fortified libc calls, read-only relocations bound at
# start-up). The Release build type chooses the optimisation, and nothing
# carries debug information. The test command's plain build uses the same
# options as the package, so that a compiler cache serves the package's
# build from the plain build's objects.
release_flags() {  # dpkg-buildflags variable
  local flag kept=()
  for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); do
    [[ $flag == -g || $flag == -O2 ]] || kept+=("$flag")
  done
  echo "${kept[*]}"
}
release_cmake_options=(
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=$(release_flags CXXFLAGS) $(release_flags CPPFLAGS)"
  "-DCMAKE_EXE_LINKER_FLAGS=$(release_flags LDFLAGS)"
)
