// SPDX-License-Identifier: MIT
// The page: a form over the beam object, the engine's record beside it on every keystroke,
// the beam in the address.
import {
  Beam,
  Unreadable,
  Item,
  beamFromHash,
  exampleBeam,
  hashOf,
  isObject,
  kMaxItems,
  loadFields,
  supportFields,
  textOf,
  valueOf,
} from './beam';
import { h, morphChildren } from './dom';
import { drawBeam, setHostWidth, setPrinting } from './draw';
import { Catalogue, Engine, BeamRecord } from './engine';
import { Lang, pickLanguage, showNumber, words } from './i18n';

const kDimensionKeys = ['H', 'h', 'B', 'b', 's', 't', 'D', 'd'];
const kDiagramPoints = 201;

let engine: Engine;
let catalogue: Catalogue;
let lang: Lang = 'en';
let beam: Beam = structuredClone(exampleBeam);
let record: BeamRecord = {};
let addressNote = ''; // why the address's beam was not taken

const $ = (id: string) => document.getElementById(id) as HTMLElement;
const w = () => words[lang];
const comma = () => lang === 'de';

export function startPage(e: Engine): void {
  engine = e;
  catalogue = engine.catalogue();
  lang = pickLanguage();
  const fromHash = beamFromHash(location.hash);
  if (fromHash) takeAddress(fromHash);
  const select = $('lang') as HTMLSelectElement;
  select.value = lang;
  select.addEventListener('change', () => {
    lang = select.value === 'de' ? 'de' : 'en';
    try {
      localStorage.setItem('kurvex-lang', lang);
    } catch {
      // the choice then lasts for this visit only
    }
    render();
  });
  window.addEventListener('hashchange', () => {
    // The person went elsewhere in the history: an edit's address not yet written is dropped.
    window.clearTimeout(addressTimer);
    pendingPush = false;
    const got = beamFromHash(location.hash);
    if (!got) return;
    if (got.beam && JSON.stringify(got.beam) === JSON.stringify(beam)) return;
    takeAddress(got);
    render();
  });
  // The drawing follows the width it has (a phone turned, a window resized).
  let width = $('svg-host').clientWidth;
  setHostWidth(width);
  new ResizeObserver((entries) => {
    const now = Math.round(entries[0].contentRect.width);
    if (now === width || !now) return;
    width = now;
    setHostWidth(width);
    update();
  }).observe($('svg-host'));
  const print = window.matchMedia('print');
  const redraw = (on: boolean) => {
    setPrinting(on);
    update();
  };
  window.addEventListener('beforeprint', () => redraw(true));
  window.addEventListener('afterprint', () => redraw(print.matches));
  print.addEventListener('change', () => redraw(print.matches));
  $('copy-json').addEventListener('click', copyJson);
  $('download-csv').addEventListener('click', downloadCsv);
  $('print').addEventListener('click', () => window.print());
  render();
}

function takeAddress(got: { beam?: Beam; why?: Unreadable }): void {
  if (got.beam) {
    beam = got.beam;
    addressNote = '';
  } else {
    beam = structuredClone(exampleBeam);
    addressNote = got.why ?? 'json';
  }
}

// The whole page from the beam: after a load, a language change, a new address, or a
// change of the form's structure (a row added, a type chosen).
function render(how: Change = 'none'): void {
  document.documentElement.lang = lang;
  document.title = lang === 'de' ? 'Kurvex – Träger' : 'Kurvex – beam';
  $('tagline').textContent = w().tagline;
  $('lang-label').textContent = w().language;
  $('copy-json').textContent = w().copyJson;
  $('download-csv').textContent = w().downloadCsv;
  $('print').textContent = w().print;
  $('drawing-title').textContent = w().drawing;
  $('results-title').textContent = w().results;
  const focused = document.activeElement?.id;
  buildForm();
  if (focused) document.getElementById(focused)?.focus();
  update(how);
}

// ---- the form ----

function field(key: string, label: string, input: HTMLElement, hint?: string): HTMLElement {
  input.id = `in-${key}`;
  input.setAttribute('aria-describedby', `err-${key}${hint ? ` hint-${key}` : ''}`);
  return h(
    'div',
    { class: 'field' },
    h('label', { for: `in-${key}` }, label),
    input,
    hint ? h('p', { class: 'hint', id: `hint-${key}` }, hint) : null,
    h('p', { class: 'error', id: `err-${key}` }),
  );
}

