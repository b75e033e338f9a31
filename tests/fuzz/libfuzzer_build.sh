#!/usr/bin/env bash
# libfuzzer_build.sh SOURCE_DIR BUILD_DIR: builds one fuzz target with clang's libFuzzer the way
# README ("Fuzzing") says, then runs it briefly. Exits 77 (skipped) when clang or its fuzzer
# runtime is not installed: the default builds do not need them.
set -euo pipefail
source_dir="$1"
build_dir="$2"
target=save_reader_fuzz

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "skipped: clang is not installed (apt-get install clang libclang-rt-14-dev)"
  exit 77
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  echo "skipped: clang cannot link -fsanitize=fuzzer (apt-get install libclang-rt-14-dev):"
  cat "$probe/log"
  exit 77
fi

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DFUZZBOLT_LIBFUZZER=ON -DFUZZBOLT_BENCHMARKS=OFF >"$probe/configure.log" ||
  { cat "$probe/configure.log"; exit 1; }
# Two jobs: the test declares two processors to CTest.
cmake --build "$build_dir" --target "$target" -j 2
mkdir "$probe/corpus"
"$build_dir/tests/$target" -runs=2000 -seed=1 "$probe/corpus"
