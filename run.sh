#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Arguments are passed to the game (for example -ADV for the start-up options).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target tavelore
exec build/release/tavelore "$@"
