#!/usr/bin/env bash
# Builds the web version and plays it in the machine's Chromium with touch
# (tools/web-test/web.test.mjs). Installs what it needs from Debian and npm; never
# downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings stop the native build (gcc); clang's extra ones are shown here, not fatal.
./tools/build-web.sh
# The release archive holds every file of the site, and how to serve it.
python3 - "${WEB_BUILD_DIR:-web-build}" <<'PY'
import glob, os, sys, zipfile
out = sys.argv[1]
archive, = glob.glob(os.path.join(out, 'platformer-web-*.zip'))
folder = os.path.basename(archive)[:-4] + '/'
names = set(zipfile.ZipFile(archive).namelist())
site = os.path.join(out, 'site')
wanted = [folder + os.path.relpath(os.path.join(d, f), site) for d, _, fs in os.walk(site) for f in fs]
wanted.append(folder + 'README.md')
missing = [n for n in wanted if n not in names]
sys.exit('%s lacks %s' % (archive, ', '.join(missing)) if missing else 0)
PY
cd tools/web-test
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --ignore-scripts
node --test --test-reporter=spec web.test.mjs
