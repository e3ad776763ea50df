# How the scripts configure a build (sourced by them). Ninja compiles a
# target's files while the libraries it links are still being built. Each
# library and each test folder compiles as one unit (a unity build), so the
# headers its files share are parsed once, not once a file. Together they cut
# a build from nothing to a third of its time, which is most of what CI costs;
# file-local names must therefore be unique within their library or test
# folder. A developer who edits one file at a time builds file by file with a
# plain `cmake -S . -B build-dev` (a folder the scripts do not use, since a
# folder keeps the settings it was made with), which also checks that each
# file includes what it uses.
kelvano_cmake_args=(-G Ninja -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0)

# A build folder of another generator cannot be reconfigured for this one: it
# is started afresh.
kelvano_fresh_build_dir() {
  local cache=$1/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then rm -rf "$1"; fi
}
