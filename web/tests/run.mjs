// SPDX-License-Identifier: MIT
// ctest's entry to the browser tests: skipped (77) when the page or the test packages are
// not built, unless KURVEX_REQUIRE_WEB asks for them (CI); otherwise node's test runner
// over every *.test.mjs here.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// Not from browser.mjs: that imports playwright-core, which may be the thing not installed.
const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.KURVEX_SITE ?? join(here, '../../build-web/site'));
const missing = [join(site, 'index.html'), join(here, '../node_modules/playwright-core')].filter((p) => !existsSync(p));
if (missing.length) {
  console.log(`not built: ${missing.join(', ')}; bash tools/build.sh web builds them`);
  process.exit(process.env.KURVEX_REQUIRE_WEB ? 1 : 77);
}
const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs')).map((f) => join(here, f));
const run = spawnSync(process.execPath, ['--test', ...files], { stdio: 'inherit' });
process.exit(run.status ?? 1);