function numberInput(key: string, label: string, hint?: string): HTMLElement {
  const input = h('input', { type: 'text', inputmode: 'decimal', value: textOf(beam[key], comma()) });
  input.addEventListener('input', () => setValue(beam, key, valueOf(input.value, comma())));
  input.addEventListener('change', commit);
  return field(key, label, input, hint);
}

// A typed value (`edit`) or a choice (`step`) into the beam, then its results.
function setValue(target: Record<string, unknown>, key: string, v: unknown, how: Change = 'edit'): void {
  if (v === undefined) delete target[key];
  else target[key] = v;
  update(how);
}

function buildForm(): void {
  const form = $('beam-form');
  const t = w();
  form.replaceChildren(
    h('fieldset', { id: 'fs-beam' }, h('legend', {}, t.beam), numberInput('L', t.length), sectionFields(), materialFields()),
    itemsFieldset('supports'),
    itemsFieldset('hinges'),
    itemsFieldset('loads'),
    h(
      'fieldset',
      { id: 'fs-check' },
      h('legend', {}, t.check),
      selfWeightField(),
      // The design takes fy from the steel grade and the thickness (and refuses a given one).
      designing() && beam.fy === undefined ? null : numberInput('fy', t.fy),
      numberInput('limit', t.limit),
    ),
    designFieldset(),
  );
}

// A select of `options` with `current` chosen. A value the list does not know (from an
// address) stays shown, for the engine to name.
function selectOf(options: Record<string, string>, current: string): HTMLSelectElement {
  const select = h('select', {});
  let known = false;
  for (const [value, label] of Object.entries(options)) {
    const o = h('option', { value }, label);
    if (value === current) o.selected = known = true;
    select.append(o);
  }
  if (!known) select.append(h('option', { value: current, selected: true }, current));
  return select;
}

// A choice among the engine's words; '' leaves the key out (the engine's default).
function choice(target: Record<string, unknown>, key: string, options: Record<string, string>, then?: () => void): HTMLSelectElement {
  const select = selectOf(options, textOf(target[key], false));
  select.addEventListener('change', () => {
    if (select.value === '') delete target[key];
    else target[key] = select.value;
    then?.();
    step();
  });
  return select;
}

const designing = () => beam.design === true;

function designFieldset(): HTMLElement {
  const t = w();
  const box = h('input', { type: 'checkbox' });
  box.checked = designing();
  box.addEventListener('change', () => {
    if (box.checked) {
      beam.design = true;
      delete beam.fy;
    } else delete beam.design;
    step();
  });
  const fs = h('fieldset', { id: 'fs-design' }, h('legend', {}, t.design), field('design', t.designOn, box, t.designHint));
  if (!designing()) return fs;
  fs.append(
    field('combination', t.combination, choice(beam, 'combination', t.combinations)),
    field('annex', t.annex, choice(beam, 'annex', t.annexes)),
    field('load_level', t.loadLevel, choice(beam, 'load_level', t.loadLevels)),
  );
  const continuous = h('input', { type: 'checkbox' });
  continuous.checked = beam.restraints === 'continuous';
  continuous.addEventListener('change', () => {
    if (continuous.checked) beam.restraints = 'continuous';
    else delete beam.restraints;
    step();
  });
  fs.append(field('continuous', t.continuous, continuous));
  if (beam.restraints !== 'continuous') {
    // Positions as the person types them, a list in the beam; a word stays a word for the
    // engine to name.
    const given = Array.isArray(beam.restraints) ? beam.restraints : beam.restraints === undefined ? [] : [beam.restraints];
    const list = given.length > kMaxItems ? [] : given; // too many: said beside the field
    const input = h('input', { type: 'text', inputmode: 'decimal', value: list.map((v) => textOf(v, comma())).join('; ') });
    input.addEventListener('input', () => {
      const parts = input.value.split(';').map((p) => valueOf(p, comma())).filter((v) => v !== undefined);
      setValue(beam, 'restraints', parts.length ? parts : undefined);
    });
    input.addEventListener('change', commit);
    fs.append(field('restraints', t.restraints, input, t.restraintsHint));
  }
  const select = h('input', { type: 'text', value: textOf(beam.select, false), spellcheck: 'false' });
  select.addEventListener('input', () => setValue(beam, 'select', select.value.trim() === '' ? undefined : select.value.trim()));
  select.addEventListener('change', commit);
  fs.append(field('select', t.selectFamilies, select, t.selectHint));
  return fs;
}

