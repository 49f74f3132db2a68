// SPDX-License-Identifier: MIT
// Elements made from data: text goes in as text, never as HTML.

type Attrs = Record<string, string | number | boolean | undefined>;

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attrs: Attrs = {},
  ...children: (Node | string | null | undefined)[]
): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (v === undefined || v === false) continue;
    e.setAttribute(k, v === true ? '' : String(v));
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

const SVG = 'http://www.w3.org/2000/svg';

export function s(tag: string, attrs: Record<string, string | number> = {}, text?: string): SVGElement {
  const e = document.createElementNS(SVG, tag) as SVGElement;
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = text;
  return e;
}

// Makes `old`'s children what `next`'s are, touching only what differs: a keystroke then
// changes a few texts and attributes in place instead of giving the browser a new table or
// drawing to style and lay out. Nodes whose kind differs are replaced (taken from `next`).
export function morphChildren(old: Node, next: Node): void {
  const fresh = Array.from(next.childNodes);
  const kids = old.childNodes;
  fresh.forEach((n, i) => {
    const o = kids[i];
    if (!o) old.appendChild(n);
    else if (o.nodeType !== n.nodeType || o.nodeName !== n.nodeName) old.replaceChild(n, o);
    else if (o.nodeType === Node.TEXT_NODE) {
      if (o.nodeValue !== n.nodeValue) o.nodeValue = n.nodeValue;
    } else if (o instanceof Element && n instanceof Element) {
      for (const a of Array.from(o.attributes)) if (!n.hasAttribute(a.name)) o.removeAttribute(a.name);
      for (const a of Array.from(n.attributes)) if (o.getAttribute(a.name) !== a.value) o.setAttribute(a.name, a.value);
      morphChildren(o, n);
    }
  });
  while (kids.length > fresh.length) old.lastChild?.remove();
}
