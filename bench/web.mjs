// SPDX-License-Identifier: MIT
// The web page's size and speed in headless Chromium (the system's), over Python's
// http.server as `bash tools/build.sh serve` runs it:
//   the transfer size of HTML, script, WebAssembly and icon, each gzipped (level 6, as
//   web servers compress);
//   navigation to the first result shown (fresh browser context, no cache), RUNS times;
//   one keystroke in the length of a 4-span beam with 20 loads until its results and
//   diagrams are rebuilt and laid out, KEYS times.
// Run after `bash tools/build.sh web`:  node bench/web.mjs  (KURVEX_SITE=dir: another build of the page)
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(root, 'web/node_modules/playwright-core/index.mjs'));
const site = process.env.KURVEX_SITE ?? join(root, 'build-web/site');
const runs = Number(process.env.RUNS ?? 11);
const keys = Number(process.env.KEYS ?? 200);
const port = Number(process.env.PORT ?? 8093);

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const quantile = (a, q) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * q))];
const kib = (n) => (n / 1024).toFixed(1);

// What a page from a server fetches (kurvex-engine.wasm.js is only for file://).
let total = 0;
for (const f of readdirSync(site).sort()) {
  const raw = readFileSync(join(site, f));
  const gz = gzipSync(raw, { level: 6 }).length;
  const fetched = f !== 'kurvex-engine.wasm.js';
  if (fetched) total += gz;
  console.log(`${f.padEnd(22)} ${kib(raw.length).padStart(8)} KiB, gzip ${kib(gz).padStart(7)} KiB${fetched ? '' : ' (file:// only)'}`);
}
console.log(`transfer size from a server (gzip): ${kib(total)} KiB (goal: at most 600 KiB)`);

const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], {
  stdio: 'ignore',
});
await new Promise((r) => setTimeout(r, 700));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const first = [];
  const ready = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => performance.getEntriesByName('kurvex-first-result').length > 0);
    first.push(await page.evaluate(() => performance.getEntriesByName('kurvex-first-result')[0].startTime));
    ready.push(await page.evaluate(() => performance.getEntriesByName('kurvex-engine-ready')[0].startTime));
    await context.close();
  }
  console.log(`navigation to the engine loaded: median ${median(ready).toFixed(0)} ms`);
  console.log(`navigation to the first result: median ${median(first).toFixed(0)} ms, range ${Math.min(...first).toFixed(0)}–${Math.max(...first).toFixed(0)} ms over ${runs} loads (goal: at most 500 ms)`);

  // Four spans, 20 loads of every kind.
  const L = 16000;
  const loads = [];
  for (let i = 0; i < 20; ++i) {
    const x = 300 + i * 770;
    if (i % 4 === 0) loads.push({ type: 'point', x, F: 5000 + 100 * i });
    else if (i % 4 === 1) loads.push({ type: 'udl', x1: x, x2: Math.min(L, x + 2500), q: 2000 + 50 * i });
    else if (i % 4 === 2) loads.push({ type: 'linear', x1: x, x2: Math.min(L, x + 3000), q1: 0, q2: 3000 });
    else loads.push({ type: 'moment', x, M: 800 });
  }
  const beam = {
    L, profile: 'IPE 300', material: 'S235', self_weight: true, fy: 235, limit: 300,
    supports: [0, 4000, 8000, 12000, 16000].map((x) => ({ x, type: 'pin' })), loads,
  };
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/#beam=${encodeURIComponent(JSON.stringify(beam))}`);
  await page.evaluate(() => window.kurvex.ready);
  const times = await page.evaluate(async (n) => {
    const input = document.getElementById('in-L');
    const out = [];
    for (let i = 0; i < n; ++i) {
      const t0 = performance.now();
      input.value = String(16000 + (i % 2));
      input.dispatchEvent(new Event('input', { bubbles: true }));
      void document.body.offsetHeight; // style and layout of what the keystroke rebuilt
      out.push(performance.now() - t0);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    }
    return out;
  }, keys);
  const verdict = await page.locator('[data-key="verdict"]').count();
  console.log(`one keystroke, 4 spans and 20 loads, to results and diagrams laid out: median ${median(times).toFixed(2)} ms, 90th percentile ${quantile(times, 0.9).toFixed(2)} ms, largest ${Math.max(...times).toFixed(2)} ms over ${keys} keystrokes (goal: at most 16 ms)${verdict ? '' : ' [no result shown!]'}`);
  await context.close();
} finally {
  await browser.close();
  server.kill();
}
