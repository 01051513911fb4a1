#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it. With a git range
# (BASE..HEAD) it checks the files that range changed; without one, every tracked file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -gt 0 ]; then
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.cpp' '*.h')
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ "${#files[@]}" -eq 0 ] && { echo "format: no C++ files to check"; exit 0; }
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