function sectionFields(): HTMLElement {
  const t = w();
  const usesShape = beam.profile === undefined && beam.shape !== undefined;
  const radios = h('div', { class: 'radio', role: 'radiogroup', 'aria-label': t.section });
  for (const [mode, label] of [
    ['profile', t.standard],
    ['shape', t.shape],
  ] as const) {
    const r = h('input', { type: 'radio', name: 'section-mode', id: `mode-${mode}`, value: mode });
    r.checked = (mode === 'shape') === usesShape;
    r.addEventListener('change', () => {
      if (mode === 'shape') {
        delete beam.profile;
        if (beam.shape === undefined) {
          beam.shape = 'i';
          Object.assign(beam, { H: 200, B: 100, s: 8.5, t: 5.6 });
        }
      } else {
        delete beam.shape;
        for (const k of kDimensionKeys) delete beam[k];
        if (beam.profile === undefined) beam.profile = 'IPE 200';
      }
      step();
    });
    radios.append(h('label', {}, r, ' ', label));
  }
  const box = h('div', {}, h('p', { class: 'hint' }, t.section), radios);
  if (!usesShape) {
    const input = h('input', { type: 'text', list: 'profiles', value: textOf(beam.profile, false), spellcheck: 'false' });
    input.addEventListener('input', () => setValue(beam, 'profile', input.value.trim() === '' ? undefined : input.value));
    input.addEventListener('change', commit);
    // The thousand names only once someone goes to type one.
    const list = h('datalist', { id: 'profiles' });
    input.addEventListener(
      'focus',
      () => {
        for (const p of catalogue.profiles) list.append(h('option', { value: p.name }));
      },
      { once: true },
    );
    box.append(field('profile', t.profile, input, t.profileHint), list);
    // Dimensions given over a standard section stay editable.
    for (const k of kDimensionKeys) if (beam[k] !== undefined) box.append(numberInput(k, `${k} [mm]`));
  } else {
    const select = h('select', {});
    const current = textOf(beam.shape, false);
    let known = false;
    for (const s of catalogue.shapes) {
      const o = h('option', { value: s.key }, `${s.number} – ${t.shapes[s.key] ?? s.key}`);
      if (s.key === current || String(s.number) === current) {
        o.selected = true;
        known = true;
      }
      select.append(o);
    }
    if (!known) select.append(h('option', { value: current, selected: true }, current));
    select.addEventListener('change', () => {
      beam.shape = select.value;
      step();
    });
    box.append(field('shape', t.shapeName, select));
    const shape = catalogue.shapes.find((s) => s.key === current || String(s.number) === current);
    const dims = new Set(shape ? shape.dimensions : []);
    for (const k of kDimensionKeys) if (dims.has(k) || beam[k] !== undefined) box.append(numberInput(k, `${k} [mm]`));
  }
  return h('div', { id: 'section-box' }, box, h('p', { class: 'error', id: 'err-section' }));
}

function materialFields(): DocumentFragment {
  const t = w();
  const select = h('select', {});
  select.append(h('option', { value: '' }, t.ownValues));
  const current = typeof beam.material === 'string' ? beam.material : textOf(beam.material, false);
  let known = current === '';
  for (const m of catalogue.materials) {
    const o = h('option', { value: m.key }, `${m.key} – ${lang === 'de' ? m.nameDe : m.name}`);
    if (m.key.toLowerCase() === current.toLowerCase()) {
      o.selected = true;
      known = true;
    }
    select.append(o);
  }
  if (!known) select.append(h('option', { value: current, selected: true }, current));
  select.addEventListener('change', () => {
    if (select.value === '') delete beam.material;
    else beam.material = select.value;
    step();
  });
  const f = document.createDocumentFragment();
  const E = numberInput('E', t.E);
  const rho = numberInput('rho', t.rho);
  // What the material gives, shown where a typed value would replace it.
  const material = catalogue.materials.find((m) => m.key.toLowerCase() === current.toLowerCase());
  if (material) {
    E.querySelector('input')?.setAttribute('placeholder', `${material.key}: ${textOf(Number(material.E), comma())}`);
    rho.querySelector('input')?.setAttribute('placeholder', `${material.key}: ${textOf(Number(material.rho), comma())}`);
  }
  f.append(field('material', t.material, select), E, rho);
  return f;
}

function selfWeightField(): HTMLElement {
  const box = h('input', { type: 'checkbox' });
  box.checked = beam.self_weight === true;
  box.addEventListener('change', () => {
    setValue(beam, 'self_weight', box.checked ? true : undefined, 'step');
  });
  return field('self_weight', w().selfWeight, box);
}

