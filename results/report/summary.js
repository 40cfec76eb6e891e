  // ---- Summary

  function summaryRows() {
    const input = result.input;
    const byDegree = [0, 0, 0, 0];
    segments.forEach(function (segment) {
      byDegree[segment.degree] += 1;
    });
    const degreeWords = ['', 'straight', 'quadratic', 'cubic'];
    const counts = [];
    for (let degree = 1; degree <= 3; degree++) {
      if (byDegree[degree] > 0) counts.push(byDegree[degree] + ' ' + degreeWords[degree]);
    }
    const saving = 100 * (1 - result.bits_per_residue / result.null_bits_per_residue);
    const rows = [
      ['Structure', data.name],
      ['File', input.path + ' (' + (input.format === 'mmcif' ? 'PDBx/mmCIF' : 'PDB') + ')'],
      ['Model', String(input.model)],
      ['Chains', input.chains.map(function (c) { return c === '' ? '(blank)' : c; }).join(', ')],
      ['Residues', String(result.residues)],
      ['Segments', result.segments + (counts.length ? ' (' + counts.join(', ') + ')' : '')],
      ['Null model', fixed(result.null_bits_per_residue, 2) + ' bits per residue'],
      ['Fitted curves', fixed(result.bits_per_residue, 2) + ' bits per residue (' +
        fixed(saving, 1) + ' % shorter)'],
      ['Maximum degree', String(result.max_degree)],
    ];
    if (result.split) rows.splice(5, 0, ['Pieces fitted apart', String(result.pieces.length)]);
    if (result.left_out) {
      const leftOut = result.left_out.reduce(function (sum, stretch) {
        return sum + stretch.residues;
      }, 0);
      rows.splice(5, 0, ['Left out', leftOut + (leftOut === 1 ? ' residue' : ' residues') +
        ' of confidence below ' + result.min_plddt + ' (' + result.confidence_source + '), in ' +
        result.left_out.length + (result.left_out.length === 1 ? ' stretch' : ' stretches')]);
    }
    return rows;
  }

  function drawSummary() {
    document.getElementById('heading').textContent = 'tracefit report: ' + data.name;
    const list = document.getElementById('summary');
    summaryRows().forEach(function (row) {
      list.appendChild(element('dt', row[0]));
      list.appendChild(element('dd', row[1]));
    });
  }
