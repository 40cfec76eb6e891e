"""C-alpha trace of a PDB file's default model, independent of the reader.

Usage: python3 ca_trace_oracle.py FILE

gemmi parses every atom record: atom and residue names, alternate location,
chain identifier, residue number and insertion code, record type and
coordinates. The reader's documented rules for what it keeps and how it
groups the records into models, chains and residues are applied on top, one
function per rule, so that the reader's trace and this one must agree
exactly; the C++ test compares them.

Output: "TRACE" followed by one line per C-alpha atom (chain, residue
identifier, x, y, z, tab-separated, in tree order); "EMPTY" when no model is
kept; or "ERROR <reason>" when the reader must refuse the file, with the
reason its error carries.
"""

import gzip
import math
import re
import sys
import zlib

import gemmi

# Record names the reader knows; any other name ends reading.
RECORD_NAMES = set("""
    ATOM ANISOU HETATM HEADER REMARK AUTHOR CAVEAT COMPND EXPDTA MDLTYP KEYWDS
    OBSLTE SOURCE SPLIT SPRSDE TITLE CISPEP CONECT DBREF HELIX SHEET HET LINK
    MODRES MTRIX1 MTRIX2 MTRIX3 REVDAT SEQADV SSBOND FORMUL HETNAM HETSYN
    SEQRES SITE ENDMDL MODEL TER JRNL NUMMDL DBREF1 DBREF2 CRYST1 CRYST2 CRYST3
    ORIGX1 ORIGX2 ORIGX3 SCALE1 SCALE2 SCALE3 MASTER END FTNOTE TURN TVECT
    HYDBND SLTBRG SIGATM SIGUIJ""".split())

COORDINATE_LIMIT = 1e8


class Refused(Exception):
    """The reader refuses the file; the argument is the reason it gives."""


def read_lines(path):
    """Lines split at newlines only (a carriage return stays in the line).
    A file that starts with the gzip magic bytes is decompressed, whatever
    its name; a damaged or truncated stream is refused rather than read as a
    shorter file."""
    with open(path, 'rb') as stream:
        compressed = stream.read(2) == b'\x1f\x8b'
    if compressed:
        try:
            with gzip.open(path, 'rb') as stream:
                data = stream.read()
        except (OSError, EOFError, zlib.error):
            raise Refused('Damaged compressed file')
    else:
        with open(path, 'rb') as stream:
            data = stream.read()
    lines = data.decode('latin-1').split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return lines


def require_length(line, length):
    """Records shorter than the columns the reader needs are refused."""
    if len(line) < length:
        raise Refused('Record too short')


NUMBER = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|[+-]?(nan|inf|infinity)',
                    re.IGNORECASE)


def is_number(field):
    return NUMBER.fullmatch(field.strip()) is not None


def parse_atom(line):
    """One ATOM or HETATM record as gemmi reads it, or None when the reader
    ignores it: only ATOM records with a three-character residue name and
    HETATM records of selenomethionine (MSE) are kept. Columns past 72 play
    no part in the trace; cutting them keeps gemmi from rejecting the legacy
    identifier and line numbers some old files hold there."""
    structure = gemmi.read_pdb_string(line + '\n', max_line_length=72)
    chain = structure[0][0]
    residue = chain[0]
    atom = residue[0]
    if residue.het_flag == 'H' and residue.name != 'MSE':
        return None
    if len(residue.name) != 3:
        return None
    # A numeric field holds a number between blanks or the line is damaged;
    # blank occupancy and temperature factors read as zero.
    for first, last in ((30, 38), (38, 46), (46, 54)):
        if not is_number(line[first:last]):
            raise Refused('Invalid coordinate')
    for first, last, name in ((54, 60, 'occupancy'), (60, 66, 'temperature factor')):
        if line[first:last].strip() and not is_number(line[first:last]):
            raise Refused('Invalid ' + name)
    position = (atom.pos.x, atom.pos.y, atom.pos.z)
    # A coordinate that is not finite or too large for its columns is refused.
    if any(not math.isfinite(v) or abs(v) >= COORDINATE_LIMIT for v in position):
        raise Refused('Invalid coordinate')
    identifier = str(residue.seqid.num) + residue.seqid.icode.strip()
    return ('ATOM', chain.name, identifier, atom.name, atom.altloc, position)


def events_of(lines):
    """The records that drive the reader, in file order; other known records
    are skipped, unknown ones refused."""
    for line in lines:
        record = line[:6].strip()
        if not record:
            continue
        if record not in RECORD_NAMES:
            raise Refused('Invalid Record')
        if record == 'ATOM':
            require_length(line, 60)
            event = parse_atom(line)
        elif record == 'HETATM':
            require_length(line, 17)
            if line[17:20] != 'MSE':
                continue
            require_length(line, 60)
            event = parse_atom(line)
        elif record == 'MODEL':
            require_length(line, 10)
            event = ('MODEL', line[10:14].strip())
        elif record == 'TITLE':
            require_length(line, 10)
            continue
        elif record in ('ENDMDL', 'TER', 'END'):
            event = (record,)
        else:
            continue
        if event is not None:
            yield event


