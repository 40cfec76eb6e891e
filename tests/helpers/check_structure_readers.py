# Checks that common structure readers read a ".modified.pdb" or
# ".modified.cif" file that tracefit wrote: every atom record becomes an
# atom, and the curve chain holds residues 1 .. SEGMENTS of 999 atoms each. Readers whose module is missing
# are skipped. Run with the system Python, where the Debian packages live:
#
#   /usr/bin/python3 check_structure_readers.py FILE CURVE_CHAIN SEGMENTS
#
# Prints one line per reader and "readers check passed", or the problems and
# "readers check FAILED" with exit status 1.
import sys
import warnings

SAMPLES_PER_CURVE = 999


def is_mmcif(path):
    return path.endswith('.cif')


def expected_atoms(path):
    with open(path) as structure:
        if is_mmcif(path):
            return sum(1 for line in structure if line.startswith(('ATOM ', 'HETATM ')))
        return sum(1 for line in structure if line.startswith('ATOM'))


def check_gemmi(path, chain, segments):
    import gemmi
    model = gemmi.read_structure(path)[0]
    problems = []
    atoms = sum(len(residue) for c in model for residue in c)
    if atoms != expected_atoms(path):
        problems.append('gemmi reads %d atoms of %d' % (atoms, expected_atoms(path)))
    curve = [c for c in model if c.name == chain]
    residues = [(r.seqid.num, len(r)) for c in curve for r in c]
    if residues != [(k, SAMPLES_PER_CURVE) for k in range(1, segments + 1)]:
        problems.append('gemmi reads chain %s as %s' % (chain, residues[:5]))
    return problems


def check_biopython(path, chain, segments):
    from Bio.PDB import MMCIFParser, PDBParser
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        # The strict parsers refuse a file they would have to repair.
        if is_mmcif(path):
            structure = MMCIFParser(QUIET=True).get_structure('rebuilt', path)
        else:
            structure = PDBParser(PERMISSIVE=False).get_structure('rebuilt', path)
    model = next(iter(structure))
    problems = []
    atoms = sum(1 for _ in model.get_atoms())
    if atoms != expected_atoms(path):
        problems.append('Biopython reads %d atoms of %d' % (atoms, expected_atoms(path)))
    curve = model[chain] if chain in model else []
    residues = [(r.id[1], len(r)) for r in curve]
    if residues != [(k, SAMPLES_PER_CURVE) for k in range(1, segments + 1)]:
        problems.append('Biopython reads chain %s as %s' % (chain, residues[:5]))
    return problems


def main():
    path, chain, segments = sys.argv[1], sys.argv[2], int(sys.argv[3])
    problems = []
    for name, check in (('gemmi', check_gemmi), ('Biopython', check_biopython)):
        try:
            found = check(path, chain, segments)
        except ImportError:
            print('%s: not installed, skipped' % name)
            continue
        except Exception as error:  # a reader that refuses the file
            found = ['%s refuses the file: %s' % (name, error)]
        print('%s: %s' % (name, 'ok' if not found else 'FAILED'))
        problems += found
    for problem in problems:
        print('readers check: ' + problem)
    print('readers check FAILED' if problems else 'readers check passed')
    sys.exit(1 if problems else 0)


main()
