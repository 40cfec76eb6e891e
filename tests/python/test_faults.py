"""The module under faults: values it cannot fit honestly are refused when
given, naming what is wrong, and nothing ends the interpreter: not a pickle
of an old protocol, not a damaged saved result, not Ctrl-C during a long
fit, which interrupts it within a moment."""

import copy
import os
import pickle
import signal
import subprocess
import sys
import textwrap
import time

import numpy
import pytest

import tracefit
from conftest import PROJECT, without_times

EXAMPLE = PROJECT / "examples" / "5eep.pdb.gz"
LINE = numpy.array([[3.8 * k, 0.3 * k * k, 0.0] for k in range(8)])


def random_walk(atoms, seed):
    """A made-up C-alpha trace: steps of 3.8 A in random directions."""
    steps = numpy.random.default_rng(seed).normal(size=(atoms, 3))
    return numpy.cumsum(steps * (3.8 / numpy.linalg.norm(steps, axis=1))[:, None], axis=0)


def with_coordinate(atom, value):
    coordinates = LINE.copy()
    coordinates[atom, 1] = value
    return coordinates


# Beyond the 1e8 A that the readers take from a structure file, the volume
# of the bounding box and the squares of the fit overflow into infinite
# bits.
@pytest.mark.parametrize("coordinates,message", [
    (LINE * 1e102, "the coordinate 3.8e+102 at atom 1; coordinates lie within 1e+08 Angstrom of "
                   "the origin, as in a structure file"),
    (with_coordinate(5, -1e8), "the coordinate -1e+08 at atom 5;"),
    (with_coordinate(7, 1e300), "the coordinate 1e+300 at atom 7;"),
    (with_coordinate(2, numpy.inf), "a coordinate that is not a finite number at atom 2"),
])
def test_coordinates_no_structure_file_holds_are_refused_naming_the_atom(coordinates, message):
    with pytest.raises(tracefit.Error) as refused:
        tracefit.fit(coordinates)
    assert str(refused.value).startswith("the trace given has " + message)
    with pytest.raises(tracefit.Error) as refused:
        tracefit.fit_many([LINE, coordinates])
    assert str(refused.value).startswith("frame 1: the trace given has " + message)


def test_coordinates_up_to_the_limit_give_finite_bits():
    for coordinates in (random_walk(40, 2) + 9.99e7, LINE * 2e6, -LINE * 2e6):
        assert numpy.abs(coordinates).max() < 1e8
        result = tracefit.fit(coordinates)
        figures = [result.null_bits, result.null_bits_per_residue, result.total_bits,
                   result.bits_per_residue] + [segment["bits"] for segment in result.segments]
        assert numpy.isfinite(figures).all()


@pytest.mark.parametrize("residues,numbers,codes", [
    ([5, numpy.int64(-3), numpy.uint8(7)], [5, -3, 7], ["", "", ""]),
    (["52A", "+7", "-12z"], [52, 7, -12], ["A", "", "z"]),
    ([-2**31, "2147483647", 10000], [-2**31, 2**31 - 1, 10000], ["", "", ""]),
    ("7B", [7, 7, 7], ["B", "B", "B"]),
])
def test_residues_of_a_number_and_at_most_one_letter_are_taken(residues, numbers, codes):
    result = tracefit.fit(LINE[:3], residues=residues)
    assert result.residue_numbers.tolist() == numbers
    assert result.insertion_codes.tolist() == codes


@pytest.mark.parametrize("residue,shown", [
    ("x", '"x"'), ("1.5", '"1.5"'), ("12AB", '"12AB"'), ("", '""'), ("-", '"-"'),
    ("7 ", '"7 "'), ("3\n", '"3\\x0a"'), ("2147483648", '"2147483648"'),
    (2**64, "18446744073709551616"), (-2**31 - 1, "-2147483649"),
])
def test_other_residues_are_refused_naming_the_atom(residue, shown):
    with pytest.raises(tracefit.Error) as refused:
        tracefit.fit(LINE[:3], residues=["1", "2", residue])
    assert str(refused.value) == (
        f"the residue of atom 2 is {shown}; a residue is a whole number from -2147483648 to "
        "2147483647, with at most one letter after it as its insertion code")
    with pytest.raises(tracefit.Error, match=r"^frame 0: the residue of atom 2 is"):
        tracefit.fit_many([LINE[:3]], residues=[1, 2, residue])


@pytest.mark.parametrize("residue", [1.5, None, True, numpy.float64(2), b"3"])
def test_residues_of_other_types_raise_type_error(residue):
    with pytest.raises(TypeError, match=r"^fit\(\) argument 'residues' must be str, a sequence "
                                        rf"of int or str, or None, not {type(residue).__name__}$"):
        tracefit.fit(LINE[:3], residues=[1, residue, 3])


def test_a_path_holding_a_nul_byte_is_refused_as_open_refuses_it():
    # The path cut at the NUL names a file that would be fitted instead.
    for path in (f"{EXAMPLE}\0.junk", PROJECT / f"examples/5eep.pdb.gz\0"):
        with pytest.raises(ValueError, match="^fit_file\\(\\) argument 'path' has an embedded "
                                             "null byte$") as refused:
            tracefit.fit_file(path)
        assert not isinstance(refused.value, tracefit.Error)
        with pytest.raises(ValueError, match="embedded null byte"):
            open(path, encoding="utf-8")


def test_old_pickle_protocols_raise_type_error_and_the_others_restore():
    result = tracefit.fit(LINE)
    for protocol in (0, 1):
        with pytest.raises(TypeError, match=f"protocol 2 or later, not {protocol}$"):
            pickle.dumps(result, protocol=protocol)
    for protocol in range(2, pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(result, protocol=protocol)) == result
    assert copy.copy(result) == result and copy.deepcopy(result) == result


