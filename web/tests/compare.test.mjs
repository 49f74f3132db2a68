// SPDX-License-Identifier: MIT
// window.kurvex.solve against `kurvex-calc --beams - --format json` of the same commit on a
// few hundred random beams (a fixed seed): the same keys in the same order, the same
// numbers, the same error texts without the batch's "line N: ".
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { launch, openPage } from './browser.mjs';

const calc = process.env.KURVEX_CALC;

// xorshift32: the same beams every run.
function random(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
}

const profiles = ['IPE 200', 'IPE 240', 'HEB 200', 'UPE 160', 'UPN 200', 'L 100x10', 'RHS 200x100x8', 'SHS 100x5', 'CHS 168.3x8', 'FL100x10', 'RD20'];
const shapes = {
  rod: { D: 40 }, tube: { D: 60, d: 50 }, flat: { B: 60, H: 120 }, 'rect-tube': { B: 80, b: 70, H: 160, h: 150 },
  i: { B: 100, H: 200, s: 8.5, t: 5.6 }, h: { B: 200, H: 200, s: 15, t: 9 }, u: { B: 80, H: 160, h: 8, s: 6 },
  'u-head': { B: 80, H: 160, h: 8, s: 6 }, 'u-side': { B: 60, H: 160, h: 9, s: 7 }, angle: { B: 100, H: 100, s: 10 },
  t: { B: 100, H: 100, s: 11, t: 11 }, 't-head': { B: 100, H: 100, s: 11, t: 11 },
};

// Beams a person or a script might send: most valid, some with the faults the engine
// names (a load beyond the beam, a beam that can move, unknown or unused keys, texts
// for numbers, a section that cannot exist).
function randomBeam(r, i) {
  const pick = (a) => a[Math.floor(r() * a.length)];
  const round = (v, places = 0) => Math.round(v * 10 ** places) / 10 ** places;
  const L = round(1000 + r() * 11000, r() < 0.3 ? 1 : 0);
  const b = { id: `b${i}` };
  b.L = L;
  if (r() < 0.6) b.profile = pick(profiles);
  else {
    const key = pick(Object.keys(shapes));
    b.shape = key;
    const dims = { ...shapes[key] };
    for (const k of Object.keys(dims)) dims[k] = round(dims[k] * (0.7 + 0.6 * r()), 1);
    Object.assign(b, dims);
  }
  if (r() < 0.7) b.material = pick(['S235', 'S355', 'C24', 'EN-AW-6060-T6', '1.4301']);
  else {
    b.E = pick([210000, 70000, 11000]);
    if (r() < 0.5) b.rho = pick([7.85, 2.7, 0.5]);
  }
  const spans = 1 + Math.floor(r() * 4);
  const start = r() < 0.25 ? round(L * 0.15 * r()) : 0;
  const end = r() < 0.25 ? round(L - L * 0.15 * r()) : L;
  const supports = [];
  for (let k = 0; k <= spans; ++k) {
    const x = round(start + ((end - start) * k) / spans);
    const type = k === 0 && r() < 0.2 ? 'fixed' : pick(['pin', 'pin', 'roller', 'pin']);
    const s = { x, type };
    if (type === 'pin' && r() < 0.08) s.settle = round(r() * 5, 2);
    if (r() < 0.05) Object.assign(s, { type: 'spring', k: round(500 + r() * 5000) });
    supports.push(s);
  }
  if (r() < 0.05) supports.splice(1); // may leave a beam that can move
  b.supports = supports;
  if (r() < 0.12) b.hinges = [round(L * (0.3 + 0.4 * r()))];
  const loads = [];
  const n = 1 + Math.floor(r() * 6);
  for (let k = 0; k < n; ++k) {
    const type = pick(['point', 'udl', 'linear', 'moment']);
    const x1 = round(L * r() * 0.6);
    const x2 = round(x1 + (L - x1) * (0.2 + 0.8 * r()));
    if (type === 'point') loads.push({ type, x: round(L * r()), F: round(-2000 + 20000 * r()) });
    else if (type === 'udl') loads.push({ type, x1, x2, q: round(500 + 8000 * r()) });
    else if (type === 'linear') loads.push({ type, x1, x2, q1: round(8000 * r()), q2: round(8000 * r()) });
    else loads.push({ type, x: round(L * r()), M: round(-3000 + 6000 * r()) });
  }
  b.loads = loads;
  if (r() < 0.3) b.self_weight = true;
  if (r() < 0.4) Object.assign(b, { fy: 235, limit: pick([200, 250, 300]) });
  if (r() < 0.1) b.precision = pick([2, 6, 10]);
  if (r() < 0.08) b.at = [round(L * r()), round(L * r())];
  // Faults.
  const fault = r();
  if (fault < 0.04) loads.push({ type: 'udl', x1: 0, x2: L + 1000, q: 1000 });
  else if (fault < 0.07) b.supports[0].typ = 'fixed';
  else if (fault < 0.1) b.L = String(L).replace('0', 'O');
  else if (fault < 0.12) b.q = 1000;
  else if (fault < 0.14 && b.shape === 'tube') b.d = 99;
  else if (fault < 0.16) delete b.L;
  else if (fault < 0.18) b.loads[0].x = 'abc';
  else if (fault < 0.2) b.supports = 'none';
  else if (fault < 0.21) b.fy = '235';
  else if (fault < 0.22) b.material = 'S275';
  return b;
}

