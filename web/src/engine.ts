// SPDX-License-Identifier: MIT
// The engine in WebAssembly (kurvex-engine.js, built from web/Binding.cpp): the page
// calculates nothing itself.

export interface Catalogue {
  profiles: { name: string; family: string; shape: string }[];
  shapes: { key: string; number: number; dimensions: string[] }[];
  materials: { key: string; name: string; nameDe: string; rho: string; E: string; fy: string }[];
  units: Record<string, string>;
}

interface Module {
  solve(text: string): string;
  diagram(points: number): Float64Array;
  diagramCsv(): string;
  valuesAt(x: number): Float64Array;
  catalogue(): Catalogue;
}

declare global {
  function createKurvexEngine(): Promise<Module>;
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
    return new Engine(await createKurvexEngine());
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
    return this.m.catalogue();
  }
}
