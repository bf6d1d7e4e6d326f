#!/usr/bin/env bash
# Sets up, builds and runs every test: once normally (warnings are errors), once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)

# The sources follow the project's .clang-format.
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMOR_WERROR=ON
cmake --build build -j "$jobs"
# Some tests run real serial exchanges against the simulator with real time-outs; on a heavily
# loaded machine one may miss its deadline, so a failed test gets one more run (two failures fail).
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2)

if [ "${VELMOR_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMOR_WERROR=ON -DVELMOR_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  # Qt keeps some allocations until exit on purpose; leaks are not what this run looks for.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2)
fi