type ListKey = 'supports' | 'hinges' | 'loads';

function itemsFieldset(key: ListKey): HTMLElement {
  const t = w();
  const fs = h('fieldset', { id: `fs-${key}` }, h('legend', {}, t[key]));
  const list = beam[key];
  const addLabel = key === 'supports' ? t.addSupport : key === 'hinges' ? t.addHinge : t.addLoad;
  const err = h('p', { class: 'error', id: `err-${key}` });
  if (list !== undefined && !Array.isArray(list)) {
    fs.append(err);
    return fs;
  }
  const items = (list ?? []) as unknown[];
  if (items.length > kMaxItems) {
    fs.append(err);
    return fs;
  }
  if (items.length === 0) fs.append(h('p', { class: 'hint' }, t.none));
  items.forEach((item, i) => fs.append(itemRow(key, items, i, item)));
  const add = h('button', { type: 'button', id: `add-${key}` }, addLabel);
  add.addEventListener('click', () => {
    const L = typeof beam.L === 'number' ? beam.L : 1000;
    const next: unknown =
      key === 'hinges' ? L / 2 : key === 'supports' ? { x: L, type: 'pin' } : { type: 'point', x: L / 2, F: 1000 };
    beam[key] = [...items, next];
    step();
    document.getElementById(`${key}-${items.length + 1}-${key === 'hinges' ? 'x' : 'type'}`)?.focus();
  });
  fs.append(add, err);
  return fs;
}

function itemRow(key: ListKey, items: unknown[], i: number, item: unknown): HTMLElement {
  const t = w();
  const n = i + 1;
  const kind = key === 'supports' ? t.support : key === 'hinges' ? t.hinge : t.load;
  const id = `${key}-${n}`;
  const remove = h('button', { type: 'button', id: `${id}-remove`, 'aria-label': `${t.remove}: ${kind} ${n}` }, t.remove);
  remove.addEventListener('click', () => {
    const rest = items.filter((_, j) => j !== i);
    if (rest.length) beam[key] = rest;
    else delete beam[key];
    step();
    (document.getElementById(`${key}-${Math.min(n, rest.length)}-remove`) ?? document.getElementById(`add-${key}`))?.focus();
  });
  const row = h('div', { class: 'row', id, role: 'group', 'aria-label': `${kind} ${n}` }, h('div', { class: 'title' }, `${kind} ${n}`, remove));
  const cell = (name: string, label: string, input: HTMLElement) => {
    input.id = `${id}-${name}`;
    const wide = name === 'type' ? ' wide' : '';
    input.setAttribute('aria-label', `${kind} ${n}: ${label}`);
    input.setAttribute('aria-describedby', `err-${id}`);
    row.append(h('div', { class: `cell${wide}` }, h('label', { for: input.id, 'aria-hidden': 'true' }, label), input));
  };
  const textCell = (name: string, target: Item | null) => {
    const input = h('input', { type: 'text', inputmode: 'decimal', value: textOf(target ? target[name] : item, comma()) });
    input.addEventListener('input', () => {
      const v = valueOf(input.value, comma());
      if (target) setValue(target, name, v);
      else {
        items[i] = v ?? '';
        update('edit');
      }
    });
    input.addEventListener('change', commit);
    cell(name, t.names[name] ?? name, input);
  };
  if (key === 'hinges') {
    textCell('x', null);
  } else if (!isObject(item)) {
    textCell('x', null); // not an object: the engine says so beside it
  } else {
    const types = key === 'supports' ? t.supportTypes : t.loadTypes;
    const current = typeof item.type === 'string' ? item.type : key === 'supports' ? 'pin' : '';
    const select = selectOf(types, current);
    select.addEventListener('change', () => {
      // Keep what the new type uses; drop what it would refuse.
      const keep = (key === 'supports' ? supportFields : loadFields)[select.value] ?? [];
      for (const k of Object.keys(item)) if (k !== 'type' && !keep.includes(k)) delete item[k];
      if (key === 'loads') {
        const x = item.x ?? item.x1 ?? 0;
        if (keep.includes('x')) item.x = x;
        if (keep.includes('x1')) item.x1 = item.x1 ?? x;
        if (keep.includes('x2')) item.x2 = item.x2 ?? (typeof beam.L === 'number' ? beam.L : x);
        for (const k of keep) if (!['x', 'x1', 'x2', 'side'].includes(k) && item[k] === undefined) item[k] = 1000;
      }
      if (key === 'supports' && select.value === 'spring' && item.k === undefined) item.k = 1000;
      if (key === 'supports' && select.value === 'rotspring' && item.kr === undefined) item.kr = 1e6;
      item.type = select.value;
      step();
    });
    cell('type', t.type, select);
    const names = (key === 'supports' ? supportFields : loadFields)[current] ?? [];
    for (const name of names) {
      if (name === 'side') {
        const side = h('select', {});
        for (const [value, label] of Object.entries(t.sides)) {
          const o = h('option', { value }, label);
          if (value === (item.side ?? '')) o.selected = true;
          side.append(o);
        }
        side.addEventListener('change', () => {
          setValue(item, 'side', side.value === '' ? undefined : side.value, 'step');
        });
        cell('side', t.side, side);
      } else textCell(name, item);
    }
    // A load's action (and an imposed load's category) while the beam is designed.
    const withAction = key === 'loads' && (designing() || item.action !== undefined || item.category !== undefined);
    if (withAction) {
      // A category belongs to an imposed load alone.
      const action = choice(item, 'action', t.actions, () => item.action !== 'Q' && delete item.category);
      cell('action', t.action, action);
      if (item.action === 'Q' || item.category !== undefined) cell('category', t.category, choice(item, 'category', t.categories));
    }
    // Members the form has no cell for stay in the beam, shown as they are.
    const shown = withAction ? [...names, 'action', 'category'] : names;
    for (const k of Object.keys(item)) if (k !== 'type' && !shown.includes(k)) textCell(k, item);
  }
  row.append(h('p', { class: 'error', id: `err-${id}` }));
  return row;
}

