# Checks, inside PyMOL, a viewer script that tracefit wrote, after PyMOL has
# run it. Run from the folder that holds the script (its "load" line names
# the structure file without a folder):
#
#   pymol -cq NAME.pml /path/to/check_pymol_script.py -- NAME.pml REPORT
#
# REPORT is the run's report file, whose segment rows name the first and
# last residue of every stretch and its residue count. The check confirms
# that every seg and curve selection exists and is non-empty, that every
# curve selection holds 999 atoms and the curve chain 999 per segment, that
# each segment selection takes exactly the C-alpha atoms of its stretch, and
# that each segment colour is defined. It prints "PyMOL check passed" and
# exits with status 0, or prints the problems and exits with status 1.
import re
import sys

from pymol import cmd

SAMPLES_PER_CURVE = 999


def label(field):
    """'A 12' -> ('A', '12'); a blank chain leaves the residue alone."""
    text = field.strip()
    if ' ' in text:
        chain, residue = text.split(' ', 1)
        return chain, residue
    return '', text


def segment_rows(report_path):
    """(segment, first label, last label, residue count) per segment row."""
    rows = []
    with open(report_path) as report:
        for line in report:
            head = line[:15].strip()
            if len(line) > 75 and head.isdigit():
                rows.append((int(head), label(line[15:30]), label(line[30:45]),
                             int(line[45:60])))
    return rows


def trace_of_mmcif(path):
    """(chain, residue) of every C-alpha atom of an mmCIF file, in file order."""
    import gemmi
    table = gemmi.cif.read(path).sole_block().find(
        '_atom_site.', ['group_PDB', 'auth_atom_id', 'auth_asym_id', 'auth_seq_id',
                        'pdbx_PDB_ins_code'])
    trace = []
    for row in table:
        if row[0] == 'ATOM' and gemmi.cif.as_string(row[1]) == 'CA':
            code = gemmi.cif.as_string(row[4])
            trace.append((gemmi.cif.as_string(row[2]), row[3] + code))
    return trace


def trace_of(pdb_path):
    """(chain, residue) of every C-alpha atom of the structure file, in file order."""
    if pdb_path.endswith('.cif'):
        return trace_of_mmcif(pdb_path)
    trace = []
    with open(pdb_path) as pdb:
        for line in pdb:
            if line.startswith('ATOM') and line[12:16].strip() == 'CA':
                trace.append((line[20:22].strip(), line[22:27].strip()))
    return trace


def script_commands(script_path):
    loads, selections, colors = [], {}, {}
    with open(script_path) as script:
        for line in script:
            line = line.rstrip('\n')
            if line.startswith('load '):
                loads.append(line[5:])
            match = re.match(r'^select ((?:seg|curve)\d+), (.*)$', line)
            if match:
                selections[match.group(1)] = match.group(2)
            match = re.match(r'^set_color (c\d+) = \[([^,]+),([^,]+),([^,]+)\]$', line)
            if match:
                colors[match.group(1)] = tuple(float(match.group(k)) for k in (2, 3, 4))
    return loads, selections, colors


def selected_c_alphas(name):
    return {(a.chain, a.resi) for a in cmd.get_model('(%s) and name CA' % name).atom}


def check(script_path, report_path):
    problems = []
    loads, selections, colors = script_commands(script_path)
    if len(loads) != 1:
        return ['the script loads %d files' % len(loads)]
    rows = segment_rows(report_path)
    if not rows:
        return ['the report holds no segment rows']
    trace = trace_of(loads[0])
    defined = set(cmd.get_names('selections'))

    curve_chains = set()
    for segment, first, last, count in rows:
        seg, curve = 'seg%d' % segment, 'curve%d' % segment
        for name in (seg, curve):
            if name not in selections or name not in defined:
                problems.append('%s is not defined' % name)
            elif cmd.count_atoms(name) == 0:
                problems.append('%s is empty' % name)
        if curve in defined and cmd.count_atoms(curve) != SAMPLES_PER_CURVE:
            problems.append('%s holds %d atoms' % (curve, cmd.count_atoms(curve)))
        match = re.match(r'^chain (\S+) and resi %d$' % segment, selections.get(curve, ''))
        if match:
            curve_chains.add(match.group(1))
        else:
            problems.append('%s is not "chain ... and resi %d"' % (curve, segment))

        if first not in trace:
            problems.append('%s: first residue %s not among the C-alpha atoms' % (seg, first))
            continue
        start = trace.index(first)
        stretch = trace[start:start + count]
        if len(stretch) != count or stretch[-1] != last:
            problems.append('%s: stretch %s .. %s does not hold %d C-alpha atoms'
                            % (seg, first, last, count))
            continue
        if seg in defined:
            taken = selected_c_alphas(seg)
            missing = set(stretch) - taken
            extra = taken - set(stretch)
            if missing or extra:
                problems.append('%s (%s): missing %s, extra %s'
                                % (seg, selections[seg], sorted(missing), sorted(extra)))

        color = 'c%d' % segment
        if color not in colors:
            problems.append('%s is not set' % color)
        else:
            shown = cmd.get_color_tuple(color)
            if shown is None or max(abs(a - b) for a, b in zip(shown, colors[color])) > 1e-3:
                problems.append('%s is %s in PyMOL, %s in the script'
                                % (color, shown, colors[color]))

    if len(curve_chains) != 1:
        problems.append('curves in chains %s' % sorted(curve_chains))
    else:
        chain = curve_chains.pop()
        held = cmd.count_atoms('chain %s' % chain)
        if held != SAMPLES_PER_CURVE * len(rows):
            problems.append('chain %s holds %d atoms for %d segments' % (chain, held, len(rows)))
    if len(selections) != 2 * len(rows):
        problems.append('%d selections for %d segments' % (len(selections), len(rows)))
    return problems


def main():
    if len(sys.argv) != 3:
        print('usage: pymol -cq NAME.pml check_pymol_script.py -- NAME.pml REPORT')
        cmd.quit(2)
    problems = check(sys.argv[1], sys.argv[2])
    for problem in problems:
        print('PyMOL check: ' + problem)
    if problems:
        print('PyMOL check FAILED')
        cmd.quit(1)
    print('PyMOL check passed')
    cmd.quit(0)


main()
