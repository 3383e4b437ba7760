#!/usr/bin/env bash
# Runs every fuzz target of a QV_FUZZ build for the given number of seconds
# each, starting from its seed corpus. Usage: run-fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
# Where each target's committed seeds live.
declare -A seeds=(
  [archive_fuzz]="$here/corpus"
  [settings_fuzz]="$here/corpus_settings"
  [server_query_fuzz]="$here/corpus_server_query"
  [replay_fuzz]="$here/corpus_replay"
)
# Longest input per target: archives must be long enough to carry pictures
# with many chunks and item lists of millions of entries.
declare -A max_len=(
  [archive_fuzz]=8388608
)
# Memory a run may take, in MB. The archive reader's largest legitimate
# picture costs 256 MB twice over while it decodes; anything far beyond what
# its bytes pay for is a finding.
declare -A rss_limit=(
  [archive_fuzz]=1024
)
shopt -s nullglob
targets=("$build_dir"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build_dir/fuzz (configure with CC=clang CXX=clang++ -DQV_FUZZ=ON and build)" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  work=$(mktemp -d)
  echo "fuzzing $name for $seconds s"
  corpus=()
  [ -n "${seeds[$name]:-}" ] && [ -d "${seeds[$name]}" ] && corpus=("${seeds[$name]}")
  len=${max_len[$name]:-65536}
  rss=${rss_limit[$name]:-512}
  if ! "$target" -max_total_time="$seconds" -max_len="$len" -rss_limit_mb="$rss" -malloc_limit_mb="$rss" -timeout=10 \
      -print_final_stats=0 -artifact_prefix="$build_dir/fuzz/$name-" "$work" "${corpus[@]}" >"$work.log" 2>&1; then
    tail -n 60 "$work.log" >&2
    rm -rf "$work" "$work.log"
    echo "$name found a fault" >&2
    exit 1
  fi
  tail -n 2 "$work.log"
  rm -rf "$work" "$work.log"
done
