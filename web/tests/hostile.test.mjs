// SPDX-License-Identifier: MIT
// Broken and hostile addresses and input: a message beside an input or at the top, never
// an exception, never a frozen page, never HTML from the address in the page.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage } from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => browser?.close());

const enc = (v) => '#beam=' + encodeURIComponent(typeof v === 'string' ? v : JSON.stringify(v));
const script = '<img src=x onerror="window.pwned=1"><script>window.pwned=2</script>';
const many = (n, f) => Array.from({ length: n }, (_, i) => f(i));

// [name, address, where the message must be, what it says]
const designedBeam = { L: 5000, profile: 'IPE 200', material: 'S235', design: true, supports: [{ x: 0 }, { x: 5000 }] };
const addresses = [
  ['not JSON', '#beam=hello', '#top-error', /no beam that can be read \(not JSON\)/],
  ['cut short', enc('{"L": 6000, "profile": "IPE'), '#top-error', /not JSON/],
  ['bad escapes', '#beam=%E0%A4%A', '#top-error', /not JSON/],
  ['a list', enc([1, 2, 3]), '#top-error', /not one JSON object/],
  ['a string', enc('"IPE 200"'), '#top-error', /not one JSON object/],
  ['null', enc('null'), '#top-error', /not one JSON object/],
  ['a script in a section name', enc({ L: 5000, profile: script, supports: [{ x: 0 }, { x: 5000 }] }), '#err-profile', /unknown|not/],
  ['a script in a key', enc({ L: 5000, profile: 'IPE 200', [script]: 1 }), '#top-error', /unknown key/],
  ['a script in a load type', enc({ L: 5000, profile: 'IPE 200', supports: [{ x: 0 }, { x: 5000 }], loads: [{ type: script, x: 1 }] }), '#err-loads-1', /unknown type/],
  ['wrong types', enc({ L: { a: 1 }, profile: 'IPE 200', supports: [{ x: 0 }, { x: 5000 }] }), '#err-L', /L/],
  ['supports not a list', enc({ L: 5000, profile: 'IPE 200', supports: 'both ends' }), '#err-supports', /supports is not a list/],
  ['a load that is a number', enc({ L: 5000, profile: 'IPE 200', supports: [{ x: 0 }, { x: 5000 }], loads: [7] }), '#err-loads-1', /load 1 is not an object/],
  ['a support outside the beam', enc({ L: 5000, profile: 'IPE 200', supports: [{ x: 0 }, { x: 9000 }] }), '#err-supports-2', /support 2/],
  ['a load of zero length', enc({ L: 5000, profile: 'IPE 200', material: 'S235', supports: [{ x: 0 }, { x: 5000 }], loads: [{ type: 'udl', x1: 2000, x2: 2000, q: 5 }] }), '#err-loads-1', /load 1/],
  ['an empty table', enc({ L: 5000, profile: 'IPE 200', material: 'S235', supports: [], loads: [] }), '#err-supports', /can move/],
  ['huge arrays', enc({ L: 5000, profile: 'IPE 200', supports: many(20000, (i) => ({ x: i })), loads: [] }), '#err-supports', /supports: has 20000 items/],
  ['huge restraints', enc({ ...designedBeam, restraints: many(20000, (i) => i / 10) }), '#err-restraints', /restraints: has 20000 items/],
  ['a script in an action', enc({ ...designedBeam, loads: [{ type: 'point', x: 1000, F: 5, action: script }] }), '#err-loads-1', /load 1: unknown action/],
  ['a huge number', '#beam=' + encodeURIComponent('{"L": 1e999, "profile": "IPE 200"}'), '#top-error', /a number beyond the range of a double/],
  ['deep nesting', enc('{"L":' + '['.repeat(5000) + ']'.repeat(5000) + '}'), '#err-L', /L/],
];

for (const [name, hash, slot, message] of addresses) {
  test(`a hostile address: ${name}`, async () => {
    const { page, context, problems } = await openPage(browser, { hash });
    // Still answering: the form takes a keystroke and shows its result.
    const text = await page.locator(slot).textContent({ timeout: 5000 });
    assert.match(text, message);
    assert.equal(await page.evaluate(() => window.pwned), undefined);
    assert.equal(await page.locator('img[src="x"], #beam-form script, #results script').count(), 0);
    assert.equal(await page.evaluate(() => document.body.textContent.includes('NaN')), false);
    await page.getByLabel('Language').selectOption('de');
    await page.getByLabel('Sprache').selectOption('en');
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('any text in any field: messages, no exception', async () => {
  const { page, context, problems } = await openPage(browser);
  const texts = ['', ' ', '-', '1e999', 'NaN', 'Infinity', '0x10', '１２３', script, '"}{', '1,2,3', 'ﬀ', '\u202e123'];
  const fields = await page.locator('#beam-form input[type=text]').all();
  for (const field of fields)
    for (const t of texts) {
      await field.fill(t);
      const error = await page.locator('[data-key="error"], [data-key="verdict"], #results-body .hint').count();
      assert.ok(error > 0, `${await field.getAttribute('id')} = ${JSON.stringify(t)}`);
    }
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  assert.deepEqual(problems, []);
  await context.close();
});
