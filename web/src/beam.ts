// SPDX-License-Identifier: MIT
// The beam as the page keeps it: the very JSON object that `kurvex-calc --beams` reads,
// also the address's #beam=. The form edits it; nothing here checks it (the engine does).

export type Beam = Record<string, unknown>;
export type Item = Record<string, unknown>;

export const exampleBeam: Beam = {
  L: 6000,
  profile: 'IPE 200',
  material: 'S235',
  supports: [{ x: 0, type: 'pin' }, { x: 6000, type: 'pin' }],
  loads: [{ type: 'udl', x1: 0, x2: 6000, q: 4000 }, { type: 'point', x: 2000, F: 5000 }],
  fy: 235,
  limit: 300,
};

// At most this many supports, hinges or loads are shown and solved: a hostile address
// with millions must not freeze the page.
export const kMaxItems = 200;

export const supportFields: Record<string, string[]> = {
  pin: ['x', 'kr', 'settle'],
  roller: ['x', 'kr', 'settle'],
  fixed: ['x', 'settle'],
  spring: ['x', 'k', 'kr', 'settle'],
  rotspring: ['x', 'kr'],
};

export const loadFields: Record<string, string[]> = {
  point: ['x', 'F'],
  udl: ['x1', 'x2', 'q'],
  linear: ['x1', 'x2', 'q1', 'q2'],
  moment: ['x', 'M', 'side'],
};

// A typed text as the beam's value: a number where it reads as one (a German comma
// allowed), the text itself otherwise, so that the engine names what is wrong with it.
export function valueOf(text: string, comma: boolean): unknown {
  const t = text.trim();
  if (t === '') return undefined;
  const n = comma ? t.replace(',', '.') : t;
  if (/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(n)) {
    const v = Number(n);
    if (Number.isFinite(v)) return v;
  }
  return t;
}

// A value of the beam as the form shows it.
export function textOf(v: unknown, comma: boolean): string {
  if (v === undefined || v === null) return '';
  if (typeof v === 'number') return comma ? String(v).replace('.', ',') : String(v);
  if (typeof v === 'string') return v;
  try {
    return JSON.stringify(v) ?? '';
  } catch {
    return '';
  }
}

export function isObject(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

// The beam in the address, or why there is none.
export type Unreadable = 'json' | 'object' | 'range';

// Whether a parsed value holds a number JSON.parse made infinite (1e999), which would
// reach the engine as null.
function hasInfinity(v: unknown, depth = 0): boolean {
  if (typeof v === 'number') return !Number.isFinite(v);
  if (typeof v !== 'object' || v === null || depth > 64) return false;
  return Object.values(v).some((x) => hasInfinity(x, depth + 1));
}

export function beamFromHash(hash: string): { beam?: Beam; why?: Unreadable } | null {
  const m = /^#beam=(.*)$/s.exec(hash);
  if (!m) return null;
  let text: string;
  try {
    text = decodeURIComponent(m[1]);
  } catch {
    return { why: 'json' };
  }
  let v: unknown;
  try {
    v = JSON.parse(text);
  } catch {
    return { why: 'json' };
  }
  if (!isObject(v)) return { why: 'object' };
  return hasInfinity(v) ? { why: 'range' } : { beam: v };
}

export function hashOf(beam: Beam): string {
  return '#beam=' + encodeURIComponent(JSON.stringify(beam));
}
