// SPDX-License-Identifier: MIT
// The beam to scale with its supports, hinges and loads, and V, M and w under it on the
// same x scale, as SVG. The lines are the engine's: points it solved, never interpolated
// formulas of the page's own.
import { Beam, isObject } from './beam';
import { s } from './dom';
import { BeamRecord, Engine, Point } from './engine';
import { Lang, showNumber, words } from './i18n';

// The drawing's width in its own units: narrower on a phone, and text scaled so that it
// shows at least 11 px high.
let W = 1000;
let textScale = 1;
let printing = false;
// The host's width, told by the page when it changes: reading it here after the results
// were rebuilt would lay out the whole page once more on every keystroke.
let hostWidth = 1000;

export function setPrinting(on: boolean): void {
  printing = on;
}

export function setHostWidth(width: number): void {
  hostWidth = width;
}
const left = 70;
const right = 30;
const beamY = 110; // the beam's axis in the top band
const bandTop = 190; // where the first diagram starts
const band = 130; // each diagram's height
const gap = 20;

const colours: Record<string, string> = { V: '#2b6cb0', M: '#b7472a', w: '#2f855a' };

const fs = (size: number) => Math.round(size * textScale * 10) / 10;

function fmt(v: number, lang: Lang): string {
  const a = Math.abs(v);
  const r = a === 0 ? 0 : a >= 1000 ? Math.round(v) : a >= 1 ? Math.round(v * 100) / 100 : Number(v.toPrecision(3));
  return showNumber(r, lang);
}

