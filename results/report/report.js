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
  const picking = { hovered: null, pinned: null, listeners: [] };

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

  function hover(number) {
    const before = picked();
    picking.hovered = number;
    announce(before);
  }

  function pin(number) {
    const before = picked();
    picking.pinned = picking.pinned === number ? null : number;
    announce(before);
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

  // ---- Segment table

  function drawTable() {
    const body = document.querySelector('#segments tbody');
    const rows = new Map();
    segments.forEach(function (segment) {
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
      row.addEventListener('mouseenter', function () { hover(segment.number); });
      row.addEventListener('mouseleave', function () { hover(null); });
      row.addEventListener('click', function () { pin(segment.number); });
      body.appendChild(row);
      rows.set(segment.number, row);
    });
    onPick(function (before, now) {
      if (rows.has(before)) rows.get(before).classList.remove('picked');
      if (rows.has(now)) rows.get(now).classList.add('picked');
    });
  }

  // ---- Chart along the trace

  const CHART = { height: 272, left: 56, right: 14, top: 14, plot: 210, track: 14 };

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

  // The value axis spans the steps and the null levels with a margin, so
  // that differences of a bit or two per residue show.
  function chartScales(width) {
    const atoms = Math.max(trace.length - 1, 1);
    const levels = nullLevels();
    const values = segments.map(function (s) { return s.perResidue; })
      .concat(levels.map(function (piece) { return piece.level; }));
    const low = values.length ? Math.min.apply(null, values) : 0;
    const high = values.length ? Math.max.apply(null, values) : 1;
    const margin = Math.max((high - low) * 0.15, 1);
    const bottom = Math.max(0, low - margin), top = high + margin;
    const plotWidth = width - CHART.left - CHART.right;
    return {
      levels: levels,
      bottom: bottom,
      top: top,
      x: function (index) { return CHART.left + plotWidth * index / atoms; },
      y: function (value) { return CHART.top + CHART.plot * (top - value) / (top - bottom); },
    };
  }

  function drawAxes(svg, scales, width) {
    const axis = svg.appendChild(svgElement('g', { class: 'axis' }));
    const bottom = CHART.top + CHART.plot;
    const step = tickStep(scales.top - scales.bottom, 5);
    for (let value = Math.ceil(scales.bottom / step) * step; value <= scales.top; value += step) {
      const y = scales.y(value);
      axis.appendChild(svgElement('line', { x1: CHART.left - 4, x2: CHART.left, y1: y, y2: y }));
      const label = svgElement('text', { x: CHART.left - 7, y: y + 4, 'text-anchor': 'end' });
      label.textContent = String(Math.round(value * 100) / 100);
      axis.appendChild(label);
    }
    axis.appendChild(svgElement('line', { x1: CHART.left, x2: CHART.left, y1: CHART.top, y2: bottom }));
    axis.appendChild(svgElement('line', { x1: CHART.left, x2: width - CHART.right, y1: bottom, y2: bottom }));
    const title = svgElement('text', {
      x: 14, y: CHART.top + CHART.plot / 2, 'text-anchor': 'middle',
      transform: 'rotate(-90 14 ' + (CHART.top + CHART.plot / 2) + ')',
    });
    title.textContent = 'bits per residue';
    axis.appendChild(title);
    const along = svgElement('text', { x: CHART.left, y: CHART.height - 6 });
    along.textContent = 'C-alpha atoms along the trace, ' + trace.length + ' in all';
    axis.appendChild(along);
  }

  function verticalMark(svg, scales, position, className) {
    const x = scales.x(position);
    svg.appendChild(svgElement('line', {
      class: className, x1: x, x2: x, y1: CHART.top, y2: CHART.top + CHART.plot + CHART.track + 6,
    }));
  }

  function drawMarks(svg, scales) {
    segments.forEach(function (segment) {
      if (segment.first > 0) verticalMark(svg, scales, segment.first, 'boundary');
    });
    // A break lies between its atom and the one before it.
    data.breaks.forEach(function (mark) {
      verticalMark(svg, scales, mark.index - 0.5, mark.kind === 'chain' ? 'chain-end' : 'gap');
    });
    scales.levels.forEach(function (piece) {
      const y = scales.y(piece.level);
      svg.appendChild(svgElement('line', {
        class: 'null-level', x1: scales.x(piece.first), x2: scales.x(piece.last), y1: y, y2: y,
      }));
    });
  }

  function drawSteps(svg, scales) {
    const steps = new Map();
    segments.forEach(function (segment) {
      const group = svgElement('g', { class: 'step', 'data-segment': String(segment.number) });
      const x1 = scales.x(segment.first), x2 = scales.x(segment.last);
      const y = scales.y(segment.perResidue);
      // The whole column is the pointer's target: a short segment of a long
      // trace is only a pixel or two wide.
      group.appendChild(svgElement('rect', {
        x: x1, y: CHART.top, width: Math.max(x2 - x1, 2), height: CHART.plot,
      }));
      group.appendChild(svgElement('line', { x1: x1, x2: x2, y1: y, y2: y, stroke: segment.colour }));
      const tip = svgElement('title');
      tip.textContent = 'segment ' + segment.number + ': ' + fixed(segment.perResidue, 2) +
        ' bits per residue';
      group.appendChild(tip);
      group.addEventListener('mouseenter', function () { hover(segment.number); });
      group.addEventListener('mouseleave', function () { hover(null); });
      group.addEventListener('click', function () { pin(segment.number); });
      svg.appendChild(group);
      steps.set(segment.number, group);
    });
    return steps;
  }

  function drawSecondaryStructure(svg, scales) {
    const top = CHART.top + CHART.plot + 4;
    const track = svg.appendChild(svgElement('g', { class: 'secondary-structure' }));
    data.secondary_structure.forEach(function (range) {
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
      const tip = svgElement('title');
      tip.textContent = range.kind + ' ' + residueLabel(range.first) + ' to ' + residueLabel(range.last);
      shape.appendChild(tip);
      track.appendChild(shape);
    });
  }

  function chartLegend() {
    const parts = ['Each coloured step is a segment at its bits per residue; the dashed ' +
      'line is the null model, in which every atom could lie anywhere in the bounding box.',
    'Thin grey lines are segment boundaries, black lines chain ends, dashed black lines gaps ' +
      'in a chain (atoms more than ' + data.longest_step + ' \u00c5 apart).'];
    if (data.secondary_structure.length) {
      parts.push('Beneath: the helices (dark bars) and strands (light arrows) the file assigns.');
    }
    document.getElementById('chart-legend').textContent = parts.join(' ');
  }

  function drawChart() {
    const svg = document.getElementById('chart');
    const box = document.getElementById('chart-box');
    const width = Math.max(box.clientWidth || 900, 480);
    svg.replaceChildren();
    svg.setAttribute('width', width);
    svg.setAttribute('height', CHART.height);
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + CHART.height);
    const scales = chartScales(width);
    drawAxes(svg, scales, width);
    drawMarks(svg, scales);
    drawSecondaryStructure(svg, scales);
    const steps = drawSteps(svg, scales);
    const now = picked();
    if (steps.has(now)) steps.get(now).classList.add('picked');
    return steps;
  }

  function setUpChart() {
    let steps = drawChart();
    chartLegend();
    onPick(function (before, now) {
      if (steps.has(before)) steps.get(before).classList.remove('picked');
      if (steps.has(now)) steps.get(now).classList.add('picked');
    });
    let pending = null;
    window.addEventListener('resize', function () {
      clearTimeout(pending);
      pending = setTimeout(function () { steps = drawChart(); }, 150);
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
    for (let k = 1; k <= spans; k++) {
      along.push(vector(bezierPoint(points, k / spans)));
      // Round caps close the joints between the pieces of tube.
      shape.addCylinder({ start: along[k - 1], end: along[k], radius: radius, fromCap: 2, toCap: 2 });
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

  function drawView() {
    const container = document.getElementById('view');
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
    viewer.zoomTo();
    viewer.render();
    followPointer(viewer, container, curves);
    const byNumber = new Map(segments.map(function (s) { return [s.number, s]; }));
    let highlight = null;
    // The picked segment is drawn again over itself, thicker.
    onPick(function (before, now) {
      if (highlight) viewer.removeShape(highlight);
      highlight = null;
      if (byNumber.has(now)) {
        const segment = byNumber.get(now);
        highlight = viewer.addShape({ color: segment.colour });
        addSegmentGeometry(highlight, segment, tolerance, true);
      }
      viewer.render();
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
