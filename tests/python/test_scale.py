# SPDX-License-Identifier: MIT
"""Tables from several threads at once, and a sweep through Dask on a local cluster."""
import itertools
import threading

import numpy as np
import pytest

import kurvex


def sweep_columns(spans=100):
    names = [s.name for f in ("IPE", "HEA", "HEB") for s in kurvex.sections(f)]
    rows = list(itertools.product(names, np.linspace(1000, 12000, spans), (1, 2, 3, 4)))
    return {
        "profile": [r[0] for r in rows],
        "L": np.array([r[1] for r in rows]),
        "case": np.array([r[2] for r in rows]),
        "material": ["S235"] * len(rows),
        "F": np.full(len(rows), 20000.0),
        "q": np.full(len(rows), 8000.0),
        "limit": np.full(len(rows), 300.0),
    }


def test_four_threads_give_the_single_threads_numbers():
    columns = sweep_columns(spans=20)
    expected = kurvex.calculate_table(columns)
    results = [None] * 4

    def work(i):
        results[i] = kurvex.calculate_table(columns)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for got in results:
        for key in kurvex.RESULT_KEYS:
            np.testing.assert_array_equal(got[key], expected[key])
        assert list(got["verdict"]) == list(expected["verdict"])


def test_dask_sweep_equals_the_single_process_result():
    dd = pytest.importorskip("dask.dataframe", reason="Debian's python3-dask is not installed")
    distributed = pytest.importorskip("distributed", reason="Debian's python3-distributed is not installed")
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame(sweep_columns())
    expected = kurvex.calculate_table(frame)
    # Threads, not processes: the same scheduler and partitioning, without starting
    # interpreters on a shared CI machine.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False,
                                  dashboard_address=None) as cluster, distributed.Client(cluster):
        parts = dd.from_pandas(frame, npartitions=8)
        got = parts.map_partitions(kurvex.calculate_table, meta=expected.iloc[:0]).compute()
    assert len(got) == len(frame) == len(expected)
    pd.testing.assert_frame_equal(got.sort_index(), expected)
    assert (expected["verdict"] != None).all()  # noqa: E711 - every row checked
