#!/usr/bin/env bash
# Runs the simulated quote server; arguments as for `python3 -m qdserver --help`.
# It prints its ports as one JSON line, then serves until "quit" on the control port,
# SIGTERM or Ctrl-C.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
export PYTHONPATH="$tools${PYTHONPATH:+:$PYTHONPATH}"
exec python3 -m qdserver "$@"
