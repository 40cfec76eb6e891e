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
