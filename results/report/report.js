// The script of tracefit's HTML report, built into the program. It draws
// the page from the JSON block the tool writes into it. Text that comes from
// the structure file (names of the structure, chains and residues) reaches
// the page only through textContent, never as markup.
(function () {
  'use strict';

  const scriptStart = performance.now();
  const SVG = 'http://www.w3.org/2000/svg';
  const UNFITTED = '#bbbbbb';
  const data = JSON.parse(document.getElementById('tracefit-data').textContent);
  const result = data.result;
  const trace = result.trace;
  const segments = flattenSegments(result);
  const picking = { hovered: null, pinned: null, listeners: [], pinListeners: [] };

  // Every segment of every piece in one list, numbered as in the JSON
  // result, with the figures the page shows.
  function flattenSegments(run) {
    const list = [];
    run.pieces.forEach(function (piece) {
      piece.segments.forEach(function (segment) {
        list.push({
          number: segment.number,
          first: segment.start.index,
          last: segment.end.index,
          residues: segment.residues,
          degree: segment.degree,
          bits: segment.bits,
          // The first atom of a segment is stated by the one before it.
          perResidue: segment.bits / (segment.residues - 1),
          points: segment.control_points,
          colour: data.palette[(segment.number - 1) % data.palette.length],
        });
      });
    });
    return list;
  }

  function element(tag, text, className) {
    const node = document.createElement(tag);
    if (text !== undefined) node.textContent = text;
    if (className) node.className = className;
    return node;
  }

  function svgElement(tag, attributes) {
    const node = document.createElementNS(SVG, tag);
    Object.keys(attributes || {}).forEach(function (key) {
      node.setAttribute(key, attributes[key]);
    });
    return node;
  }

  function fixed(value, digits) {
    return Number(value).toFixed(digits);
  }

  function residueLabel(index) {
    const residue = trace[index];
    const chain = residue.chain === '' ? '' : residue.chain + ' ';
    return chain + residue.number + residue.icode + ' ' + residue.name;
  }

  // ---- Linked picking: the table, the chart and the 3D view follow the
  // segment under the pointer, or the one clicked when nothing is.

  function picked() {
    return picking.hovered !== null ? picking.hovered : picking.pinned;
  }

  function onPick(listener) {
    picking.listeners.push(listener);
  }

  function announce(before) {
    const now = picked();
    if (now === before) return;
    picking.listeners.forEach(function (listener) {
      listener(before, now);
    });
    document.body.dataset.picked = now === null ? '' : String(now);
  }

  // Told the segment a click keeps picked, or null when it lets it go.
  function onPin(listener) {
    picking.pinListeners.push(listener);
  }

  function hover(number) {
    const before = picked();
    picking.hovered = number;
    announce(before);
  }

  function pin(number) {
    const before = picked();
    picking.pinned = picking.pinned === number ? null : number;
    announce(before);
    picking.pinListeners.forEach(function (listener) {
      listener(picking.pinned);
    });
  }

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

  // ---- Segment table: the rows are drawn as they scroll into view, so
  // that thousands of segments cost no more than a screenful; a heading
  // sorts the rows by its column.

  const TABLE = { rowHeight: 27, spare: 12, drawAll: 400 };
  const SORT_KEYS = [
    { column: 0, key: 'number', word: 'segment number' },
    { column: 3, key: 'residues', word: 'length' },
    { column: 4, key: 'degree', word: 'degree' },
    { column: 5, key: 'bits', word: 'bits' },
    { column: 6, key: 'perResidue', word: 'bits per residue' },
  ];

  function tableRow(segment) {
    const row = document.createElement('tr');
    row.dataset.segment = String(segment.number);
    const first = element('td');
    const swatch = element('span', undefined, 'swatch');
    swatch.style.background = segment.colour;
    first.appendChild(swatch);
    first.appendChild(document.createTextNode(String(segment.number)));
    row.appendChild(first);
    [residueLabel(segment.first), residueLabel(segment.last), String(segment.residues),
      String(segment.degree), fixed(segment.bits, 1), fixed(segment.perResidue, 2)]
      .forEach(function (text) {
        row.appendChild(element('td', text));
      });
    if (segment.number === picked()) row.classList.add('picked');
    return row;
  }

  // A row standing in for those not drawn above or below the drawn ones.
  function spacerRow(height) {
    const row = element('tr', undefined, 'spacer');
    const cell = element('td');
    cell.colSpan = 7;
    cell.style.height = height + 'px';
    row.appendChild(cell);
    return row;
  }

  function sortedOrder(key, descending) {
    const order = segments.slice();
    order.sort(function (a, b) {
      const difference = descending ? b[key] - a[key] : a[key] - b[key];
      return difference !== 0 ? difference : a.number - b.number;
    });
    return order;
  }

  function drawTable() {
    const table = document.getElementById('segments');
    const body = table.querySelector('tbody');
    const box = element('div');
    box.id = 'table-box';
    table.parentNode.insertBefore(box, table);
    box.appendChild(table);
    const note = element('p', segments.length + ' segments. Click a column heading marked \u2195 ' +
      'to sort by it, again to reverse; point at a row to find its segment in the chart and the 3D view.',
    'hint');
    box.parentNode.insertBefore(note, box);
    const state = { order: segments, drawn: [-1, -1] };

    function positionOf(number) {
      return state.order.findIndex(function (segment) { return segment.number === number; });
    }

    // The height of a drawn row, to the fraction of a pixel; true when it
    // differs from the one the spacers were drawn with.
    function measureRows() {
      const drawn = body.querySelectorAll('tr[data-segment]');
      if (drawn.length < 2) return false;
      const height = (drawn[drawn.length - 1].getBoundingClientRect().bottom -
        drawn[0].getBoundingClientRect().top) / drawn.length;
      if (!(height > 0) || Math.abs(height - TABLE.rowHeight) < 0.01) return false;
      TABLE.rowHeight = height;
      return true;
    }

    function draw(force) {
      const total = state.order.length;
      let first = 0, last = total;
      if (total > TABLE.drawAll) {
        const top = Math.max(0, box.scrollTop - table.tHead.offsetHeight);
        // Before its rows are there the box is short: it grows to a
        // window's height at most.
        const height = Math.max(box.clientHeight, window.innerHeight);
        const inView = Math.ceil(height / TABLE.rowHeight);
        first = Math.max(0, Math.floor(top / TABLE.rowHeight) - TABLE.spare);
        first = Math.min(first, Math.max(0, total - inView - TABLE.spare));
        last = Math.min(total, first + inView + 2 * TABLE.spare);
      }
      if (!force && first === state.drawn[0] && last === state.drawn[1]) return;
      state.drawn = [first, last];
      const rows = [];
      if (first > 0) rows.push(spacerRow(first * TABLE.rowHeight));
      for (let k = first; k < last; k++) rows.push(tableRow(state.order[k]));
      if (last < total) rows.push(spacerRow((total - last) * TABLE.rowHeight));
      body.replaceChildren.apply(body, rows);
      if (measureRows()) draw(true);
    }

    function sortBy(choice, header) {
      const current = header.getAttribute('aria-sort');
      const descending = current === 'ascending';
      table.querySelectorAll('thead th').forEach(function (th) { th.removeAttribute('aria-sort'); });
      header.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
      state.order = choice.key === 'number' && !descending ? segments :
        sortedOrder(choice.key, descending);
      box.scrollTop = 0;
      draw(true);
    }

    const headers = table.querySelectorAll('thead th');
    SORT_KEYS.forEach(function (choice) {
      const header = headers[choice.column];
      const button = element('button', header.textContent + ' \u2195', 'sort');
      button.type = 'button';
      button.title = 'sort by ' + choice.word;
      button.addEventListener('click', function () { sortBy(choice, header); });
      header.replaceChildren(button);
    });
    headers[0].setAttribute('aria-sort', 'ascending');

    function segmentOfEvent(event) {
      const row = event.target.closest('tr[data-segment]');
      return row ? Number(row.dataset.segment) : null;
    }
    body.addEventListener('mouseover', function (event) {
      const number = segmentOfEvent(event);
      if (number !== null) hover(number);
    });
    body.addEventListener('mouseleave', function () { hover(null); });
    body.addEventListener('click', function (event) {
      const number = segmentOfEvent(event);
      if (number !== null) pin(number);
    });
    let pending = null;
    box.addEventListener('scroll', function () {
      if (pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        draw(false);
      });
    });
    onPick(function (before, now) {
      const old = body.querySelector('tr.picked');
      if (old) old.classList.remove('picked');
      const row = now === null ? null : body.querySelector('tr[data-segment="' + now + '"]');
      if (row) row.classList.add('picked');
    });
    // A segment kept picked in the chart or the 3D view is brought into
    // the table's view, without moving the page.
    onPin(function (number) {
      if (number === null) return;
      const at = positionOf(number);
      if (at < 0) return;
      const top = table.tHead.offsetHeight + at * TABLE.rowHeight;
      if (top < box.scrollTop + table.tHead.offsetHeight ||
          top + TABLE.rowHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = Math.max(0, top - box.clientHeight / 2);
        draw(false);
      }
    });
    draw(true);
  }

  // ---- Chart along the trace: drag across it to zoom into a stretch.

  const CHART = { height: 292, left: 62, right: 14, top: 14, plot: 210, track: 14 };
  // Marks closer than this many pixels merge into a wall; the closer ones
  // are left out at this zoom.
  const MARK_SPACING = 4;
  const PICK_REACH = 6;
  const SHORTEST_ZOOM = 8;

  // Round tick steps: 1, 2 or 5 times a power of ten.
  function tickStep(span, count) {
    const raw = span / count;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    const unit = raw / power;
    return power * (unit < 1.5 ? 1 : unit < 3.5 ? 2 : unit < 7.5 ? 5 : 10);
  }

  // Null-model levels of the fitted pieces: bits per stated residue.
  function nullLevels() {
    return result.pieces.filter(function (piece) {
      return piece.fitted && piece.residues > 1;
    }).map(function (piece) {
      return {
        first: piece.start.index,
        last: piece.end.index,
        level: piece.null_bits / (piece.residues - 1),
      };
    });
  }

  // Where each chain begins on the trace.
  function chainStarts() {
    const starts = trace.length ? [0] : [];
    data.breaks.forEach(function (mark) {
      if (mark.kind === 'chain') starts.push(mark.index);
    });
    return starts;
  }

  function chainName(index) {
    const chain = trace[index].chain;
    return chain === '' ? '(blank)' : chain;
  }

  // The value axis spans the steps and the null levels of the whole trace
  // with a margin, so that differences of a bit or two per residue show and
  // the levels do not jump while zooming; the position axis spans the
  // stretch shown.
  function chartScales(width, shown) {
    const levels = nullLevels();
    const values = segments.map(function (s) { return s.perResidue; })
      .concat(levels.map(function (piece) { return piece.level; }));
    const low = values.length ? Math.min.apply(null, values) : 0;
    const high = values.length ? Math.max.apply(null, values) : 1;
    const margin = Math.max((high - low) * 0.15, 1);
    const bottom = Math.max(0, low - margin), top = high + margin;
    const plotWidth = width - CHART.left - CHART.right;
    const span = Math.max(shown.to - shown.from, 1e-9);
    return {
      levels: levels,
      bottom: bottom,
      top: top,
      from: shown.from,
      to: shown.to,
      width: width,
      perAtom: plotWidth / span,
      x: function (index) { return CHART.left + plotWidth * (index - shown.from) / span; },
      index: function (x) { return shown.from + (x - CHART.left) * span / plotWidth; },
      y: function (value) { return CHART.top + CHART.plot * (top - value) / (top - bottom); },
    };
  }

  function svgText(parent, text, attributes) {
    const node = parent.appendChild(svgElement('text', attributes));
    node.textContent = text;
    return node;
  }

  // A rough width of a label, enough to keep labels from overlapping.
  function labelWidth(text) {
    return 6.4 * text.length + 4;
  }

  function drawValueAxis(axis, scales) {
    const bottom = CHART.top + CHART.plot;
    const step = tickStep(scales.top - scales.bottom, 5);
    for (let value = Math.ceil(scales.bottom / step) * step; value <= scales.top; value += step) {
      const y = scales.y(value);
      axis.appendChild(svgElement('line', { x1: CHART.left - 4, x2: CHART.left, y1: y, y2: y }));
      svgText(axis, String(Math.round(value * 100) / 100), { x: CHART.left - 7, y: y + 4, 'text-anchor': 'end' });
    }
    axis.appendChild(svgElement('line', { x1: CHART.left, x2: CHART.left, y1: CHART.top, y2: bottom }));
    const middle = CHART.top + CHART.plot / 2;
    svgText(axis, 'bits per residue', {
      x: 14, y: middle, 'text-anchor': 'middle', transform: 'rotate(-90 14 ' + middle + ')',
    });
  }

  // Beneath the plot: residue numbers at round values, as many as fit,
  // and beneath them each chain's name where it begins (and at the left
  // edge for the chain the stretch shown starts in). Chain names come
  // first; a residue label that would touch one is left out.
  function drawPositionAxis(axis, scales) {
    const base = CHART.top + CHART.plot + CHART.track + 6;
    const numberRow = base + 13, chainRow = base + 29;
    const right = scales.width - CHART.right;
    axis.appendChild(svgElement('line', { x1: CHART.left, x2: right, y1: base, y2: base }));
    svgText(axis, 'residue', { x: CHART.left - 7, y: numberRow, 'text-anchor': 'end', class: 'axis-title' });
    svgText(axis, 'chain', { x: CHART.left - 7, y: chainRow, 'text-anchor': 'end', class: 'axis-title' });

    const first = Math.max(0, Math.ceil(scales.from - 1e-9));
    const last = Math.min(trace.length - 1, Math.floor(scales.to + 1e-9));
    const starts = chainStarts();
    const chainLabels = [];
    let shownFrom = -Infinity;
    starts.forEach(function (start, k) {
      const end = k + 1 < starts.length ? starts[k + 1] - 1 : trace.length - 1;
      if (end < first || start > last) return;
      const x = start >= first ? scales.x(start) : CHART.left;
      const text = chainName(start);
      if (x < shownFrom || x + labelWidth(text) > right + 10) return;
      chainLabels.push({ x: x, text: text });
      shownFrom = x + labelWidth(text) + 4;
    });
    chainLabels.forEach(function (label) {
      axis.appendChild(svgElement('line', { x1: label.x, x2: label.x, y1: base, y2: chainRow - 9, class: 'chain-tick' }));
      svgText(axis, label.text, { x: label.x + 2, y: chainRow, class: 'chain-label' });
    });

    const step = Math.max(1, tickStep(64 / scales.perAtom, 1));
    let free = -Infinity;
    for (let index = first; index <= last; index++) {
      const residue = trace[index];
      const number = Number(residue.number);
      if (residue.icode !== '' || !Number.isInteger(number) || number % step !== 0) continue;
      const text = residue.number;
      const x = scales.x(index);
      const width = labelWidth(text);
      if (x - width / 2 < free || x - width / 2 < CHART.left - 20 || x + width / 2 > right + 10) continue;
      axis.appendChild(svgElement('line', { x1: x, x2: x, y1: base, y2: base + 4 }));
      svgText(axis, text, { x: x, y: numberRow, 'text-anchor': 'middle', class: 'residue-label' });
      free = x + width / 2 + 6;
    }
  }

  // Vertical marks, each drawn only where it keeps its distance from those
  // drawn before it: chain ends first, then gaps, then segment boundaries.
  function drawMarks(layer, scales) {
    const taken = new Uint8Array(Math.ceil(scales.width) + 1);
    function place(position, className, always) {
      if (position < scales.from || position > scales.to) return;
      const x = scales.x(position);
      const column = Math.round(x);
      if (!always && taken[column]) return;
      const low = Math.max(0, column - MARK_SPACING + 1);
      const high = Math.min(taken.length - 1, column + MARK_SPACING - 1);
      for (let c = low; c <= high; c++) taken[c] = 1;
      layer.appendChild(svgElement('line', {
        class: className, x1: x, x2: x, y1: CHART.top, y2: CHART.top + CHART.plot + CHART.track + 6,
      }));
    }
    // A break lies between its atom and the one before it.
    data.breaks.forEach(function (mark) {
      if (mark.kind === 'chain') place(mark.index - 0.5, 'chain-end', true);
    });
    data.breaks.forEach(function (mark) {
      if (mark.kind !== 'chain') place(mark.index - 0.5, 'gap', false);
    });
    segments.forEach(function (segment) {
      if (segment.first > 0) place(segment.first, 'boundary', false);
    });
    scales.levels.forEach(function (piece) {
      if (piece.last < scales.from || piece.first > scales.to) return;
      const y = scales.y(piece.level);
      layer.appendChild(svgElement('line', {
        class: 'null-level', x1: scales.x(piece.first), x2: scales.x(piece.last), y1: y, y2: y,
      }));
    });
  }

  // One step per segment in the stretch shown. The steps take no pointer
  // events: the plot finds the segment nearest the pointer itself, so that
  // a segment narrower than a pixel can still be pointed at.
  function drawSteps(layer, scales) {
    const steps = new Map();
    segments.forEach(function (segment) {
      if (segment.last < scales.from || segment.first > scales.to) return;
      const group = svgElement('g', { class: 'step', 'data-segment': String(segment.number) });
      const x1 = scales.x(segment.first), x2 = scales.x(segment.last);
      const y = scales.y(segment.perResidue);
      group.appendChild(svgElement('rect', {
        x: x1, y: CHART.top, width: Math.max(x2 - x1, 1), height: CHART.plot,
      }));
      group.appendChild(svgElement('line', { x1: x1, x2: x2, y1: y, y2: y, stroke: segment.colour }));
      layer.appendChild(group);
      steps.set(segment.number, group);
    });
    return steps;
  }

  function drawSecondaryStructure(layer, scales) {
    const top = CHART.top + CHART.plot + 4;
    const track = layer.appendChild(svgElement('g', { class: 'secondary-structure' }));
    data.secondary_structure.forEach(function (range) {
      if (range.last < scales.from - 1 || range.first > scales.to + 1) return;
      const x1 = scales.x(range.first - 0.4), x2 = scales.x(range.last + 0.4);
      let shape;
      if (range.kind === 'helix') {
        shape = svgElement('rect', {
          class: 'helix', x: x1, y: top + 1, width: Math.max(x2 - x1, 1), height: CHART.track - 2, rx: 3,
        });
      } else {
        // A strand as an arrow pointing along the chain.
        const head = Math.min(6, (x2 - x1) / 2), middle = top + CHART.track / 2;
        shape = svgElement('polygon', {
          class: 'strand',
          points: [[x1, top + 3], [x2 - head, top + 3], [x2 - head, top], [x2, middle],
            [x2 - head, top + CHART.track], [x2 - head, top + CHART.track - 3],
            [x1, top + CHART.track - 3]].map(function (p) { return p.join(','); }).join(' '),
        });
      }
      track.appendChild(shape);
    });
  }

  // The segment whose step passes nearest the point (x, y) of the chart,
  // within a few pixels; segments sorted by their first atom.
  function segmentNear(scales, x, y) {
    const reach = PICK_REACH / scales.perAtom;
    const at = scales.index(x);
    let low = 0, high = segments.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (segments[middle].last < at - reach) low = middle + 1;
      else high = middle;
    }
    let best = null, bestDistance = Infinity;
    for (let k = low; k < segments.length && segments[k].first <= at + reach; k++) {
      const segment = segments[k];
      const x1 = scales.x(segment.first), x2 = scales.x(segment.last);
      const dx = x < x1 ? x1 - x : x > x2 ? x - x2 : 0;
      const distance = Math.hypot(dx, scales.y(segment.perResidue) - y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = segment;
      }
    }
    return best;
  }

  function chartLegend() {
    const legend = document.getElementById('chart-legend');
    const items = [
      ['key-step', 'a segment at its bits per residue, in its colour'],
      ['key-null', 'the null model: every atom anywhere in the bounding box'],
      ['key-boundary', 'segment boundary (shown where they stay ' + MARK_SPACING + ' pixels apart)'],
      ['key-chain', 'chain end'],
      ['key-gap', 'gap in a chain (atoms more than ' + data.longest_step + ' \u00c5 apart)'],
    ];
    if (data.secondary_structure.length) {
      items.push(['key-helix', 'helix the file assigns'], ['key-strand', 'strand the file assigns']);
    }
    legend.replaceChildren();
    legend.classList.add('key');
    items.forEach(function (item) {
      const entry = legend.appendChild(element('span', undefined, 'key-item'));
      entry.appendChild(element('span', undefined, 'key-mark ' + item[0]));
      entry.appendChild(document.createTextNode(item[1]));
    });
  }

  function setUpChart() {
    const svg = document.getElementById('chart');
    const box = document.getElementById('chart-box');
    const whole = { from: 0, to: Math.max(trace.length - 1, 1) };
    const chart = { shown: whole, steps: new Map(), scales: null, drag: null };

    const bar = element('div', undefined, 'toolbar');
    const reset = bar.appendChild(element('button', 'Whole trace'));
    reset.type = 'button';
    reset.id = 'chart-reset';
    const status = bar.appendChild(element('span', undefined, 'hint'));
    status.id = 'chart-range';
    box.parentNode.insertBefore(bar, box);
    const tip = box.appendChild(element('div', undefined, 'tip'));
    tip.id = 'chart-tip';
    tip.hidden = true;

    function describeShown() {
      const first = Math.max(0, Math.ceil(chart.shown.from));
      const last = Math.min(trace.length - 1, Math.floor(chart.shown.to));
      const zoomed = chart.shown !== whole;
      status.textContent = (zoomed ? 'Showing ' : 'Showing the whole trace, ') +
        residueLabel(first) + ' to ' + residueLabel(last) + ' (' + (last - first + 1) + ' of ' +
        trace.length + ' C-alpha atoms). ' + (zoomed ? 'Drag again to zoom further.' :
        'Drag across the chart to zoom into a stretch.');
      reset.disabled = !zoomed;
      svg.dataset.from = String(first);
      svg.dataset.to = String(last);
    }

    function draw() {
      const width = Math.max(box.clientWidth || 900, 480);
      svg.replaceChildren();
      svg.setAttribute('width', width);
      svg.setAttribute('height', CHART.height);
      svg.setAttribute('viewBox', '0 0 ' + width + ' ' + CHART.height);
      const scales = chartScales(width, chart.shown);
      const clip = svg.appendChild(svgElement('defs')).appendChild(svgElement('clipPath', { id: 'chart-clip' }));
      clip.appendChild(svgElement('rect', {
        x: CHART.left, y: 0, width: width - CHART.left - CHART.right + 1, height: CHART.height,
      }));
      const axis = svg.appendChild(svgElement('g', { class: 'axis' }));
      drawValueAxis(axis, scales);
      drawPositionAxis(axis, scales);
      const plot = svg.appendChild(svgElement('g', { 'clip-path': 'url(#chart-clip)' }));
      drawMarks(plot, scales);
      drawSecondaryStructure(plot, scales);
      chart.steps = drawSteps(plot, scales);
      chart.selection = plot.appendChild(svgElement('rect', {
        class: 'selection', x: 0, y: CHART.top, width: 0, height: CHART.plot + CHART.track + 6,
      }));
      chart.selection.style.display = 'none';
      chart.area = svg.appendChild(svgElement('rect', {
        class: 'pointer-area', x: CHART.left, y: CHART.top, width: width - CHART.left - CHART.right,
        height: CHART.plot + CHART.track + 6,
      }));
      chart.scales = scales;
      const now = picked();
      if (chart.steps.has(now)) chart.steps.get(now).classList.add('picked');
      describeShown();
    }

    function show(shown) {
      chart.shown = shown;
      draw();
    }

    function chartPoint(event) {
      const frame = svg.getBoundingClientRect();
      return { x: event.clientX - frame.left, y: event.clientY - frame.top };
    }

    function clampX(x) {
      return Math.max(CHART.left, Math.min(chart.scales.width - CHART.right, x));
    }

    function showTip(segment, point) {
      if (!segment) {
        tip.hidden = true;
        return;
      }
      tip.textContent = 'Segment ' + segment.number + ': ' + residueLabel(segment.first) + ' to ' +
        residueLabel(segment.last) + ', degree ' + segment.degree + ', ' + fixed(segment.perResidue, 2) +
        ' bits per residue';
      tip.hidden = false;
      const room = box.clientWidth - tip.offsetWidth - 4;
      tip.style.left = Math.max(0, Math.min(room, point.x + 12 - box.scrollLeft)) + 'px';
      tip.style.top = Math.max(0, point.y - tip.offsetHeight - 12) + 'px';
    }

    function pointAt(event) {
      const point = chartPoint(event);
      const segment = segmentNear(chart.scales, point.x, point.y);
      hover(segment ? segment.number : null);
      showTip(segment, point);
    }

    function moveDrag(event) {
      const x = clampX(chartPoint(event).x);
      chart.drag.to = x;
      const low = Math.min(chart.drag.from, x), high = Math.max(chart.drag.from, x);
      chart.selection.setAttribute('x', low);
      chart.selection.setAttribute('width', high - low);
      chart.selection.style.display = '';
    }

    function endDrag(event) {
      window.removeEventListener('mousemove', moveDrag);
      window.removeEventListener('mouseup', endDrag);
      const drag = chart.drag;
      chart.drag = null;
      chart.selection.style.display = 'none';
      const x = clampX(chartPoint(event).x);
      if (Math.abs(x - drag.from) < 5) {
        // Not a drag: a click, which keeps the segment picked.
        const point = chartPoint(event);
        const segment = segmentNear(chart.scales, point.x, point.y);
        if (segment) pin(segment.number);
        return;
      }
      let from = chart.scales.index(Math.min(drag.from, x));
      let to = chart.scales.index(Math.max(drag.from, x));
      if (to - from < SHORTEST_ZOOM) {
        const middle = (from + to) / 2;
        from = middle - SHORTEST_ZOOM / 2;
        to = middle + SHORTEST_ZOOM / 2;
      }
      from = Math.max(whole.from, from);
      to = Math.min(whole.to, to);
      tip.hidden = true;
      show({ from: from, to: to });
    }

    svg.addEventListener('mousedown', function (event) {
      if (event.button !== 0 || event.target !== chart.area) return;
      event.preventDefault();
      chart.drag = { from: clampX(chartPoint(event).x) };
      window.addEventListener('mousemove', moveDrag);
      window.addEventListener('mouseup', endDrag);
    });
    svg.addEventListener('mousemove', function (event) {
      if (chart.drag === null && event.target === chart.area) pointAt(event);
    });
    svg.addEventListener('mouseout', function (event) {
      if (event.target === chart.area && chart.drag === null) {
        hover(null);
        tip.hidden = true;
      }
    });
    svg.addEventListener('dblclick', function () { show(whole); });
    reset.addEventListener('click', function () { show(whole); });

    draw();
    chartLegend();
    onPick(function (before, now) {
      if (chart.steps.has(before)) chart.steps.get(before).classList.remove('picked');
      if (chart.steps.has(now)) chart.steps.get(now).classList.add('picked');
    });
    let pending = null;
    window.addEventListener('resize', function () {
      clearTimeout(pending);
      pending = setTimeout(draw, 150);
    });
  }

  // ---- 3D view

  function bezierPoint(points, t) {
    let level = points.map(function (p) { return p.slice(); });
    while (level.length > 1) {
      const next = [];
      for (let k = 0; k + 1 < level.length; k++) {
        next.push([0, 1, 2].map(function (axis) {
          return (1 - t) * level[k][axis] + t * level[k + 1][axis];
        }));
      }
      level = next;
    }
    return level[0];
  }

  // Enough spans that the drawn polyline strays from the curve by less than
  // the tolerance: a Bezier curve of degree d split into n equal spans
  // departs from its chords by at most d(d-1)/8 * max|second difference of
  // the control points| / n^2. The tolerance is about a pixel at the first
  // zoom, so a large structure gets few samples per curve and a small one
  // smooth curves; nothing like a fixed thousand per curve.
  function spanCount(points, tolerance) {
    const degree = points.length - 1;
    if (degree < 2) return 1;
    let largest = 0;
    for (let k = 0; k + 2 < points.length; k++) {
      let square = 0;
      for (let axis = 0; axis < 3; axis++) {
        const d = points[k][axis] - 2 * points[k + 1][axis] + points[k + 2][axis];
        square += d * d;
      }
      largest = Math.max(largest, Math.sqrt(square));
    }
    const bound = degree * (degree - 1) / 8 * largest;
    return Math.min(32, Math.max(2, Math.ceil(Math.sqrt(bound / tolerance))));
  }

  function vector(point) {
    return { x: point[0], y: point[1], z: point[2] };
  }

  // The tolerance of the curve samples: the trace's extent over the view's
  // size in pixels.
  function pixelSize(container) {
    const low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
    data.coordinates.forEach(function (p) {
      for (let axis = 0; axis < 3; axis++) {
        low[axis] = Math.min(low[axis], p[axis]);
        high[axis] = Math.max(high[axis], p[axis]);
      }
    });
    const extent = Math.hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    const pixels = Math.max(Math.min(container.clientWidth, container.clientHeight), 100);
    return Math.max(extent / pixels, 0.05);
  }

  function traceAtoms() {
    const broken = new Set(data.breaks.map(function (mark) { return mark.index; }));
    const atoms = data.coordinates.map(function (p, index) {
      const residue = trace[index];
      const segment = residue.segment;
      return {
        elem: 'C', atom: 'CA', resn: residue.name, chain: residue.chain, resi: index + 1,
        index: index, serial: index, x: p[0], y: p[1], z: p[2], hetflag: false,
        bonds: [], bondOrder: [],
        color: segment === null ? UNFITTED : data.palette[(segment - 1) % data.palette.length],
      };
    });
    for (let k = 1; k < atoms.length; k++) {
      if (broken.has(k)) continue;
      atoms[k - 1].bonds.push(k);
      atoms[k - 1].bondOrder.push(1);
      atoms[k].bonds.push(k - 1);
      atoms[k].bondOrder.push(1);
    }
    return atoms;
  }

  // Adds a segment's curve, its intermediate control points and their
  // handles to a shape; returns the points along the curve, by which the
  // pointer finds it.
  function addSegmentGeometry(shape, segment, tolerance, strong) {
    const points = segment.points;
    const spans = spanCount(points, tolerance);
    const radius = strong ? 0.9 : 0.45;
    const along = [vector(points[0])];
    // Round caps close the joints between the pieces of tube; at the scale
    // a large structure first shows, the joints are too small to see, and
    // the caps would double the time the curves take to build.
    const caps = strong || trace.length <= 3000 ? 2 : 0;
    for (let k = 1; k <= spans; k++) {
      along.push(vector(bezierPoint(points, k / spans)));
      shape.addCylinder({ start: along[k - 1], end: along[k], radius: radius, fromCap: caps, toCap: caps });
    }
    const last = points.length - 1;
    for (let k = 1; k < last; k++) {
      shape.addSphere({ center: vector(points[k]), radius: strong ? 0.9 : 0.6 });
    }
    if (last >= 2) {
      const handle = { radius: strong ? 0.16 : 0.09 };
      shape.addCylinder(Object.assign({ start: vector(points[0]), end: vector(points[1]) }, handle));
      shape.addCylinder(Object.assign({ start: vector(points[last - 1]), end: vector(points[last]) }, handle));
    }
    return along;
  }

  // One shape per palette colour holds every curve of that colour: a shape
  // has one colour, and a few shapes draw far faster than one a segment.
  // Returns, for the pointer, each curve's drawn points.
  function drawCurves(viewer, tolerance) {
    const shapes = new Map();
    const curves = [];
    segments.forEach(function (segment) {
      if (!shapes.has(segment.colour)) shapes.set(segment.colour, viewer.addShape({ color: segment.colour }));
      const along = addSegmentGeometry(shapes.get(segment.colour), segment, tolerance, false);
      curves.push({ segment: segment.number, points: along });
    });
    return curves;
  }

  // The distance from p to the line segment a-b, all on the screen.
  function distanceToSpan(p, a, b) {
    const dx = b.x - a.x, dy = b.y - a.y;
    const length = dx * dx + dy * dy;
    const t = length > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length)) : 0;
    return Math.hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
  }

  // The segment whose drawn curve passes nearest the pointer on the screen,
  // if one passes within a few pixels. The view's own picking would need a
  // shape per segment, which draws too slowly for large structures.
  function curveUnderPointer(viewer, curves, event) {
    const canvas = viewer.getCanvas();
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const pointer = { x: (event.clientX - box.left) * scale, y: (event.clientY - box.top) * scale };
    const all = [];
    curves.forEach(function (curve) { all.push.apply(all, curve.points); });
    const onScreen = viewer.modelToScreen(all);
    let best = null, bestDistance = 8 * scale, at = 0;
    curves.forEach(function (curve) {
      for (let k = 1; k < curve.points.length; k++) {
        const distance = distanceToSpan(pointer, onScreen[at + k - 1], onScreen[at + k]);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = curve.segment;
        }
      }
      at += curve.points.length;
    });
    return best;
  }

  function followPointer(viewer, container, curves) {
    let pending = null, pressedAt = null;
    container.addEventListener('mousemove', function (event) {
      if (event.buttons !== 0 || pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        hover(curveUnderPointer(viewer, curves, event));
      });
    });
    container.addEventListener('mouseleave', function () { hover(null); });
    container.addEventListener('mousedown', function (event) { pressedAt = [event.clientX, event.clientY]; });
    // A click, not the end of a drag that turned the view.
    container.addEventListener('mouseup', function (event) {
      if (!pressedAt || Math.hypot(event.clientX - pressedAt[0], event.clientY - pressedAt[1]) > 3) return;
      const number = curveUnderPointer(viewer, curves, event);
      if (number !== null) pin(number);
    });
  }

  function showViewNotice(container, text) {
    container.replaceChildren(element('p', text, 'notice'));
  }

  // Quaternion q turning the vector v.
  function turned(q, v) {
    const ix = q.w * v[0] + q.y * v[2] - q.z * v[1];
    const iy = q.w * v[1] + q.z * v[0] - q.x * v[2];
    const iz = q.w * v[2] + q.x * v[1] - q.y * v[0];
    const iw = -q.x * v[0] - q.y * v[1] - q.z * v[2];
    return [
      ix * q.w + iw * -q.x + iy * -q.z - iz * -q.y,
      iy * q.w + iw * -q.y + iz * -q.x - ix * -q.z,
      iz * q.w + iw * -q.z + ix * -q.y - iy * -q.x,
    ];
  }

  // Moves and zooms the camera so that the drawing, as turned now, fills
  // the panel: its outline on the screen centred and as large as the
  // panel allows, a margin left. The viewer's own zoomTo fits a sphere
  // around the farthest atom, which leaves an elongated structure small.
  // The distance is exact under perspective: each atom asks for the
  // camera to stand far enough that it stays inside the field of view.
  function fitView(viewer, container) {
    // Control points may lie well off the trace: they are drawn too.
    const atoms = data.coordinates.concat(segments.flatMap(function (segment) {
      return segment.points.slice(1, -1);
    }));
    const width = container.clientWidth, height = container.clientHeight;
    if (!atoms.length || width === 0 || height === 0) return;
    const view = viewer.getView();
    const q = { x: view[4], y: view[5], z: view[6], w: view[7] };
    const inverse = { x: -q.x, y: -q.y, z: -q.z, w: q.w };
    const centre = [0, 0, 0];
    atoms.forEach(function (p) {
      for (let axis = 0; axis < 3; axis++) centre[axis] += p[axis] / atoms.length;
    });
    const turnedAtoms = atoms.map(function (p) {
      return turned(q, [p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]]);
    });
    const low = [Infinity, Infinity], high = [-Infinity, -Infinity];
    turnedAtoms.forEach(function (p) {
      for (let axis = 0; axis < 2; axis++) {
        low[axis] = Math.min(low[axis], p[axis]);
        high[axis] = Math.max(high[axis], p[axis]);
      }
    });
    const middle = [(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, 0];
    const shift = turned(inverse, middle);
    const fill = 0.92;
    const halfHeight = Math.tan(Math.PI / 180 * viewer.camera.fov / 2) * fill;
    const halfWidth = halfHeight * width / height;
    // Room for the curves' tubes and spheres around the atoms.
    const pad = 1.5;
    let distance = 10;
    turnedAtoms.forEach(function (p) {
      const x = Math.abs(p[0] - middle[0]) + pad, y = Math.abs(p[1] - middle[1]) + pad;
      distance = Math.max(distance, p[2] + pad + Math.max(x / halfWidth, y / halfHeight));
    });
    viewer.setView([-(centre[0] + shift[0]), -(centre[1] + shift[1]), -(centre[2] + shift[2]),
      viewer.CAMERA_Z - distance, q.x, q.y, q.z, q.w]);
  }

  // A button over the view that turns it back as it opened, fitted.
  function addWholeViewButton(viewer, container, opened) {
    const bar = element('div', undefined, 'toolbar');
    const button = bar.appendChild(element('button', 'Whole view'));
    button.type = 'button';
    button.id = 'view-fit';
    button.title = 'turn back to the first view and fit the whole trace to the panel';
    button.addEventListener('click', function () {
      viewer.setView(opened);
      fitView(viewer, container);
      viewer.render();
    });
    container.parentNode.insertBefore(bar, container);
  }

  // The view is fitted again whenever its panel changes size.
  function refitOnResize(viewer, container) {
    if (typeof ResizeObserver === 'undefined') return;
    let size = [container.clientWidth, container.clientHeight];
    let pending = null;
    new ResizeObserver(function () {
      const now = [container.clientWidth, container.clientHeight];
      if (now[0] === size[0] && now[1] === size[1]) return;
      size = now;
      clearTimeout(pending);
      pending = setTimeout(function () {
        viewer.resize();
        fitView(viewer, container);
        viewer.render();
      }, 150);
    }).observe(container);
  }

  function viewLegend() {
    const legend = document.getElementById('view-legend');
    legend.replaceChildren();
    legend.appendChild(document.createTextNode('Colours: each segment takes the next of these ' +
      data.palette.length + ' colours along the trace, so that neighbours differ; a colour ' +
      'means nothing more, and the table and the chart show every segment in the same one. '));
    const swatches = legend.appendChild(element('span', undefined, 'palette'));
    data.palette.forEach(function (colour) {
      const swatch = swatches.appendChild(element('span', undefined, 'swatch'));
      swatch.style.background = colour;
    });
    const unfitted = segments.length === 0 || result.pieces.some(function (piece) { return !piece.fitted; });
    if (unfitted) {
      legend.appendChild(document.createTextNode(' Grey '));
      const grey = legend.appendChild(element('span', undefined, 'swatch'));
      grey.style.background = UNFITTED;
      legend.appendChild(document.createTextNode(': atoms of a piece too short to fit.'));
    }
  }

  function drawView() {
    const container = document.getElementById('view');
    const legend = element('p', undefined, 'hint');
    legend.id = 'view-legend';
    container.parentNode.appendChild(legend);
    viewLegend();
    if (typeof $3Dmol === 'undefined') {
      showViewNotice(container, 'This copy of tracefit was built without its 3D viewer ' +
        '(scripts/setup.sh installs it); the chart and the table below are complete.');
      return;
    }
    // Smoothing the edges doubles the time of the first drawing in a browser
    // without a GPU (a large structure's takes seconds): small structures
    // only.
    const smooth = trace.length <= 3000;
    const viewer = $3Dmol.createViewer(container, { backgroundColor: 'white', antialias: smooth });
    if (!viewer) {
      showViewNotice(container, 'This browser cannot draw the 3D view (WebGL is off).');
      return;
    }
    const model = viewer.addModel();
    model.addAtoms(traceAtoms());
    model.setStyle({}, { line: {} });
    const tolerance = pixelSize(container);
    const curves = drawCurves(viewer, tolerance);
    // zoomTo sets the depth of the clipping slab; fitView the framing.
    viewer.zoomTo();
    const opened = viewer.getView();
    fitView(viewer, container);
    viewer.render();
    followPointer(viewer, container, curves);
    addWholeViewButton(viewer, container, opened);
    refitOnResize(viewer, container);
    const byNumber = new Map(segments.map(function (s) { return [s.number, s]; }));
    let highlight = null, pending = null;
    // The picked segment is drawn again over itself, thicker. A large
    // structure takes a while to draw: the pointer sweeping over many
    // segments meanwhile costs one drawing, of the last one picked.
    onPick(function () {
      if (pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        if (highlight) viewer.removeShape(highlight);
        highlight = null;
        const now = picked();
        if (byNumber.has(now)) {
          const segment = byNumber.get(now);
          highlight = viewer.addShape({ color: segment.colour });
          addSegmentGeometry(highlight, segment, tolerance, true);
        }
        viewer.render();
      });
    });
    window.tracefitViewer = viewer;
  }

  drawSummary();
  drawTable();
  setUpChart();
  try {
    drawView();
  } finally {
    // Tests and the benchmark wait for this mark: the page has drawn. The
    // times are in milliseconds since the navigation started: when this
    // script started (the viewer library was parsed and run by then), and
    // when it had drawn everything.
    document.body.dataset.scriptStart = scriptStart.toFixed(0);
    document.body.dataset.drawnAt = performance.now().toFixed(0);
    document.body.dataset.state = 'drawn';
  }
})();
