#!/usr/bin/python3
"""Segments the C-alpha trace of every frame of a trajectory and plots the
result against the frame.

  trajectory-segments.py TOPOLOGY TRAJECTORY [--output PNG] [--max-degree D]
                         [--threads N] [--frames K]

Reads any topology and trajectory pair that MDAnalysis reads (PSF and DCD,
PDB and XTC, ...), takes the atoms named CA of the protein in every frame
(or the first K frames), fits them all with tracefit.fit_many and draws two
panels into the PNG (trajectory-segments.png by default): the message
length in bits per residue, and the number of segments of each degree,
against the frame. Prints one line per frame.

Needs the module tracefit (PYTHONPATH=build/python from a build tree),
MDAnalysis and matplotlib (Debian: python3-mdanalysis, python3-matplotlib).
"""

import argparse
import collections
import sys
import warnings

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

# MDAnalysis announces changes of its future versions, on import and while
# reading, whatever the filters: its announcements are caught and dropped.
with warnings.catch_warnings(record=True):
    import MDAnalysis  # noqa: E402

import tracefit  # noqa: E402


def read_traces(topology, trajectory, frames):
    """The C-alpha positions of every frame, one (N, 3) array each."""
    with warnings.catch_warnings(record=True):
        universe = MDAnalysis.Universe(topology, trajectory)
        atoms = universe.select_atoms("protein and name CA")
        if len(atoms) < 2:
            sys.exit(f"{topology}: fewer than two C-alpha atoms of a protein")
        # The positions array is reused from frame to frame: each is copied.
        traces = [atoms.positions.astype(float) for _ in universe.trajectory[:frames]]
    labels = {"chains": [atom.segid for atom in atoms],
              "residues": [str(atom.resid) for atom in atoms],
              "names": [atom.resname for atom in atoms]}
    return traces, labels


def plot(results, max_degree, output, title):
    frames = range(len(results))
    figure, (bits, segments) = plt.subplots(2, 1, sharex=True, figsize=(8, 6))
    bits.plot(frames, [result.bits_per_residue for result in results], color="black")
    bits.set_ylabel("bits per residue")
    bits.set_title(title)
    counts = [collections.Counter(segment["degree"] for segment in result.segments)
              for result in results]
    for degree in range(1, max_degree + 1):
        segments.plot(frames, [count[degree] for count in counts], drawstyle="steps-mid",
                      label=f"degree {degree}")
    segments.plot(frames, [result.segment_count for result in results], color="black",
                  linestyle=":", drawstyle="steps-mid", label="all")
    segments.set_ylabel("segments")
    segments.set_xlabel("frame")
    # Room above the lines for the legend.
    segments.set_ylim(-0.5, 1.35 * max(result.segment_count for result in results) + 1)
    segments.yaxis.set_major_locator(matplotlib.ticker.MaxNLocator(integer=True))
    segments.legend(loc="upper center", ncol=max_degree + 1)
    figure.tight_layout()
    figure.savefig(output, dpi=100)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("topology")
    parser.add_argument("trajectory")
    parser.add_argument("--output", default="trajectory-segments.png")
    parser.add_argument("--max-degree", type=int, default=3)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--frames", type=int, default=None, help="only the first FRAMES frames")
    arguments = parser.parse_args()

    traces, labels = read_traces(arguments.topology, arguments.trajectory, arguments.frames)
    try:
        results = tracefit.fit_many(traces, threads=arguments.threads,
                                    max_degree=arguments.max_degree, **labels)
    except tracefit.Error as error:
        sys.exit(f"{arguments.trajectory}: {error}")
    for frame, result in enumerate(results):
        print(f"frame {frame}: {result.segment_count} segments, "
              f"{result.bits_per_residue:.4f} bits per residue")
    plot(results, arguments.max_degree, arguments.output,
         f"{len(traces[0])} C-alpha atoms, {len(traces)} frames")
    print(f"wrote {arguments.output}")


if __name__ == "__main__":
    main()
