#!/usr/bin/env bash
# Builds the web version and plays it in the machine's Chromium with touch
# (tools/web-test/web.test.mjs). Installs what it needs from Debian and npm; never
# downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings stop the native build (gcc); clang's extra ones are shown here, not fatal.
./tools/build-web.sh
cd tools/web-test
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --ignore-scripts
node --test --test-reporter=spec web.test.mjs