let browser;
let page;
let problems;
before(async () => {
  browser = await launch();
  ({ page, problems } = await openPage(browser));
});
after(async () => browser?.close());

test('the page answers every beam as kurvex-calc --beams does', { skip: !calc && 'KURVEX_CALC not set' }, async () => {
  const r = random(Number(process.env.KURVEX_WEB_SEED ?? 20261215));
  // KURVEX_WEB_BEAMS and KURVEX_WEB_SEED run more and other beams for a longer look.
  const beams = Array.from({ length: Number(process.env.KURVEX_WEB_BEAMS ?? 400) }, (_, i) => randomBeam(r, i));
  // A few lines as typed by hand, not through JSON.stringify.
  const lines = beams.map((b) => JSON.stringify(b));
  lines.push('{"L": 5000, "profile": "ipe200", "material": "s235", "supports": [{"x": 0}, {"x": 5000}], "loads": [{"type": "point", "x": 2500, "F": 1e4}]}');
  lines.push('{"L": 5e3, "profile": "IPE 200"');
  lines.push('[1, 2, 3]');
  lines.push('{"L": 1e400, "profile": "IPE 200"}');
  lines.push('{"id": "\\u00e9", "L": 3000, "shape": "rod", "D": 30, "E": 210000, "supports": [{"x": 0, "type": "fixed"}], "loads": [{"type": "moment", "x": 3000, "M": 50}]}');
  const run = spawnSync(calc, ['--beams', '-', '--format', 'json'], { input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
  assert.equal(run.status, 1, run.stderr); // 1: some beams have errors
  const out = run.stdout.split('\n').filter((l) => l !== '');
  assert.equal(out.length, lines.length);
  const answers = await page.evaluate((ls) => ls.map((l) => JSON.stringify(window.kurvex.solve(l))), lines);
  let errors = 0;
  for (let i = 0; i < lines.length; ++i) {
    const expected = JSON.parse(out[i]);
    if (typeof expected.error === 'string') {
      expected.error = expected.error.replace(/^line \d+: /, '');
      ++errors;
    }
    assert.equal(answers[i], JSON.stringify(expected), `line ${i + 1}: ${lines[i]}`);
  }
  // The beams cover both results and errors.
  assert.ok(errors > lines.length / 20 && errors < lines.length / 2, `${errors} errors`);
  // Objects too, not only texts.
  const valid = out.findIndex((l) => JSON.parse(l).error === null);
  const fromObject = await page.evaluate((b) => window.kurvex.solve(b), beams[valid]);
  assert.deepEqual(fromObject, JSON.parse(out[valid]));
  assert.deepEqual(problems, []);
});