// ---- solving and showing ----

function counts(): string | null {
  for (const key of ['supports', 'hinges', 'loads', 'restraints'] as const) {
    const v = beam[key];
    if (Array.isArray(v) && v.length > kMaxItems)
      return `${key}: ${w().tooMany.replace('{n}', String(v.length)).replace('{max}', String(kMaxItems))}`;
  }
  return null;
}

// How a change reaches the history: a keystroke (`edit`: the first of an edit is a new
// entry, the rest update it), a finished step (`step`: a row added, a type chosen), or
// none (a load, a language, a new address).
type Change = 'edit' | 'step' | 'none';
let editing = false;

// Solves the beam as it stands and shows everything that follows from it.
function update(how: Change = 'none'): void {
  const tooMany = counts();
  let diagram: ReturnType<Engine['diagram']> = [];
  if (tooMany) {
    record = { error: tooMany };
  } else {
    record = engine.solve(beam);
    if (!record.error) diagram = engine.diagram(kDiagramPoints);
  }
  if (how === 'edit') {
    // Chromium takes about 10 ms to write a long address: while typing it is written once
    // the keys rest, as the first keystroke's new entry or an update of it.
    if (!editing) pendingPush = true;
    window.clearTimeout(addressTimer);
    addressTimer = window.setTimeout(writeAddress, 300);
  } else {
    pendingPush = pendingPush || how === 'step';
    writeAddress();
  }
  editing = how === 'edit';
  const text = JSON.stringify(beam);
  if ($('print-beam').textContent !== text) $('print-beam').textContent = text;
  showErrors();
  showResults();
  drawBeam($('svg-host'), beam, record, diagram, engine, lang, $('readout'));
  // With the design on, the lines are still the loads as given: say so, lest they be read as
  // the factored envelope.
  const note = $('diagram-note');
  note.hidden = beam.design !== true;
  if (!note.hidden && note.textContent !== w().characteristic) note.textContent = w().characteristic;
  if (!firstShown) {
    firstShown = true;
    performance.mark('kurvex-first-result'); // for bench/web.mjs
  }
}
let firstShown = false;

let addressTimer = 0;
let pendingPush = false;

function writeAddress(): void {
  window.clearTimeout(addressTimer);
  const hash = hashOf(beam);
  if (hash !== location.hash) {
    if (pendingPush) history.pushState(null, '', hash);
    else history.replaceState(history.state, '', hash);
  }
  pendingPush = false;
}

// An edit is finished (the field's change event): the next keystroke starts a new entry.
function commit(): void {
  writeAddress();
  editing = false;
}

// A change of the form's structure: a step of its own in the history, and the form anew.
function step(): void {
  editing = false;
  render('step');
}