# Saved results damaged every way, tried in a process of its own so that a
# crash shows as one. Bytes damaged after pickling must be refused; a
# content edited and signed again (which only a maker of states can do)
# must be refused or give a result whose every method works or raises
# ValueError (tracefit.Error, or a label that is no longer UTF-8).
DAMAGED_STATES = textwrap.dedent("""
    import random, sys, tracefit
    CHAINS, EXAMPLE = sys.argv[1:3]

    def digest(body):
        value = 14695981039346656037
        for byte in body:
            value = ((value ^ byte) * 1099511628211) % 2**64
        return value.to_bytes(8, "little")

    def damaged(state, generator):
        cut = generator.randrange(len(state))
        yield state[:cut]
        edited = bytearray(state)
        for _ in range(generator.randint(1, 3)):
            edited[generator.randrange(len(edited))] = generator.randrange(256)
        if edited != state:
            yield bytes(edited)

    def signed_again(state, generator):
        header, body = state[:9], state[17:]
        for variant in damaged(body, generator):
            yield header + digest(variant) + variant

    def use(result):
        for method in (result.to_dict, result.to_json, result.to_html, result._repr_html_,
                       result.__repr__, result.__getstate__):
            method()
        for name in ("segments", "deviations", "segment_numbers", "coordinates", "chains",
                     "residue_numbers", "insertion_codes", "residue_names", "segment_count",
                     "max_degree", "split", "residues", "null_bits", "total_bits", "cpu_seconds"):
            getattr(result, name)

    def restored(state):
        result = tracefit.Result.__new__(tracefit.Result)
        result.__setstate__(state)
        return result

    generator = random.Random(11)
    counts = {"refused": 0, "signed accepted": 0, "signed refused": 0}
    for fitted in (tracefit.fit_file(CHAINS, split=True), tracefit.fit_file(EXAMPLE, 2)):
        state = fitted.__getstate__()
        assert digest(state[17:]) == state[9:17]
        for _ in range(100):
            for variant in damaged(state, generator):
                try:
                    restored(variant)
                except ValueError:
                    counts["refused"] += 1
            for variant in signed_again(state, generator):
                try:
                    result = restored(variant)
                except ValueError:
                    counts["signed refused"] += 1
                    continue
                counts["signed accepted"] += 1
                try:
                    use(result)
                except ValueError:
                    pass
    print(counts)
""")


def test_damaged_saved_results_are_refused_and_never_crash():
    chains = PROJECT / "tests" / "fixtures" / "results" / "insertion_codes_chain_break.pdb"
    run = subprocess.run([sys.executable, "-c", DAMAGED_STATES, str(chains), str(EXAMPLE)],
                         capture_output=True, text=True, env=dict(os.environ), check=False)
    assert run.returncode == 0, run.stderr[-2000:]
    counts = eval(run.stdout)  # pylint: disable=eval-used
    assert counts["refused"] >= 395
    assert counts["signed accepted"] > 20 and counts["signed refused"] > 100


def test_states_of_another_shape_raise_value_error():
    state = tracefit.fit(LINE).__getstate__()
    for other, reason in [(b"", "not a saved tracefit result"),
                          (b"\x00not cbor", "not a saved tracefit result"),
                          (b"\xa5\x67version\x01", "a saved result of another version"),
                          (b"tracefit\x03" + state[9:], "a saved result of another version"),
                          (state[:12], "cut short"), (state[:-1], "its digest does not match")]:
        result = tracefit.Result.__new__(tracefit.Result)
        with pytest.raises(ValueError, match=reason):
            result.__setstate__(other)


def test_signal_handlers_run_during_a_fit_without_changing_it():
    walk = random_walk(8000, 5)
    expected = without_times(tracefit.fit(walk).to_dict())
    ticks = []
    previous = signal.signal(signal.SIGALRM, lambda *_: ticks.append(1))
    signal.setitimer(signal.ITIMER_REAL, 0.01, 0.01)
    try:
        watched = without_times(tracefit.fit(walk).to_dict())
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    # Run while the fit went on, not once after it.
    assert len(ticks) >= 2
    assert watched == expected


# A fit of a long trace (many seconds) in a process of its own, which says
# when each call starts and how it ended.
INTERRUPTED = textwrap.dedent("""
    import sys, numpy, tracefit
    steps = numpy.random.default_rng(1).normal(size=(150000, 3))
    walk = numpy.cumsum(steps * (3.8 / numpy.linalg.norm(steps, axis=1))[:, None], axis=0)
    calls = [lambda: tracefit.fit(walk),
             lambda: tracefit.fit_many([walk[:50], walk, walk[:60]], threads=1),
             lambda: tracefit.fit_many([walk[:50], walk[:90], walk], threads=3)]
    for call in calls:
        print("fitting", flush=True)
        try:
            call()
            print("finished", flush=True)
        except KeyboardInterrupt:
            print("interrupted", flush=True)
""")


def test_ctrl_c_interrupts_a_long_fit_within_a_moment():
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED], stdout=subprocess.PIPE,
                             text=True, env=dict(os.environ))
    try:
        for call in range(3):
            assert child.stdout.readline() == "fitting\n", call
            time.sleep(0.3)
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            assert child.stdout.readline() == "interrupted\n", call
            # The fit itself takes well over ten seconds.
            assert time.monotonic() - sent < 3, call
        assert child.wait(timeout=10) == 0
    finally:
        child.kill()
        child.wait()
