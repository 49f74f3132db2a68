// SPDX-License-Identifier: MIT
import { Engine } from './engine';
import { startPage } from './page';

declare global {
  interface Window {
    kurvex: {
      // The object of one line of `kurvex-calc --beams - --format json` for this beam
      // (an object or its JSON text).
      solve(beam: unknown): Record<string, unknown>;
      ready: Promise<void>;
    };
  }
}

let engine: Engine | null = null;
const ready = Engine.load().then((e) => {
  engine = e;
  performance.mark('kurvex-engine-ready'); // for bench/web.mjs
});
window.kurvex = {
  solve(beam: unknown) {
    if (!engine) throw new Error('Kurvex is still loading: await window.kurvex.ready');
    return engine.solve(beam);
  },
  ready,
};
ready.then(
  () => startPage(engine as Engine),
  (e: unknown) => {
    const top = document.getElementById('top-error');
    if (top) top.textContent = `The calculation could not be loaded: ${String(e)}`;
  },
);