// The input an engine message is about: a row of a list, a field, or none (the top).
function errorSlot(message: string): string | null {
  const item = /\b(support|load|hinge) (\d+)\b/.exec(message);
  if (item) {
    const id = `err-${item[1]}s-${item[2]}`;
    if (document.getElementById(id)) return id;
    return `err-${item[1]}s`;
  }
  // The window's number messages quote the text ("'6x' is not a valid floating point
  // value."): the field holding that text.
  const quoted = /'([^']+)'/.exec(message);
  if (quoted) {
    for (const input of document.querySelectorAll<HTMLInputElement>('#beam-form input[type=text]')) {
      if (input.value.trim() !== quoted[1]) continue;
      const slot = input.closest('.row') ? `err-${input.closest('.row')!.id}` : `err-${input.id.replace(/^in-/, '')}`;
      if (document.getElementById(slot)) return slot;
    }
  }
  const hints: [RegExp, string][] = [
    [/applies only with "?design/, 'err-design'],
    [/can move/, 'err-supports'],
    [/needs its length L\b/, 'err-L'],
    [/needs its modulus E\b/, 'err-E'],
    [/needs the density rho\b/, 'err-rho'],
    [/needs its (section|dimensions)/, 'err-section'],
    // The design's inputs.
    [/^"?restraints?\b|--restraint/, 'err-restraints'],
    [/^unknown combination/, 'err-combination'],
    [/^unknown annex/, 'err-annex'],
    [/^unknown load level/, 'err-load_level'],
    [/^(--)?select\b/, 'err-select'],
    [/structural steel|is not covered yet/, 'err-material'],
    [/^the design of .* is not covered|^the section cannot be designed/, 'err-section'],
  ];
  for (const [re, id] of hints) if (re.test(message)) return id;
  const key = /^"?([A-Za-z_]+)"?[: ]/.exec(message) ?? /unknown key "([^"]+)"/.exec(message);
  if (key && document.getElementById(`err-${key[1]}`)) return `err-${key[1]}`;
  if (key && kDimensionKeys.includes(key[1])) return 'err-section';
  if (/^(supports|loads|hinges) /.test(message)) return `err-${message.split(' ')[0]}`;
  return null;
}

function showErrors(): void {
  for (const e of document.querySelectorAll('#beam-form .error')) e.textContent = '';
  for (const e of document.querySelectorAll('#beam-form [aria-invalid]')) e.removeAttribute('aria-invalid');
  const messages: string[] = [];
  if (addressNote) {
    const why = addressNote === 'object' ? w().notObject : addressNote === 'range' ? w().beyondRange : w().notJson;
    messages.push(w().badAddress.replace('{why}', why));
  }
  const error = typeof record.error === 'string' ? record.error : '';
  if (error) {
    const slot = errorSlot(error);
    const target = slot ? document.getElementById(slot) : null;
    if (target) {
      target.textContent = error;
      const input = document.getElementById(slot!.replace(/^err-/, 'in-'));
      input?.setAttribute('aria-invalid', 'true');
      const row = /^err-(supports|loads|hinges)-(\d+)$/.exec(slot!);
      if (row) for (const i of document.querySelectorAll(`#${row[1]}-${row[2]} input`)) i.setAttribute('aria-invalid', 'true');
    } else {
      messages.push(error);
    }
  }
  $('top-error').textContent = messages.join('\n');
}

function unitOf(key: string): string {
  return catalogue.units?.[key] ?? '';
}

function cellText(v: unknown): string {
  if (typeof v === 'number') return showNumber(v, lang);
  if (v === null || v === undefined) return '–';
  return w().terms[String(v)] ?? String(v);
}

// Rows of the lightest section's choice: only where one was chosen.
const optional = new Set(['selected', 'candidates', 'next_lighter', 'next_lighter_u_max', 'next_lighter_governing']);

