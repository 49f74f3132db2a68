// SPDX-License-Identifier: MIT
// The engine in WebAssembly (kurvex-engine.js, built from web/Binding.cpp): the page
// calculates nothing itself.

export interface Catalogue {
  profiles: { name: string; family: string; shape: string }[];
  shapes: { key: string; number: number; dimensions: string[] }[];
  materials: { key: string; name: string; nameDe: string; rho: string; E: string; fy: string }[];
  units: Record<string, string>;
}

interface RawCatalogue extends Omit<Catalogue, 'profiles'> {
  profiles: string; // name, family, shape: tab-separated, a line each
}

interface Module {
  solve(text: string): string;
  diagram(points: number): Float64Array;
  diagramCsv(): string;
  valuesAt(x: number): Float64Array;
  catalogue(): RawCatalogue;
}

interface Options {
  wasmBinary?: Uint8Array;
  instantiateWasm?: (imports: WebAssembly.Imports, done: (i: WebAssembly.Instance, m: WebAssembly.Module) => void) => object;
}

declare global {
  function createKurvexEngine(options?: Options): Promise<Module>;
  interface Window {
    kurvexWasm?: string;
    kurvexWasmModule?: Promise<WebAssembly.Module | null>; // compiling since the page's head
  }
}

// A page opened from the file system may fetch nothing: its WebAssembly comes as a
// script (kurvex-engine.wasm.js, base64) instead. From a server the engine's own loader
// compiles the .wasm as it streams in.
async function wasmFromScript(): Promise<Uint8Array | undefined> {
  if (location.protocol !== 'file:') return undefined;
  await new Promise<void>((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'kurvex-engine.wasm.js';
    script.onload = () => resolve();
    script.onerror = () => reject(new Error('kurvex-engine.wasm.js could not be read'));
    document.head.append(script);
  });
  const text = atob(window.kurvexWasm ?? '');
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  delete window.kurvexWasm;
  return bytes;
}

// One point of a diagram.
export interface Point {
  x: number;
  V: number;
  M: number;
  theta: number;
  w: number;
}

export type BeamRecord = Record<string, unknown>;

export class Engine {
  private constructor(private readonly m: Module) {}

  static async load(): Promise<Engine> {
    const wasmBinary = await wasmFromScript();
    const compiled = wasmBinary ? null : await window.kurvexWasmModule;
    delete window.kurvexWasmModule;
    if (!compiled) return new Engine(await createKurvexEngine(wasmBinary ? { wasmBinary } : {}));
    // The module the page's head compiled, instantiated with the engine's imports; a
    // failure is the page's error rather than a promise that never settles.
    let fail: (e: unknown) => void = () => undefined;
    const failed = new Promise<never>((_, reject) => (fail = reject));
    const instantiateWasm: Options['instantiateWasm'] = (imports, done) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled), fail);
      return {};
    };
    return new Engine(await Promise.race([createKurvexEngine({ instantiateWasm }), failed]));
  }

  // The record kurvex-calc --beams writes for this beam's JSON text.
  solveText(text: string): string {
    return this.m.solve(text);
  }

  solve(beam: unknown): BeamRecord {
    const text = typeof beam === 'string' ? beam : JSON.stringify(beam);
    return JSON.parse(this.m.solve(text ?? 'null')) as BeamRecord;
  }

  // The lines of the beam solved last; empty when it had an error.
  diagram(points: number): Point[] {
    const v = this.m.diagram(points);
    const out: Point[] = [];
    for (let i = 0; i + 4 < v.length; i += 5) out.push({ x: v[i], V: v[i + 1], M: v[i + 2], theta: v[i + 3], w: v[i + 4] });
    return out;
  }

  // The beam solved last as `kurvex-calc --diagram` writes it.
  diagramCsv(): string {
    return this.m.diagramCsv();
  }

  // Just left and just right of x on the beam solved last.
  valuesAt(x: number): [Point, Point] | null {
    const v = this.m.valuesAt(x);
    if (v.length < 8) return null;
    return [
      { x, V: v[0], M: v[1], theta: v[2], w: v[3] },
      { x, V: v[4], M: v[5], theta: v[6], w: v[7] },
    ];
  }

  catalogue(): Catalogue {
    const raw = this.m.catalogue();
    const profiles = raw.profiles
      .split('\n')
      .filter((line) => line !== '')
      .map((line) => {
        const [name, family, shape] = line.split('\t');
        return { name, family, shape };
      });
    return { ...raw, profiles };
  }
}
