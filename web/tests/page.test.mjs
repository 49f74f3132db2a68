// SPDX-License-Identifier: MIT
// The page used as a person uses it: typing, keyboard, both languages, the address, the
// buttons, a phone's width and printing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { launch, openPage, site } from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => browser?.close());

// The beam in the address once the person has left the field (typing writes it when the
// keys rest).
async function beamOf(page) {
  await page.evaluate(() => document.activeElement?.blur());
  return page.evaluate(() => JSON.parse(decodeURIComponent(location.hash.slice('#beam='.length))));
}
const cell = async (page, key) => (await page.locator(`[data-key="${key}"]`).first().textContent()).replace(/\u00a0/g, ' ');

async function retype(locator, text) {
  await locator.fill('');
  await locator.pressSequentially(text, { delay: 5 });
}

test('typing a length gives the engine’s results at once, and the address follows', async () => {
  const { page, context, problems } = await openPage(browser);
  await retype(page.getByLabel('Length L [mm]'), '8000');
  const beam = await beamOf(page);
  assert.equal(beam.L, 8000);
  const expected = await page.evaluate((b) => window.kurvex.solve(b), beam);
  assert.equal(await cell(page, 'M_max'), `${expected.M_max} Nm`);
  assert.equal(await cell(page, 'reactions[1].R'), `R ${expected.reactions[1].R} N`);
  assert.match(await cell(page, 'verdict'), /Check: (ok|fails)/);
  // The load moved beyond the beam: the engine's message beside that load.
  await retype(page.locator('#loads-2-x'), '9000');
  assert.match(await page.locator('#err-loads-2').textContent(), /^load 2 \(point\): x \(9000 mm\) is beyond the beam's length \(8000 mm\)/);
  assert.equal(await page.locator('#loads-2-x').getAttribute('aria-invalid'), 'true');
  assert.equal(await page.locator('[data-key="M_max"]').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

// Faults of the input and where the page says so: [what to do, the slot, the message].
const faults = [
  ['letters for L', async (p) => retype(p.getByLabel('Length L [mm]'), '6x'), '#err-L', /'6x' is not a valid floating point value/],
  ['no length', async (p) => p.getByLabel('Length L [mm]').fill(''), '#err-L', /needs its length L/],
  ['a beam that can move', async (p) => p.locator('#supports-2-remove').click(), '#err-supports', /the beam can move/],
  ['an unknown section', async (p) => retype(p.getByLabel('Section name'), 'IPE 2'), '#err-profile', /IPE 2/],
  ['a negative strength', async (p) => retype(p.getByLabel('Strength fy [MPa]'), '-5'), '#err-fy', /fy/],
];
for (const [name, act, slot, message] of faults) {
  test(`an error beside its input: ${name}`, async () => {
    const { page, context, problems } = await openPage(browser);
    await act(page);
    assert.match(await page.locator(slot).textContent(), message);
    assert.equal(await page.locator('#top-error').textContent(), '');
    assert.match(await cell(page, 'error'), message);
    assert.equal(await page.evaluate(() => document.body.textContent.includes('NaN')), false);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('supports and loads are added, typed and removed with the keyboard alone', async () => {
  const { page, context, problems } = await openPage(browser);
  await page.locator('#add-loads').focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'loads-3-type');
  await page.keyboard.press('ArrowDown'); // point -> even load
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'loads-3-x1');
  await page.keyboard.type('1000');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('3000');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('2500');
  await page.keyboard.press('Tab');
  const loads = (await beamOf(page)).loads;
  assert.deepEqual(loads[2], { type: 'udl', x1: 1000, x2: 3000, q: 2500 });
  await page.locator('#loads-3-remove').focus();
  await page.keyboard.press('Enter');
  assert.equal((await beamOf(page)).loads.length, 2);
  // Every control has an accessible name.
  const unnamed = await page.evaluate(() =>
    [...document.querySelectorAll('input, select, button')]
      .filter((e) => !(e.labels && e.labels.length) && !e.getAttribute('aria-label') && !e.textContent.trim())
      .map((e) => e.id || e.outerHTML),
  );
  assert.deepEqual(unnamed, []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('German: chosen by the browser, decimal comma both ways, switchable', async () => {
  const { page, context, problems } = await openPage(browser, { locale: 'de-DE' });
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
  await retype(page.getByLabel('Länge L [mm]'), '6500,5');
  const beam = await beamOf(page);
  assert.equal(beam.L, 6500.5);
  const expected = await page.evaluate((b) => window.kurvex.solve(b), beam);
  assert.equal(await cell(page, 'M_max'), `${String(expected.M_max).replace('.', ',')} Nm`);
  assert.match(await cell(page, 'verdict'), /Nachweis/);
  await page.getByLabel('Sprache').selectOption('en');
  assert.equal(await page.getByLabel('Length L [mm]').inputValue(), '6500.5');
  assert.equal(await cell(page, 'M_max'), `${expected.M_max} Nm`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the address: a link opens its beam, hashchange shows another, back undoes an edit', async () => {
  const beam = { L: 4000, shape: 'rod', D: 30, E: 210000, supports: [{ x: 0, type: 'fixed' }], loads: [{ type: 'point', x: 4000, F: 100 }] };
  const { page, context, problems } = await openPage(browser, { hash: '#beam=' + encodeURIComponent(JSON.stringify(beam)) });
  assert.equal(await page.getByLabel('Length L [mm]').inputValue(), '4000');
  assert.equal(await page.getByLabel('D [mm]').inputValue(), '30');
  assert.equal(await cell(page, 'M_min'), `${(await page.evaluate((b) => window.kurvex.solve(b), beam)).M_min} Nm`);
  await page.evaluate(() => {
    location.hash = '#beam=' + encodeURIComponent(JSON.stringify({ L: 2500, profile: 'HEB 200', supports: [{ x: 0 }, { x: 2500 }] }));
  });
  await page.waitForFunction(() => document.getElementById('in-L').value === '2500');
  assert.equal(await page.getByLabel('Section name').inputValue(), 'HEB 200');
  const input = page.getByLabel('Length L [mm]');
  await retype(input, '3000');
  await input.press('Enter'); // a finished edit is a step back can undo
  await input.blur();
  assert.equal((await beamOf(page)).L, 3000);
  await page.goBack();
  await page.waitForFunction(() => document.getElementById('in-L').value === '2500');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the lines: pointing shows the engine’s values, the CSV is kurvex-calc’s --diagram', async () => {
  const { page, context, problems } = await openPage(browser);
  const svg = page.locator('#svg-host svg');
  const box = await svg.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
  const text = await page.locator('#readout').textContent();
  const m = /^x ([\d.]+) mm: V (-?[\d.e-]+) N, M (-?[\d.e-]+) Nm, θ (-?[\d.e-]+) rad, w (-?[\d.e-]+) mm$/.exec(text);
  assert.ok(m, text);
  const x = Number(m[1]);
  assert.ok(x > 2000 && x < 4000, text);
  // M of a simply supported beam under these loads, by hand: R1 x - 4000 x²/2e3 - 5000 (x - 2000)/1e3.
  const beam = await beamOf(page);
  const R1 = (await page.evaluate((b) => window.kurvex.solve(b), beam)).reactions[0].R;
  const M = (R1 * x - 4 * x * x / 2 - 5000 * (x - 2000)) / 1000;
  assert.ok(Math.abs(Number(m[3]) - M) < 1e-3 * Math.abs(M) + 1, `${m[3]} against ${M}`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download-csv').click()]);
  const csv = await (await import('node:fs/promises')).readFile(await download.path(), 'utf8');
  assert.match(csv, /^x,V,M,theta,w\n0,/);
  // Copied, or where the browser refuses, the line to copy by hand.
  await page.locator('#copy-json').click();
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  const area = page.locator('#status textarea');
  if (await area.count()) assert.equal(await area.inputValue(), JSON.stringify(beam) + '\n');
  else assert.match(await page.locator('#status').textContent(), /copied as one line of JSON/);
  assert.ok(csv.split('\n').length > 201);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a phone’s width and 200 % zoom are one column without sideways scrolling, and print is one A4 page', async () => {
  // 1280 × 800 at 200 % lays out as 640 × 400.
  for (const [locale, viewport] of [['en-GB', { width: 390, height: 844 }], ['de-DE', { width: 390, height: 844 }], ['de-DE', { width: 640, height: 400 }]]) {
    const { page, context, problems } = await openPage(browser, { locale, viewport });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${locale}: ${overflow} px too wide`);
    const [form, output] = await Promise.all([page.locator('#beam-form').boundingBox(), page.locator('.output').boundingBox()]);
    assert.ok(output.y >= form.y + form.height, 'results under the form');
    await page.emulateMedia({ media: 'print' }); // as the browser's print does (beforeprint)
    const pdf = await page.pdf({ format: 'A4', printBackground: true });
    const pages = pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) ?? [];
    assert.equal(pages.length, 1, `${locale}: ${pages.length} pages`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('from a web server the page loads its .wasm and answers as from the file system', async () => {
  // A free port, then Python's server as tools/build.sh serve runs it.
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
  const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], { stdio: 'ignore' });
  try {
    let served;
    for (let i = 0; i < 50 && !served; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      served = await fetch(`http://127.0.0.1:${port}/`).then((r) => r.ok, () => false);
    }
    const { page, context, problems } = await openPage(browser, { url: `http://127.0.0.1:${port}/` });
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name.split('/').pop()));
    assert.ok(loaded.includes('kurvex-engine.wasm') && !loaded.includes('kurvex-engine.wasm.js'), loaded.join(' '));
    const beam = await beamOf(page);
    assert.equal(await cell(page, 'M_max'), `${(await page.evaluate((b) => window.kurvex.solve(b), beam)).M_max} Nm`);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    server.kill();
  }
});

// A designed two-span beam: its restraint, the verdict and governing check, the cells
// keyed as the output, the segments, and German.
const designed = {
  L: 10000, profile: 'IPE 300', material: 'S235', design: true, self_weight: true, limit: 250, restraints: [2500],
  supports: [{ x: 0, type: 'pin' }, { x: 5000, type: 'pin' }, { x: 10000, type: 'pin' }],
  loads: [
    { type: 'udl', x1: 0, x2: 10000, q: 6000, action: 'G' },
    { type: 'udl', x1: 0, x2: 10000, q: 9000, action: 'Q', category: 'B' },
    { type: 'point', x: 7500, F: 12000, action: 'S' },
  ],
};

test('the design as a person sets it up: actions per load, restraints, the checks', async () => {
  const { page, context, problems } = await openPage(browser);
  // The diagrams stay those of the loads as given; with the design on, the page says so.
  assert.equal(await page.locator('#diagram-note').isVisible(), false);
  // The example beam designed: a load without an action is named beside that load.
  await page.getByLabel('Design the beam').check();
  assert.match(await page.locator('#diagram-note').textContent(), /characteristic loads, each once and unfactored/);
  assert.match(await page.locator('#err-loads-1').textContent(), /^load 1 has no action/);
  assert.equal(await page.locator('[data-key="verdict"]').count(), 0);
  await page.getByLabel('Load 1: Action').selectOption('G');
  await page.getByLabel('Load 2: Action').selectOption('Q');
  await page.getByLabel('Load 2: Category').selectOption('B');
  await page.getByLabel('National annex').selectOption('DE');
  await retype(page.getByLabel('Lateral restraints x [mm]'), '2000; 4000');
  const beam = await beamOf(page);
  assert.deepEqual(beam.loads.map((l) => [l.action, l.category]), [['G', undefined], ['Q', 'B']]);
  assert.deepEqual([beam.design, beam.annex, beam.restraints], [true, 'DE', [2000, 4000]]);
  const expected = await page.evaluate((b) => window.kurvex.solve(b), beam);
  assert.equal(expected.error, null);
  for (const key of ['class', 'M_c_Rd', 'V_c_Rd', 'u_bending', 'u_shear', 'u_ltb', 'u_max', 'gamma_M1'])
    assert.equal((await cell(page, key)).split(' ')[0], String(expected[key]), key);
  assert.equal(await cell(page, 'M_Ed_max'), `${expected.M_Ed_max} Nm`);
  assert.equal(await cell(page, 'governing'), expected.governing);
  assert.equal(expected.segments.length, 3);
  assert.equal(await cell(page, 'segments[2].M_cr'), String(expected.segments[2].M_cr));
  assert.match(await cell(page, 'verdict'), expected.verdict === 'ok' ? /^Design: ok$/ : /^Design: fails$/);
  // A category belongs to Q alone: choosing G drops it.
  await page.getByLabel('Load 2: Action').selectOption('G');
  assert.equal((await beamOf(page)).loads[1].category, undefined);
  // A restraint beyond the beam, then the flange held throughout.
  await retype(page.getByLabel('Lateral restraints x [mm]'), '7000');
  assert.match(await page.locator('#err-restraints').textContent(), /restraint at x 7000 mm is outside the beam/);
  await page.getByLabel('Compression flange held throughout').check();
  assert.equal((await beamOf(page)).restraints, 'continuous');
  assert.equal(await page.locator('[data-key="segments[0].M_cr"]').count(), 0);
  assert.equal(await cell(page, 'u_ltb'), '–');
  assert.deepEqual(problems, []);
  await context.close();
});

// What the design does not cover, or cannot take, is said in the engine's words: never "ok".
const designFaults = [
  ['timber', { material: 'C24' }, '#err-material', /C24.*is not covered yet/],
  ['an angle', { profile: 'L 100x10' }, '#err-section', /the design of L 100x100x10 is not covered/],
  ['an unknown family to select from', { profile: undefined, select: 'IPEX' }, '#err-select', /unknown family 'IPEX'; did you mean IPE\?/],
];
for (const [name, change, slot, message] of designFaults) {
  test(`the design refuses ${name} beside its input`, async () => {
    const hash = `#beam=${encodeURIComponent(JSON.stringify({ ...designed, ...change }))}`;
    const { page, context, problems } = await openPage(browser, { hash });
    assert.match(await page.locator(slot).textContent(), message);
    assert.equal(await page.locator('[data-key="verdict"]').count(), 0);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('a class 4 web is "not covered" in German and English, never ok', async () => {
  const beam = { ...designed, profile: undefined, shape: 'i', B: 200, H: 800, s: 12, t: 4 };
  const hash = `#beam=${encodeURIComponent(JSON.stringify(beam))}`;
  for (const [locale, verdict, note] of [
    ['en-GB', 'Design: not covered', /^The diagrams show the characteristic loads/],
    ['de-DE', 'Bemessung: nicht abgedeckt', /^Die Verläufe zeigen die charakteristischen Lasten/],
  ]) {
    const { page, context, problems } = await openPage(browser, { hash, locale });
    assert.equal(await cell(page, 'verdict'), verdict);
    assert.match(await page.locator('#diagram-note').textContent(), note);
    assert.match(await cell(page, 'governing'), /class 4/);
    assert.equal(await cell(page, 'class'), '4');
    assert.equal(await cell(page, 'M_c_Rd'), '–');
    assert.deepEqual(problems, []);
    await context.close();
  }
});
