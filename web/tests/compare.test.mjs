// SPDX-License-Identifier: MIT
// window.kurvex.solve against `kurvex-calc --beams - --format json` of the same commit on a
// few hundred random beams, designed ones among them (a fixed seed): the same keys in the same order, the same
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

// Designed beams (--design): an action on every load, restraints, annexes, combinations and
// load levels; and the design's faults: a load without an action or with an unknown one, a
// category on a permanent load, a restraint outside the beam, timber, a class 4 welded I,
// a section the design does not cover, the design's options without the design.
const designProfiles = ['IPE 200', 'IPE 300', 'IPE 450', 'HEA 200', 'HEA 300', 'HEB 160', 'UPE 200', 'RHS 200x100x8', 'SHS 100x5'];
function designedBeam(r, i) {
  const pick = (a) => a[Math.floor(r() * a.length)];
  const round = (v) => Math.round(v);
  const L = round(2000 + r() * 14000);
  const b = { id: `d${i}`, L, design: true };
  const section = r();
  if (section < 0.8) b.profile = pick(designProfiles);
  else if (section < 0.92) Object.assign(b, { shape: 'i', B: round(150 + 150 * r()), H: round(300 + 400 * r()), s: 10 + round(10 * r()), t: 6 + round(6 * r()) });
  else Object.assign(b, { shape: 'i', B: 200, H: 800, s: 12, t: 4 }); // a class 4 web
  b.material = r() < 0.93 ? pick(['S235', 'S355']) : pick(['C24', 'EN-AW-6060-T6']);
  const spans = 1 + Math.floor(r() * 3);
  b.supports = Array.from({ length: spans + 1 }, (_, k) => ({ x: round((L * k) / spans), type: k === 0 && r() < 0.15 ? 'fixed' : 'pin' }));
  const loads = [];
  const n = 1 + Math.floor(r() * 5);
  for (let k = 0; k < n; ++k) {
    const x1 = round(L * r() * 0.5);
    const load = pick([
      () => ({ type: 'udl', x1: 0, x2: L, q: round(1000 + 9000 * r()) }),
      () => ({ type: 'udl', x1, x2: round(x1 + (L - x1) * (0.3 + 0.7 * r())), q: round(500 + 8000 * r()) }),
      () => ({ type: 'point', x: round(L * r()), F: round(1000 + 30000 * r()) }),
      () => ({ type: 'linear', x1, x2: L, q1: round(6000 * r()), q2: round(6000 * r()) }),
      () => ({ type: 'moment', x: round(L * r()), M: round(-4000 + 8000 * r()) }),
    ])();
    load.action = pick(['G', 'G', 'Q', 'Q', 'S', 'W']);
    if (load.action === 'Q' && r() < 0.6) load.category = pick(['A', 'B', 'C', 'D', 'E', 'F', 'G', 'H']);
    loads.push(load);
  }
  b.loads = loads;
  if (r() < 0.5) b.self_weight = true;
  if (r() < 0.6) b.limit = pick([200, 250, 300]);
  const restraints = r();
  if (restraints < 0.2) b.restraints = 'continuous';
  else if (restraints < 0.6) b.restraints = Array.from({ length: 1 + Math.floor(r() * 3) }, () => round(L * (0.1 + 0.8 * r())));
  if (r() < 0.5) b.annex = pick(['EN', 'DE', 'UK']);
  if (r() < 0.4) b.combination = pick(['6.10', '6.10ab']);
  if (r() < 0.3) b.load_level = pick(['top', 'centroid', 'bottom']);
  if (r() < 0.04) b.select = pick(['IPE', 'HEA,HEB']);
  const fault = r();
  if (fault < 0.04) delete b.loads[0].action;
  else if (fault < 0.06) b.loads[0].action = 'X';
  else if (fault < 0.08) Object.assign(b.loads[0], { action: 'G', category: 'B' });
  else if (fault < 0.1) b.restraints = [L + 500];
  else if (fault < 0.11) b.annex = 'FR';
  else if (fault < 0.12) b.load_level = 'middle';
  else if (fault < 0.13) b.profile = 'L 100x10';
  else if (fault < 0.14) delete b.design; // its options then name what is wrong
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
  const designed = Array.from({ length: Number(process.env.KURVEX_WEB_DESIGNED ?? 200) }, (_, i) => designedBeam(r, i));
  const lines = [...beams, ...designed].map((b) => JSON.stringify(b));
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
  // The designed beams reach every verdict of the design, and its errors.
  const verdicts = new Set(out.slice(beams.length, beams.length + designed.length).map((l) => JSON.parse(l).verdict ?? 'error'));
  assert.deepEqual([...verdicts].sort(), ['error', 'fails', 'not covered', 'ok']);
  // Objects too, not only texts.
  const valid = out.findIndex((l) => JSON.parse(l).error === null);
  const fromObject = await page.evaluate((b) => window.kurvex.solve(b), [...beams, ...designed][valid]);
  assert.deepEqual(fromObject, JSON.parse(out[valid]));
  assert.deepEqual(problems, []);
});
