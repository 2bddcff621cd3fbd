#!/usr/bin/env bash
# Fails when a source file drifts from the repository's .clang-format.
set -u
top=${1:?usage: check-format.sh PROJECT_DIR}
cd "$top" || exit 2
files=$(find src tests bench \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! clang-format --dry-run --Werror $files; then
  echo "format: run clang-format -i on the files above"
  exit 1
fi
echo "format: clean"