class Tree:
    """The reader's grouping rules (DefaultSelector: everything accepted).

    - Models are the MODEL/ENDMDL blocks; without MODEL records all chains
      go to one model "0". The default model is the first model added.
    - A residue ends when the residue identifier of the next kept atom
      differs, or at TER, END, ENDMDL or a chain change.
    - A chain ends at TER, at END, at ENDMDL, or when the chain identifier
      changes while the chain already holds a finished residue: a chain of a
      single residue followed directly by another chain runs into it and
      takes its identifier.
    - A chain still open at the end of the input goes to the default model;
      a model never closed by ENDMDL is kept only if it has chains.
    - Within a residue the first record of an atom name is the atom; later
      records of the name with another alternate location are its alternates,
      with the same one a duplicate. Duplicate model, chain and residue
      identifiers are refused too.
    """

    def __init__(self):
        self.models = []
        self.model = None
        self.chain = None
        self.residue = None

    @staticmethod
    def new(identifier):
        return {'id': identifier, 'children': []}

    @staticmethod
    def add(container, child, reason):
        if any(c['id'] == child['id'] for c in container['children']):
            raise Refused(reason)
        container['children'].append(child)

    def add_model(self, model):
        if any(m['id'] == model['id'] for m in self.models):
            raise Refused('This model has an ID that already exists')
        self.models.append(model)

    def add_chain_to_structure(self, chain):
        if not self.models:
            self.models.append(self.new('0'))
        self.add(self.models[0], chain, 'This chain has an ID that already exists')

    def add_chain_to_open_model(self, chain):
        if self.model is None:
            self.add_chain_to_structure(chain)
        else:
            self.add(self.model, chain, 'This chain has an ID that already exists')

    def close_residue(self):
        if self.residue is not None:
            self.add(self.chain, self.residue, 'This residue has an ID that already exists')
        self.residue = None

    def chain_has_atoms(self):
        return self.chain is not None and len(self.chain['children']) > 0

    def terminate_chain(self):
        self.close_residue()
        if self.chain_has_atoms():
            self.add_chain_to_open_model(self.chain)
            self.chain = self.new('NULL')

    def handle(self, event):
        kind = event[0]
        if kind == 'MODEL':
            if any(m['id'] == event[1] for m in self.models):
                raise Refused('Duplicate model identifier')
            self.model = self.new(event[1])
        elif kind == 'ENDMDL':
            self.terminate_chain()
            if self.model is not None:
                self.add_model(self.model)
            self.model = None
        elif kind == 'TER':
            self.terminate_chain()
        elif kind == 'END':
            self.close_residue()
            if self.chain_has_atoms():
                self.add_chain_to_open_model(self.chain)
            self.chain = None
        else:
            self.atom(*event[1:])

    def atom(self, chain_id, residue_id, name, altloc, position):
        if self.chain_has_atoms() and self.chain['id'] != chain_id:
            self.close_residue()
            self.add_chain_to_open_model(self.chain)
            self.chain = None
        if self.chain is None:
            self.chain = self.new(chain_id)
        else:
            self.chain['id'] = chain_id
        if self.residue is not None and self.residue['id'] != residue_id:
            self.close_residue()
        if self.residue is None:
            self.residue = self.new(residue_id)
            self.residue['atoms'] = {}
        atoms = self.residue['atoms']
        if name in atoms:
            if atoms[name][0] == altloc:
                raise Refused('This atom has an ID that already exists')
            return
        atoms[name] = (altloc, position)

    def finish(self):
        self.close_residue()
        if self.chain_has_atoms():
            self.add_chain_to_structure(self.chain)
        if self.model is not None and self.model['children']:
            self.add_model(self.model)

    def trace(self):
        for chain in self.models[0]['children']:
            for residue in chain['children']:
                if 'CA' in residue['atoms']:
                    yield chain['id'], residue['id'], residue['atoms']['CA'][1]


def main(path):
    tree = Tree()
    try:
        for event in events_of(read_lines(path)):
            tree.handle(event)
        tree.finish()
    except Refused as refusal:
        print('ERROR', refusal.args[0])
        return
    if not tree.models:
        print('EMPTY')
        return
    print('TRACE')
    for chain, residue, (x, y, z) in tree.trace():
        print('%s\t%s\t%.6f\t%.6f\t%.6f' % (chain, residue, x, y, z))


if __name__ == '__main__':
    main(sys.argv[1])
