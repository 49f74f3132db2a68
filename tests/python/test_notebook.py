# SPDX-License-Identifier: MIT
"""The example notebook runs from top to bottom; a cell that raises fails the build."""
import os
import pathlib
import subprocess
import sys

import pytest

import kurvex

NOTEBOOK = pathlib.Path(__file__).resolve().parents[2] / "examples" / "span-table.ipynb"


def test_span_table_notebook_runs(tmp_path):
    nbconvert = subprocess.run([sys.executable, "-m", "nbconvert", "--version"], capture_output=True)
    if nbconvert.returncode != 0:
        pytest.skip("jupyter nbconvert is missing: install python3-nbconvert and python3-ipykernel (tools/deps.sh)")
    done = subprocess.run(
        [sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute", "--output-dir", str(tmp_path),
         "--ExecutePreprocessor.timeout=120", str(NOTEBOOK)],
        capture_output=True, text=True, # The kernel runs elsewhere: it finds this very package by its absolute folder.
        env=dict(os.environ, MPLBACKEND="Agg", PYTHONPATH=str(pathlib.Path(kurvex.__file__).parents[1])),
    )
    assert done.returncode == 0, done.stderr[-3000:]
    executed = (tmp_path / NOTEBOOK.name).read_text()
    assert '"output_type": "error"' not in executed
    assert "image/png" in executed  # the plot and the beam's picture