function num(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

export function drawBeam(
  host: HTMLElement,
  beam: Beam,
  record: BeamRecord,
  points: Point[],
  engine: Engine,
  lang: Lang,
  readout: HTMLElement,
): void {
  const t = words[lang];
  // On paper the full width, whatever the screen was.
  const shown = printing ? 1000 : hostWidth || 1000;
  W = Math.max(560, Math.min(1000, shown));
  textScale = Math.max(1, (11 * W) / shown / 12);
  const L = num(beam.L);
  const height = bandTop + 3 * (band + gap);
  const svg = s('svg', { viewBox: `0 0 ${W} ${height}`, role: 'img', 'aria-label': t.drawing }) as SVGSVGElement;
  host.replaceChildren(svg);
  readout.textContent = t.readoutHint;
  if (L === null || !(L > 0)) return;
  const X = (x: number) => left + (x / L) * (W - left - right);

  // The beam.
  svg.append(s('line', { x1: X(0), y1: beamY, x2: X(L), y2: beamY, stroke: '#1d2329', 'stroke-width': 5 }));
  svg.append(s('text', { x: X(0), y: beamY + 62, 'font-size': fs(12), fill: '#5b6670' }, `0`));
  svg.append(s('text', { x: X(L), y: beamY + 62, 'font-size': fs(12), fill: '#5b6670', 'text-anchor': 'end' }, `L = ${fmt(L, lang)} mm`));
  const items = (key: string) => (Array.isArray(beam[key]) ? (beam[key] as unknown[]) : []);
  for (const sup of items('supports')) if (isObject(sup)) drawSupport(svg, sup, X, L);
  for (const hx of items('hinges')) {
    const x = num(hx);
    if (x !== null && x >= 0 && x <= L) svg.append(s('circle', { cx: X(x), cy: beamY, r: 5, fill: '#fff', stroke: '#1d2329', 'stroke-width': 2 }));
  }
  const loads = items('loads').filter(isObject);
  const largest = Math.max(1e-300, ...loads.map((l) => Math.max(Math.abs(num(l.q) ?? 0), Math.abs(num(l.q1) ?? 0), Math.abs(num(l.q2) ?? 0))));
  // Distributed loads one above the other where they overlap, each at its own level.
  const levels: [number, number][][] = [];
  for (const load of loads) {
    let level = 0;
    if (load.type === 'udl' || load.type === 'linear') {
      const a = num(load.x1) ?? 0;
      const b = num(load.x2) ?? 0;
      while ((levels[level] ?? []).some(([c, d]) => a < d && c < b)) ++level;
      (levels[level] ??= []).push([a, b]);
    }
    drawLoad(svg, load, X, L, largest, lang, level);
  }

  if (!points.length) return;
  const names = ['V', 'M', 'w'] as const;
  const extremes: Record<string, [string, string][]> = {
    V: [['V_max_abs', 'x_V_max_abs']],
    M: [['M_max', 'x_M_max'], ['M_min', 'x_M_min']],
    w: [['w_max', 'x_w_max'], ['w_min', 'x_w_min']],
  };
  names.forEach((name, i) => {
    const top = bandTop + i * (band + gap);
    const values = points.map((p) => p[name]);
    const most = Math.max(...values.map(Math.abs));
    const scale = most > 0 ? (band / 2 - 24) / most : 0;
    const axis = top + 14 + band / 2;
    // V upwards; M and w downwards where positive (sagging, deflecting down), as they act.
    const sign = name === 'V' ? -1 : 1;
    const Y = (v: number) => axis + sign * v * scale;
    svg.append(s('text', { x: left - 60, y: top + 4, 'font-size': fs(13), 'font-weight': 600, fill: colours[name] }, t.diagramNames[name]));
    svg.append(s('line', { x1: X(0), y1: axis, x2: X(L), y2: axis, stroke: '#9aa6b1', 'stroke-width': 1 }));
    let d = `M ${X(points[0].x)} ${axis}`;
    for (const p of points) d += ` L ${X(p.x).toFixed(2)} ${Y(p[name]).toFixed(2)}`;
    d += ` L ${X(points[points.length - 1].x)} ${axis} Z`;
    svg.append(s('path', { d, fill: colours[name], 'fill-opacity': 0.15, stroke: colours[name], 'stroke-width': 1.6, 'data-diagram': name }));
    for (const [key, xKey] of extremes[name]) {
      const v = num(record[key]);
      const x = num(record[xKey]);
      if (v === null || x === null) continue;
      const y = Y(v);
      svg.append(s('circle', { cx: X(x), cy: y, r: 3.5, fill: colours[name] }));
      const anchor = X(x) > W - 160 ? 'end' : X(x) < left + 60 ? 'start' : 'middle';
      const below = sign * v > 0;
      svg.append(
        s('text', { x: X(x), y: below ? y + 15 : y - 7, 'font-size': fs(12), 'text-anchor': anchor, fill: '#1d2329' }, `${fmt(v, lang)} @ ${fmt(x, lang)}`),
      );
    }
  });

  // The values under the pointer, from the engine.
  const cursor = s('line', { x1: 0, y1: bandTop - 8, x2: 0, y2: height - gap + 4, stroke: '#1d2329', 'stroke-dasharray': '4 3', visibility: 'hidden' });
  svg.append(cursor);
  let at = L / 2;
  const show = (x: number) => {
    at = Math.min(L, Math.max(0, x));
    const v = engine.valuesAt(at);
    if (!v) return;
    cursor.setAttribute('x1', String(X(at)));
    cursor.setAttribute('x2', String(X(at)));
    cursor.setAttribute('visibility', 'visible');
    const [l, r] = v;
    const one = (p: Point) =>
      `V ${showNumber(Number(p.V.toPrecision(6)), lang)} N, M ${showNumber(Number(p.M.toPrecision(6)), lang)} Nm, θ ${showNumber(Number(p.theta.toPrecision(4)), lang)} rad, w ${showNumber(Number(p.w.toPrecision(5)), lang)} mm`;
    const same = l.V === r.V && l.M === r.M && l.theta === r.theta && l.w === r.w;
    readout.textContent = `x ${showNumber(Number(at.toPrecision(6)), lang)} mm: ${one(l)}${same ? '' : ` | → ${one(r)}`}`;
  };
  svg.setAttribute('tabindex', '0');
  svg.addEventListener('pointermove', (e) => {
    const box = svg.getBoundingClientRect();
    const u = ((e.clientX - box.left) / box.width) * W;
    show(((u - left) / (W - left - right)) * L);
  });
  svg.addEventListener('keydown', (e) => {
    const step = e.shiftKey ? L / 10 : L / 100;
    if (e.key === 'ArrowRight') show(at + step);
    else if (e.key === 'ArrowLeft') show(at - step);
    else if (e.key === 'Home') show(0);
    else if (e.key === 'End') show(L);
    else return;
    e.preventDefault();
  });
  svg.addEventListener('focus', () => show(at));
}

function drawSupport(svg: SVGElement, sup: Record<string, unknown>, X: (x: number) => number, L: number): void {
  const x = num(sup.x);
  if (x === null || x < 0 || x > L) return;
  const cx = X(x);
  const type = typeof sup.type === 'string' ? sup.type : 'pin';
  const ink = { stroke: '#1d2329', 'stroke-width': 2, fill: 'none' };
  if (type === 'fixed') {
    const dir = x <= L / 2 ? -1 : 1; // the wall on the outer side
    svg.append(s('line', { x1: cx, y1: beamY - 24, x2: cx, y2: beamY + 24, ...ink, 'stroke-width': 3 }));
    for (let k = -24; k < 24; k += 8) svg.append(s('line', { x1: cx, y1: beamY + k + 8, x2: cx + dir * 8, y2: beamY + k, ...ink, 'stroke-width': 1.2 }));
    return;
  }
  if (type === 'rotspring') {
    svg.append(s('path', { d: `M ${cx} ${beamY} m -9 0 a 9 9 0 1 1 9 9 a 5 5 0 1 1 -5 -5`, ...ink }));
    return;
  }
  if (type === 'spring') {
    let d = `M ${cx} ${beamY + 3} l 0 5`;
    for (let k = 0; k < 4; ++k) d += ` l 7 3 l -14 3 l 7 0`;
    d += ` l 0 8`;
    svg.append(s('path', { d, ...ink }));
    svg.append(s('line', { x1: cx - 12, y1: beamY + 40, x2: cx + 12, y2: beamY + 40, ...ink }));
    return;
  }
  svg.append(s('path', { d: `M ${cx} ${beamY + 3} l -11 18 l 22 0 z`, ...ink, fill: '#fff' }));
  svg.append(s('line', { x1: cx - 15, y1: beamY + 25, x2: cx + 15, y2: beamY + 25, ...ink }));
  if (type === 'roller') svg.append(s('line', { x1: cx - 15, y1: beamY + 29, x2: cx + 15, y2: beamY + 29, ...ink }));
}

function arrow(svg: SVGElement, x: number, y1: number, y2: number, colour: string): void {
  svg.append(s('line', { x1: x, y1, x2: x, y2, stroke: colour, 'stroke-width': 1.6 }));
  const dir = y2 > y1 ? -1 : 1;
  svg.append(s('path', { d: `M ${x} ${y2} l -4 ${dir * 8} l 8 0 z`, fill: colour }));
}

function drawLoad(
  svg: SVGElement,
  load: Record<string, unknown>,
  X: (x: number) => number,
  L: number,
  largest: number,
  lang: Lang,
  level: number,
): void {
  const colour = '#6b3fa0';
  const inside = (x: number | null): x is number => x !== null && x >= 0 && x <= L;
  const label = (x: number, y: number, text: string) =>
    svg.append(s('text', { x, y, 'font-size': fs(12), 'text-anchor': 'middle', fill: colour }, text));
  if (load.type === 'point') {
    const x = num(load.x);
    const F = num(load.F);
    if (!inside(x) || F === null) return;
    // Downwards positive: pointing down onto the beam, an upward one from below.
    if (F >= 0) arrow(svg, X(x), beamY - 84, beamY - 4, colour);
    else arrow(svg, X(x), beamY + 60, beamY + 4, colour);
    label(X(x) + 4, F >= 0 ? beamY - 88 : beamY + 74, `${fmt(F, lang)} N`);
  } else if (load.type === 'udl' || load.type === 'linear') {
    const x1 = num(load.x1);
    const x2 = num(load.x2);
    const q1 = num(load.type === 'udl' ? load.q : load.q1);
    const q2 = num(load.type === 'udl' ? load.q : load.q2);
    if (!inside(x1) || !inside(x2) || q1 === null || q2 === null || x2 <= x1) return;
    // Two levels fit above the beam; a third and more share the second's.
    const lift = Math.min(level, 1) * 34;
    const hgt = (q: number) => (Math.abs(q) / largest) * (level ? 22 : 26);
    const a = X(x1);
    const b = X(x2);
    const up1 = q1 >= 0;
    const top = (q: number) => (q >= 0 ? beamY - 6 - lift - hgt(q) : beamY + 6 + lift + hgt(q));
    const base = up1 ? beamY - 6 - lift : beamY + 6 + lift;
    svg.append(s('path', { d: `M ${a} ${base} L ${a} ${top(q1)} L ${b} ${top(q2)} L ${b} ${base}`, fill: colour, 'fill-opacity': 0.12, stroke: colour, 'stroke-width': 1.2 }));
    const n = Math.max(2, Math.min(12, Math.round((b - a) / 40)));
    for (let k = 0; k <= n; ++k) {
      const u = a + ((b - a) * k) / n;
      const q = q1 + ((q2 - q1) * k) / n;
      if (Math.abs(q) > 0) arrow(svg, u, top(q), q >= 0 ? base + 1 : base - 1, colour);
    }
    const text = load.type === 'udl' ? `${fmt(q1, lang)} N/m` : `${fmt(q1, lang)} → ${fmt(q2, lang)} N/m`;
    label((a + b) / 2, up1 ? Math.min(top(q1), top(q2)) - 4 : Math.max(top(q1), top(q2)) + 14, text);
  } else if (load.type === 'moment') {
    const x = num(load.x);
    const M = num(load.M);
    if (!inside(x) || M === null) return;
    const cx = X(x);
    // Clockwise positive: the arrowhead at the arc's end shows the sense.
    const cw = M >= 0;
    svg.append(s('path', { d: `M ${cx - 16} ${beamY + 10} A 18 18 0 1 1 ${cx + 16} ${beamY + 10}`, fill: 'none', stroke: colour, 'stroke-width': 1.8 }));
    // Below the beam, clear of the distributed loads above it.
    const endX = cw ? cx + 16 : cx - 16;
    svg.append(s('path', { d: `M ${endX} ${beamY + 10} l ${cw ? -8 : 8} -3 l ${cw ? 5 : -5} -6 z`, fill: colour }));
    label(cx, beamY + 44, `${fmt(M, lang)} Nm ${cw ? '↻' : '↺'}`);
  }
}
