# SPDX-License-Identifier: MIT
"""The module's tests run against the build tree: PYTHONPATH names its python folder and
KURVEX_CALC the kurvex-calc built beside it (ctest sets both)."""
import json
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def calc():
    """Runs kurvex-calc with the arguments (and standard input); its JSON lines as dicts."""
    program = os.environ.get("KURVEX_CALC")
    if not program:
        pytest.fail("KURVEX_CALC names no kurvex-calc (ctest sets it)")

    def run(*args, stdin=None, texts=False):
        """With texts=True the numbers stay the very texts the program wrote."""
        done = subprocess.run([program, *args], input=stdin, capture_output=True, text=True)
        assert done.returncode in (0, 1), done.stderr
        kind = {"parse_float": str, "parse_int": str} if texts else {}
        return [json.loads(line, **kind) for line in done.stdout.splitlines()]

    return run