// `all`: a row for every key the record has, a dash where its value is null (a check
// that found nothing to check, or one not covered, which the governing line names).
function valueTable(title: string, rows: [string, string | null][], all = false): HTMLElement | null {
  const body = h('tbody', {});
  for (const [key, xKey] of rows) {
    const v = record[key];
    if (v === undefined || (v === null && (!all || optional.has(key)))) continue;
    const tr = h('tr', {}, h('th', { scope: 'row' }, w().labels[key] ?? key));
    // A word or a sentence wraps; a number with its unit stays on one line.
    const kind = typeof v === 'string' ? 'word' : 'num';
    tr.append(h('td', { class: kind, 'data-key': key }, v === null ? cellText(v) : `${cellText(v)} ${unitOf(key)}`.trim()));
    if (xKey) tr.append(h('td', { class: 'at', 'data-key': xKey }, v === null ? '' : `${w().at} ${nb(`${cellText(record[xKey])} mm`)}`));
    else if (all) tr.append(h('td', {}));
    body.append(tr);
  }
  if (!body.children.length) return null;
  return h('table', { class: 'results' }, h('caption', { class: 'visually-hidden' }, title), h('thead', {}, h('tr', {}, h('th', { colspan: 3 }, title))), body);
}

// The results built aside and then made the page's in place (morphChildren): a keystroke
// touches only the cells whose text changed, and the browser lays out less.
function showResults(): void {
  const out = h('div', {});
  fillResults(out);
  morphChildren($('results-body'), out);
}

function fillResults(out: HTMLElement): void {
  const t = w();
  if (record.error) {
    out.append(h('p', { class: 'verdict fails', 'data-key': 'error' }, String(record.error)));
    return;
  }
  const verdict = record.verdict;
  // The design's verdict has a third word: what a check could not earn is never "ok".
  const designed = record.u_max !== undefined;
  const verdictText =
    verdict === 'ok' ? (designed ? t.designOk : t.verdictOk) : verdict === 'not covered' ? t.verdictNotCovered : designed ? t.designFails : t.verdictFails;
  out.append(
    verdict
      ? h('p', { class: `verdict ${verdict === 'ok' ? 'ok' : 'fails'}`, 'data-key': 'verdict' }, verdictText)
      : h('p', { class: 'hint' }, t.noCheck),
  );
  if (designed && typeof record.governing === 'string' && record.governing)
    out.append(h('p', { class: 'governing', 'data-key': 'governing' }, record.governing));
  if (record.warning) out.append(h('p', { class: 'error', 'data-key': 'warning' }, `${t.warning}: ${String(record.warning)}`));
  if (designed) out.append(designTables());
  const tables = h('div', { class: 'tables' });
  const add = (e: HTMLElement | null) => e && tables.append(e);
  add(valueTable(t.extremes, [['M_max', 'x_M_max'], ['M_min', 'x_M_min'], ['V_max_abs', 'x_V_max_abs'], ['w_max', 'x_w_max'], ['w_min', 'x_w_min']]));
  add(
    valueTable(t.stresses, [
      ['stress_top', null], ['stress_bottom', null], ['x_stress', null], ['stress_top_other', null],
      ['stress_bottom_other', null], ['x_stress_other', null], ['stress_max', null], ['governing_edge', null],
      ['utilisation', null], ['deflection_utilisation', null],
    ]),
  );
  add(reactionsTable());
  add(spansTable());
  add(
    valueTable(t.sectionValues, [
      ['profile', null], ['material', null], ['E', null], ['rho', null], ['area', null], ['mass', null], ['I', null],
      ['e', null], ['W_top', null], ['W_bottom', null], ['self_weight', null], ['check_geometry', null], ['overridden', null],
    ]),
  );
  out.append(tables);
}

// The design's values and its segments between lateral restraints.
function designTables(): HTMLElement {
  const t = w();
  const box = h('div', { class: 'design' });
  const main = valueTable(
    t.designResults,
    [
      ['section', null], ['steel', null], ['fy', null], ['fy_rule', null], ['class', null], ['class_part', null],
      ['M_Ed_max', 'x_M_Ed_max'], ['M_Ed_min', 'x_M_Ed_min'], ['V_Ed', 'x_V_Ed'], ['M_c_Rd', null], ['V_c_Rd', null],
      ['u_bending', null], ['u_shear', null], ['u_bending_shear', null], ['u_ltb', null], ['u_deflection', null],
      ['u_max', null], ['annex', null], ['gamma_M0', null], ['gamma_M1', null], ['selected', null], ['candidates', null],
      ['next_lighter', null], ['next_lighter_u_max', null], ['next_lighter_governing', null],
    ],
    true,
  );
  if (main) box.append(main);
  const segments = record.segments;
  if (Array.isArray(segments) && segments.length === 0 && record.u_max !== null) box.append(h('p', { class: 'hint' }, t.noLtb));
  const list = listOf('segments');
  if (!list.length) return box;
  const heads = t.segmentHeads;
  const columns = ['M_Ed', 'M_cr', 'C1', 'lambda_LT', 'chi_LT', 'chi_LT_mod', 'M_b_Rd', 'u_ltb'];
  const body = h('tbody', {});
  list.forEach((g, i) => {
    const k = (m: string) => `segments[${i}].${m}`;
    const tr = h('tr', {}, h('td', { 'data-key': k('x1') }, nb(`${cellText(g.x1)}–${cellText(g.x2)}`)));
    for (const c of columns) tr.append(h('td', { class: 'num', 'data-key': k(c) }, cellText(g[c])));
    tr.append(h('td', { 'data-key': k('curve') }, g.ltb_ignored === true ? t.ltbIgnored : cellText(g.curve)));
    body.append(tr);
  });
  const head = h('tr', {}, h('th', { scope: 'col' }, heads.x));
  for (const c of [...columns, 'curve']) head.append(h('th', { scope: 'col' }, heads[c] ?? c));
  box.append(
    h(
      'div',
      { class: 'scroll' },
      h('table', { class: 'results segments' }, h('caption', {}, t.segments), h('thead', {}, head), body),
    ),
  );
  return box;
}

