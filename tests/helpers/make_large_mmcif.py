# Writes an mmCIF structure past the limits of the PDB format: more than
# 99,999 atoms, chain identifiers of two and three characters, and a chain
# of more than 9,999 residues. Each chain is a wide helix of C-alpha atoms
# 3.8 A apart, every residue with ten atoms, so that the fit takes long
# curves and the structure stays quick to draw.
#
#   /usr/bin/python3 make_large_mmcif.py OUTPUT.cif
import math
import sys

CHAINS = (('AB', 10020), ('XYZ', 500), ('Q7', 300))
ATOM_NAMES = ('N', 'CA', 'C', 'O', 'CB', 'CG', 'CD', 'CE', 'NZ', 'OXT')
COLUMNS = ('group_PDB', 'id', 'type_symbol', 'label_atom_id', 'label_alt_id', 'label_comp_id',
           'label_asym_id', 'label_entity_id', 'label_seq_id', 'pdbx_PDB_ins_code', 'Cartn_x',
           'Cartn_y', 'Cartn_z', 'occupancy', 'B_iso_or_equiv', 'auth_seq_id', 'auth_comp_id',
           'auth_asym_id', 'auth_atom_id', 'pdbx_PDB_model_num')


def helix_point(k, offset):
    radius, rise = 3000.0, 0.05
    # The angle step that puts consecutive points 3.8 A apart.
    step = 2 * math.asin(math.sqrt(3.8 ** 2 - rise ** 2) / (2 * radius))
    return (radius * math.cos(k * step) + offset, radius * math.sin(k * step), k * rise)


def main(path):
    serial = 0
    with open(path, 'w') as out:
        out.write('data_large\n_entry.id large\n#\nloop_\n')
        out.writelines('_atom_site.%s\n' % column for column in COLUMNS)
        for index, (chain, residues) in enumerate(CHAINS):
            for k in range(residues):
                x, y, z = helix_point(k, 100.0 * index)
                for n, name in enumerate(ATOM_NAMES):
                    serial += 1
                    # Side atoms sit beside the C-alpha atom.
                    dx = 0 if name == 'CA' else 0.5 + 0.1 * n
                    out.write('ATOM %d %s %s . LYS %s 1 %d ? %.3f %.3f %.3f 1.00 10.00 %d LYS %s %s 1\n'
                              % (serial, name[0], name, chain, k + 1, x + dx, y, z, k + 1, chain,
                                 name))


main(sys.argv[1])
