#!/usr/bin/env bash
# Sets up, builds and starts the program. With the simulator built, a simulated
# programming unit is started on a pseudo-terminal and put on COM1 for this run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build-run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/velmor-sim" ] && [ "${VELMOR_NO_SIM:-0}" != 1 ]; then
  link_file=$(mktemp -u /tmp/velmor-sim.XXXXXX)
  "$build/velmor-sim" --link "$link_file" "$@" &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true; rm -f "$link_file"' EXIT
  for _ in $(seq 50); do [ -e "$link_file" ] && break; sleep 0.1; done
  export VELMOR_COM1="$link_file"
  echo "Simulated programming unit on COM1 ($link_file)"
fi
"$build/velmor-cv"
