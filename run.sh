#!/usr/bin/env bash
# Installs what is missing, builds the client, creates the demo database when none is
# configured, starts. Installing needs root: run as root or as a user who may use sudo.
# Only the client is built here; test.sh builds the test programs as well.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}"
build_project ventrel
if [ ! -f build/configdata.txt ]; then
    if [ ! -f build/ventrel.db ]; then
        build/ventrel --create-database "Provider=SQLite;Data Source=ventrel.db" --demo
    fi
    echo "Provider=SQLite;Data Source=ventrel.db" > build/configdata.txt
fi
exec build/ventrel "$@"
