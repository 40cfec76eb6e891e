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