// A value with its name and unit that does not break apart in a narrow column.
const nb = (text: string) => text.replace(/ /g, '\u00a0');

function listOf(key: string): Record<string, unknown>[] {
  const v = record[key];
  return Array.isArray(v) ? (v.filter(isObject) as Record<string, unknown>[]) : [];
}

function reactionsTable(): HTMLElement | null {
  const t = w();
  const list = listOf('reactions');
  if (!list.length) return null;
  const body = h('tbody', {});
  list.forEach((r, i) => {
    const k = (m: string) => `reactions[${i}].${m}`;
    const type = typeof r.type === 'string' ? (t.supportTypes as Record<string, string>)[r.type] ?? r.type : '';
    body.append(
      h(
        'tr',
        {},
        h('td', { class: 'num', 'data-key': k('x') }, nb(`x ${cellText(r.x)} mm`)),
        h('td', { 'data-key': k('type') }, type),
        h('td', { class: 'num', 'data-key': k('R') }, nb(`R ${cellText(r.R)} N`)),
        h('td', { class: 'num', 'data-key': k('M') }, r.M === null || r.M === undefined ? '' : nb(`M ${cellText(r.M)} Nm`)),
      ),
    );
  });
  return h('table', { class: 'results list' }, h('thead', {}, h('tr', {}, h('th', { colspan: 4 }, t.reactions))), body);
}

function spansTable(): HTMLElement | null {
  const t = w();
  const list = listOf('spans');
  if (!list.length) return null;
  const body = h('tbody', {});
  list.forEach((s, i) => {
    const k = (m: string) => `spans[${i}].${m}`;
    body.append(
      h(
        'tr',
        {},
        h('td', { 'data-key': k('x1') }, `${cellText(s.x1)}–${cellText(s.x2)} mm${s.overhang ? ` (${t.overhang})` : ''}`),
        h('td', { class: 'num', 'data-key': k('w_relative') }, nb(`w ${cellText(s.w_relative)} mm`)),
        h('td', { class: 'num', 'data-key': k('limit') }, s.limit === null ? '' : nb(`≤ ${cellText(s.limit)} mm`)),
        h('td', { class: 'num', 'data-key': k('utilisation') }, s.utilisation === null ? '' : cellText(s.utilisation)),
      ),
    );
  });
  return h('table', { class: 'results list' }, h('thead', {}, h('tr', {}, h('th', { colspan: 4 }, t.spans))), body);
}

// ---- buttons ----

function say(text: string): void {
  $('status').textContent = text;
  window.setTimeout(() => {
    if ($('status').textContent === text) $('status').textContent = '';
  }, 4000);
}

async function copyJson(): Promise<void> {
  const line = JSON.stringify(beam) + '\n';
  try {
    await navigator.clipboard.writeText(line);
    say(w().copied);
  } catch {
    const area = h('textarea', { class: 'no-print', rows: 3, 'aria-label': w().copyJson, readonly: true });
    area.value = line;
    say(w().copyFailed);
    $('status').append(' ', area);
    area.select();
  }
}

function downloadCsv(): void {
  const csv = record.error ? '' : engine.diagramCsv();
  if (!csv) {
    say(w().noDiagram);
    return;
  }
  const url = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
  const a = h('a', { href: url, download: 'kurvex-diagrams.csv' });
  document.body.append(a);
  a.click();
  a.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 1000);
}
