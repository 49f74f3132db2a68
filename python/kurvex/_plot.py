# SPDX-License-Identifier: MIT
"""Pictures of a solved beam; matplotlib is imported only here, when a picture is asked for."""
from __future__ import annotations

import html
import io
from typing import Any

import numpy as np


def _supports_and_loads(ax: Any, solution: Any) -> None:
    from matplotlib.patches import Polygon

    beam = solution.beam
    L = solution.L
    ax.plot([0, L], [0, 0], color="black", lw=3, solid_capstyle="butt")
    size = L / 40
    for (x, kind, k), options in zip(beam._supports, beam._support_options):
        # What a support holds beyond its symbol, written under it: a rotational spring (alone
        # it holds the slope only, so it has no triangle) and a settlement.
        notes = []
        if "kr" in options:
            ax.plot([x], [0], marker=r"$\circlearrowleft$", markersize=13, color="black", zorder=3)
            notes.append(f"k_r {options['kr']:g} Nm/rad")
        if "settle" in options:
            notes.append(f"settles {options['settle']:g} mm")
        if notes:
            ax.text(x, -2.9 * size, "\n".join(notes), ha="center", va="top", fontsize=6.5)
        if kind == "rotspring":
            continue
        if kind == "fixed":
            side = -1 if x < L / 2 else 1
            ax.plot([x, x], [-1.5 * size, 1.5 * size], color="black", lw=2)
            for y in np.linspace(-1.5 * size, 1.5 * size, 6):
                ax.plot([x, x + side * size * 0.6], [y, y - size * 0.6], color="black", lw=0.8)
        elif kind == "spring":
            ys = np.linspace(0, -2.5 * size, 9)
            xs = x + np.array([0, 0.4, -0.4, 0.4, -0.4, 0.4, -0.4, 0.4, 0]) * size
            ax.plot(xs, ys, color="black", lw=1)
            ax.plot([x - size * 0.6, x + size * 0.6], [-2.5 * size] * 2, color="black", lw=1.5)
        else:
            ax.add_patch(Polygon([[x, 0], [x - size * 0.7, -1.4 * size], [x + size * 0.7, -1.4 * size]],
                                 closed=True, fill=False, lw=1.2))
    for x in beam._hinges:
        ax.plot([x], [0], "o", markerfacecolor="white", markeredgecolor="black", markersize=6, zorder=3)
    for kind, x1, x2, v1, v2 in beam._loads:
        if kind == "point":
            ax.annotate("", xy=(x1, 0), xytext=(x1, 3.5 * size), arrowprops={"arrowstyle": "->", "color": "C3"})
            ax.text(x1, 3.7 * size, f"{v1:g} N", ha="center", va="bottom", fontsize=7, color="C3")
        elif kind == "moment":
            ax.plot([x1], [0], marker=r"$\circlearrowright$", markersize=14, color="C3")
            ax.text(x1, 2 * size, f"{v1:g} Nm", ha="center", va="bottom", fontsize=7, color="C3")
        else:
            q2 = v1 if v2 is None else v2
            top = max(abs(v1), abs(q2)) or 1
            h1, h2 = 2.5 * size * v1 / top, 2.5 * size * q2 / top
            ax.fill([x1, x1, x2, x2], [0.3 * size, 0.3 * size + h1, 0.3 * size + h2, 0.3 * size],
                    color="C3", alpha=0.25, lw=0)
            label = f"{v1:g} N/m" if kind == "udl" else f"{v1:g}…{q2:g} N/m"
            ax.text((x1 + x2) / 2, 0.5 * size + max(h1, h2), label, ha="center", va="bottom", fontsize=7,
                    color="C3")
    ax.set_ylim(-5.5 * size, 6 * size)
    ax.set_yticks([])
    ax.set_title("beam, supports and loads", fontsize=9, loc="left")


def _line(ax: Any, x: Any, y: Any, name: str, unit: str, extrema: Any, colour: str) -> None:
    ax.plot(x, y, color=colour, lw=1.2)
    ax.fill_between(x, y, 0, color=colour, alpha=0.12)
    ax.axhline(0, color="black", lw=0.6)
    for value, at in extrema:
        ax.plot([at], [value], "o", color=colour, markersize=4)
        ax.annotate(f"{value:.4g} {unit}\nx = {at:.6g} mm", (at, value), textcoords="offset points",
                    xytext=(4, 4), fontsize=7)
    ax.set_ylabel(f"{name} [{unit}]")


def plot_solution(solution: Any, n: int) -> Any:
    import matplotlib.pyplot as plt

    x, V, M, _theta, w = solution._core.diagram(n)
    e = solution.extrema
    fig, axes = plt.subplots(4, 1, sharex=True, figsize=(8, 8), gridspec_kw={"height_ratios": [1, 1.2, 1.2, 1.2]})
    _supports_and_loads(axes[0], solution)
    _line(axes[1], x, V, "V", "N", [e["V_max_abs"]], "C0")
    # Sagging moment drawn downwards, as on the drawings: the axis is turned over.
    _line(axes[2], x, M, "M", "Nm", [e["M_max"], e["M_min"]], "C1")
    axes[2].invert_yaxis()
    _line(axes[3], x, w, "w", "mm", [e["w_max"], e["w_min"]], "C2")
    axes[3].invert_yaxis()
    axes[3].set_xlabel("x [mm]")
    fig.tight_layout()
    return fig


def figure_png(fig: Any) -> bytes:
    import matplotlib.pyplot as plt

    buffer = io.BytesIO()
    fig.savefig(buffer, format="png", dpi=72)
    plt.close(fig)
    return buffer.getvalue()


def solution_html(solution: Any) -> str:
    import base64

    rows = "".join(
        f"<tr><td>{r.x:.6g}</td><td>{html.escape(r.type)}</td><td>{r.R:.6g}</td>"
        f"<td>{r.M:.6g}</td></tr>" for r in solution.reactions
    )
    units = {"M_max": "Nm", "M_min": "Nm", "V_max_abs": "N", "w_max": "mm", "w_min": "mm"}
    extrema = "".join(
        f"<tr><td>{k}</td><td>{v:.6g} {units[k]}</td><td>{x:.6g}</td></tr>"
        for k, (v, x) in solution.extrema.items()
    )
    picture = base64.b64encode(figure_png(solution.plot())).decode()
    return (
        "<div><table><tr><th>x [mm]</th><th>support</th><th>R [N]</th><th>M [Nm]</th></tr>"
        f"{rows}</table><table><tr><th></th><th>value</th><th>x [mm]</th></tr>{extrema}</table>"
        f'<img src="data:image/png;base64,{picture}"/></div>'
    )
