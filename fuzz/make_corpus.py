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

# A model opened again before its ENDMDL, after a chain closed by TER that
# holds a polymer-only residue (HETATM SEP): the reader once placed that
# residue through the dropped model's freed memory.
reopened = [atom(1, 'CA', 'ALA', 'A', 1, *helix_position(0)),
            atom(2, 'CA', 'SEP', 'A', 2, *helix_position(1), record='HETATM'),
            atom(3, 'CA', 'ALA', 'A', 3, *helix_position(2))]
write('model_reopened_before_endmdl.pdb', ['MODEL        1'] + reopened
      + ['TER', 'MODEL        2', reopened[0], reopened[2], 'ENDMDL'])

# Alternate locations, selenomethionine, an insertion code, water, a
# nucleotide and a residue name the tables do not know: the same atoms in
# both formats, each the place of an atom and what is odd about it.
ODDITIES = [((1, 'N', 'ALA', 'A', 1, 0.0, 0.0, 0.0), {}),
            ((2, 'CA', 'ALA', 'A', 1, 1.4, 0.2, 0.1), {'alt': 'A'}),
            ((3, 'CA', 'ALA', 'A', 1, 1.5, 0.3, 0.1), {'alt': 'B'}),
            ((4, 'CA', 'MSE', 'A', 2, 3.1, 2.9, 0.4), {'record': 'HETATM'}),
            ((5, 'CA', 'GLY', 'A', 2, 5.9, 3.6, 1.2), {'icode': 'A'}),
            ((6, 'CA', 'UNK', 'A', 3, 8.4, 5.1, 2.8), {}),
            ((7, 'P', 'DA', 'B', 1, 9.0, 9.0, 9.0), {}),
            ((8, 'O', 'HOH', 'A', 101, 4.0, 4.0, 4.0), {'record': 'HETATM'})]
odd = [atom(*place, **marks) for place, marks in ODDITIES]
write('oddities.pdb', odd + ['END'], newline='\r\n')

# mmCIF seeds, a folder of their own: the same kinds of entries as one
# _atom_site table, with the syntax the mmCIF reader meets in real files.
os.chdir('..')
os.makedirs('corpus-mmcif', exist_ok=True)
os.chdir('corpus-mmcif')

ATOM_SITE = ('group_PDB', 'id', 'type_symbol', 'label_atom_id', 'label_alt_id', 'label_comp_id',
             'label_asym_id', 'label_seq_id', 'pdbx_PDB_ins_code', 'Cartn_x', 'Cartn_y',
             'Cartn_z', 'occupancy', 'B_iso_or_equiv', 'pdbx_formal_charge', 'auth_seq_id',
             'auth_asym_id', 'pdbx_PDB_model_num')


def site_row(serial, name, res, chain, resid, x, y, z, alt='.', icode='?', record='ATOM',
             model=1):
    return '%s %d %s %s %s %s %s %d %s %.3f %.3f %.3f 1.00 20.00 ? %d %s %d' % (
        record, serial, name[0], name, alt, res, chain, resid, icode, x, y, z, resid, chain,
        model)


def site_rows(chain, count, first_serial=1, shift=0.0, model=1, names=('CA',)):
    rows, serial = [], first_serial
    for k in range(count):
        x, y, z = helix_position(k, shift)
        for name, dx, dz in BACKBONE:
            if name in names:
                rows.append(site_row(serial, name, RESIDUES[k % len(RESIDUES)], chain, k + 1,
                                     x + dx, y, z + dz, model=model))
                serial += 1
    return rows, serial


def mmcif(name, rows, columns=ATOM_SITE, extra=()):
    return (['data_' + name, '#', '_entry.id %s' % name.upper()] + list(extra)
            + ['#', 'loop_'] + ['_atom_site.' + c for c in columns] + rows + ['#'])


helix_rows, _ = site_rows('A', 12, names=('N', 'CA', 'C', 'O'))
write('helix.cif', mmcif('1sed', helix_rows,
                         extra=["_struct.title 'A short helix'"]))
write('helix.cif.gz', mmcif('1sed', helix_rows[:24]), compress=True)

first, serial = site_rows('A', 5)
second, _ = site_rows('B', 4, serial, shift=8.0)
write('two_chains.cif', mmcif('2chn', first + second))

one, _ = site_rows('A', 4)
two, _ = site_rows('A', 4, 5, shift=0.5, model=2)
write('two_models.cif', mmcif('2mdl', one + two))

# Only the label columns, in another order, each value on a line of its own.
label_only = ['label_seq_id', 'label_asym_id', 'label_comp_id', 'label_atom_id', 'Cartn_x',
              'Cartn_y', 'Cartn_z']
values = []
for k in range(4):
    x, y, z = helix_position(k)
    values += ['%d' % (k + 1), 'A', 'GLY', 'CA', '%.3f' % x, '%.3f' % y, '%.3f' % z]
write('label_columns.cif', mmcif('lbl', values, label_only))

# The oddities of the PDB seed, and what only mmCIF has: a charge, a quoted
# value (the unknown residue's chain), a text field and CRLF line ends.
odd = [site_row(*place, **marks) for place, marks in ODDITIES]
odd[0] = odd[0].replace(' ? 1 A 1', ' 1 1 A 1')
odd[5] = site_row(6, 'CA', 'UNK', "'A B'", 3, 8.4, 5.1, 2.8)
write('oddities.cif', mmcif('odd', odd, extra=['_struct.title', ';A title', 'on two lines', ';']),
      newline='\r\n')

# The archive target: tar archives of the seeds above, with the member names,
# links and kinds that archives from elsewhere may hold.
import io
import tarfile

os.chdir('..')
os.makedirs('corpus-tar', exist_ok=True)
os.chdir('corpus-tar')


def member(archive, name, data=b'', kind=tarfile.REGTYPE, link=''):
    info = tarfile.TarInfo(name)
    info.type, info.linkname, info.mtime = kind, link, 0
    info.size = len(data) if kind == tarfile.REGTYPE else 0
    archive.addfile(info, io.BytesIO(data) if kind == tarfile.REGTYPE else None)


def archive(name, members, form=tarfile.USTAR_FORMAT):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode='w', format=form) as tar:
        for entry in members:
            member(tar, *entry)
    with open(name, 'wb') as f:
        f.write(buffer.getvalue())


def seed(name):
    with open(os.path.join('..', 'corpus', name), 'rb') as f:
        return f.read()


archive('models.tar', [('models/helix.pdb', seed('helix.pdb')),
                       ('models/helix.pdb.gz', seed('helix.pdb.gz')),
                       ('README.txt', b'not a structure\n')])
archive('hostile.tar', [('../../up.pdb', seed('helix.pdb')),
                        ('/rooted/x.cif', seed('oddities.pdb')),
                        ('link.pdb', b'', tarfile.SYMTYPE, '/etc/passwd'),
                        ('hard.pdb', b'', tarfile.LNKTYPE, 'models/helix.pdb'),
                        ('folder.pdb/', b'', tarfile.DIRTYPE)])
archive('pax.tar', [('a' * 120 + '.pdb', seed('helix.pdb'))], tarfile.PAX_FORMAT)
with open('truncated.tar', 'wb') as f, open('models.tar', 'rb') as whole:
    f.write(whole.read()[:1200])
