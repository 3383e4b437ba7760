#!/usr/bin/env bash
# Runs every fuzz target of a QV_FUZZ build for the given number of seconds
# each, starting from the seed corpus. Usage: run-fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
target="$build_dir/fuzz/archive_fuzz"
if [ ! -x "$target" ]; then
  echo "no fuzz target at $target (configure with CC=clang CXX=clang++ -DQV_FUZZ=ON)" >&2
  exit 1
fi
# New inputs go to a scratch folder; the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$build_dir/fuzz/" "$work" "$here/corpus"
