# Writes the small seed files of the fuzz targets: real-looking structure
# files of a few residues each, plain and compressed. The same files seed
# both targets. Run from this folder: /usr/bin/python3 make_corpus.py
import gzip
import math
import os

BACKBONE = (('N', -1.2, 0.4), ('CA', 0.0, 0.0), ('C', 1.1, 0.6), ('O', 1.3, 1.8))
RESIDUES = ('MET', 'ALA', 'GLY', 'SER', 'LYS', 'VAL', 'LEU', 'GLU', 'TRP', 'PRO', 'ASP', 'THR')


def atom(serial, name, res, chain, resid, x, y, z, alt=' ', icode=' ', record='ATOM'):
    padded = name if len(name) == 4 else ' ' + name
    return '%-6s%5d %-4s%c%3s %1s%4d%c   %8.3f%8.3f%8.3f%6.2f%6.2f          %2s  ' % (
        record, serial, padded, alt, res, chain, resid, icode, x, y, z, 1.0, 20.0, name[0])


def helix_position(k, shift=0.0):
    # An alpha helix: 100 degrees and 1.5 A of rise per residue, radius 2.3 A.
    angle = math.radians(100.0 * k)
    return 2.3 * math.cos(angle) + shift, 2.3 * math.sin(angle), 1.5 * k


def chain_lines(chain, count, first_serial=1, first_resid=1, shift=0.0, record='ATOM'):
    lines, serial = [], first_serial
    for k in range(count):
        x, y, z = helix_position(k, shift)
        res = RESIDUES[k % len(RESIDUES)]
        for name, dx, dz in BACKBONE:
            lines.append(atom(serial, name, res, chain, first_resid + k, x + dx, y, z + dz,
                              record=record))
            serial += 1
    return lines, serial


HEADER = 'HEADER    SEED STRUCTURE                          01-JAN-00   1SED              '


def write(name, lines, compress=False, newline='\n'):
    data = (newline.join(lines) + newline).encode()
    if compress:
        data = gzip.compress(data, mtime=0)
    with open(name, 'wb') as f:
        f.write(data)


os.makedirs('corpus', exist_ok=True)
os.chdir('corpus')

helix, end = chain_lines('A', 12)
write('helix.pdb', [HEADER, 'TITLE     A SHORT HELIX'] + helix + ['TER    %5d      THR A  12' % end, 'END'])
write('helix.pdb.gz', [HEADER] + helix + ['END'], compress=True)

first, serial = chain_lines('A', 5)
second, _ = chain_lines('B', 4, serial + 1, 1, shift=8.0)
write('two_chains.pdb', first + ['TER    %5d      LYS A   5' % serial] + second + ['END'])

model_one, _ = chain_lines('A', 4)
model_two, _ = chain_lines('A', 4, shift=0.5)
write('two_models.pdb', ['MODEL        1'] + model_one + ['ENDMDL', 'MODEL        2'] + model_two
      + ['ENDMDL', 'END'])

# Alternate locations, selenomethionine, an insertion code, water, a
# nucleotide and a residue name the tables do not know.
odd = [atom(1, 'N', 'ALA', 'A', 1, 0.0, 0.0, 0.0),
       atom(2, 'CA', 'ALA', 'A', 1, 1.4, 0.2, 0.1, alt='A'),
       atom(3, 'CA', 'ALA', 'A', 1, 1.5, 0.3, 0.1, alt='B'),
       atom(4, 'CA', 'MSE', 'A', 2, 3.1, 2.9, 0.4, record='HETATM'),
       atom(5, 'CA', 'GLY', 'A', 2, 5.9, 3.6, 1.2, icode='A'),
       atom(6, 'CA', 'UNK', 'A', 3, 8.4, 5.1, 2.8),
       atom(7, 'P', ' DA', 'B', 1, 9.0, 9.0, 9.0),
       atom(8, 'O', 'HOH', 'A', 101, 4.0, 4.0, 4.0, record='HETATM')]
write('oddities.pdb', odd + ['END'], newline='\r\n')
