// Writes HTML reports with tracefit and opens them in headless chromium:
// the 3D view is drawn in several segment colours and fills its panel (on
// opening, after a resize, and on "Whole view" after turning and zooming),
// the table and the chart have one row and one step per segment with the
// JSON result's figures, pointing at a segment in any of the three picks
// it out in all three, the chart's axis names the chains, a drag across
// the chart zooms into a stretch in which every segment can be pointed at
// and the reset shows the whole trace again, the table sorts, the page
// logs no error and asks for nothing beyond itself, and names from the
// structure file that hold markup show as text and never run. A generated
// assembly of 17,025 residues in 75 chains opens in 8 s at most (on the
// clock, or in the browser's CPU time when the machine is busy), its chart
// keeps its boundary lines apart and its table scrolls.
//
//   node check-reports.mjs TRACEFIT SOURCE_DIR DATA_DIR MMCIF_DIR
//
// Exits 77 (skipped) when chromium or node_modules are missing. Inputs are
// copied into a scratch folder and named there by bare file name.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

import { SKIPPED, browserCpu, checkQuietPage, chromiumOrSkip, decodePng, drawnBox, launch, openReport, verdict } from './report-page.mjs';

const [tool, sourceDir, dataDir, mmcifDir] = process.argv.slice(2);

// A file name whose structure name is markup; the name is the file name up
// to its first dot, so it holds none.
const CRAFTED_NAME = '<svg onload=alert(3)>';

// The large assembly: chains of 227 residues, one after another.
const LARGE = { atoms: 17025, chainResidues: 227, openWithin: 8000 };

// Writes a generated trace with bench/make-trace.py; its path, or null.
function generatedTrace(scratch, name, kind, atoms, options) {
  const file = path.join(scratch, name);
  const made = spawnSync('python3', [path.join(sourceDir, 'bench/make-trace.py'), kind, String(atoms), file,
    ...options], { encoding: 'utf8' });
  return made.status === 0 ? file : null;
}

// The real files beside the project when they are there; every checkout
// runs the cases of the project's own and generated files.
const CASES = [
  { label: 'bundled example', input: path.join(sourceDir, 'examples/5eep.pdb.gz'), args: [] },
  {
    label: 'four chains fitted piece by piece', input: path.join(dataDir, '1igy.pdb'), args: ['--split'],
    reading: true,
  },
  {
    label: 'generated chains fitted piece by piece',
    generate: (scratch) => generatedTrace(scratch, 'chains.pdb', 'mixed', 480, ['--chain-residues', '160', '--seed', '3']),
    args: ['--split'],
    reading: true,
  },
  { label: 'mmCIF input', input: path.join(mmcifDir, '1CRN.cif.gz'), args: [] },
  { label: 'mmCIF input of a predicted model', input: path.join(sourceDir, 'tests/fixtures/plddt/5eep-modelcif.cif'), args: [] },
  {
    label: 'generated assembly of 75 chains',
    generate: (scratch) => generatedTrace(scratch, 'assembly.cif', 'mixed', LARGE.atoms,
      ['--mmcif', '--chain-residues', String(LARGE.chainResidues), '--seed', '5']),
    args: ['--split', '--threads', '2'],
    reading: true,
    large: true,
  },
  {
    label: 'predicted model with stretches left out',
    input: path.join(sourceDir, 'tests/fixtures/plddt/5eep-plddt.pdb'),
    args: ['--min-plddt', '70'],
    summary: ['Left out', '13 residues of confidence below 70 (B-factor), in 2 stretches'],
  },
  {
    label: 'names holding markup',
    input: path.join(sourceDir, 'tests/fixtures/report/crafted-names.cif'),
    stagedAs: CRAFTED_NAME + '.cif',
    args: [],
    crafted: true,
  },
];

// Text from the crafted fixture that must show on the page, as text.
const CRAFTED_TEXTS = [
  '</script><script>window.pwned=1</script>',
  '<img src=x onerror="window.pwned=2">',
  '1</i> <b>', '24&lt \u2028',
];

const failures = [];

function check(label, condition, message) {
  if (!condition) failures.push(label + ': ' + message);
  return condition;
}

function writeReport(c, scratch) {
  const name = c.stagedAs || path.basename(c.input);
  fs.copyFileSync(c.input, path.join(scratch, name));
  const run = spawnSync(tool, ['--pdbfile', name, '--maxdegree', '3', '--outputs', 'html,json',
    '--outdir', 'out'].concat(c.args), { cwd: scratch, encoding: 'utf8' });
  const stem = name.slice(0, name.indexOf('.'));
  return { run, html: path.join(scratch, 'out', stem + '.html'), json: path.join(scratch, 'out', stem + '.json') };
}

function segmentsOf(result) {
  return result.pieces.flatMap((piece) => piece.segments);
}

function countMatches(text, pattern) {
  return (text.match(pattern) || []).length;
}

// The page after its scripts ran, as markup: one table row and one chart
// step for every segment of the JSON result, each once.
async function checkDom(c, page, segments, dumpPath) {
  const dom = await page.content();
  fs.writeFileSync(dumpPath, dom);
  const rows = countMatches(dom, /<tr data-segment="\d+"/g);
  const steps = countMatches(dom, /<g class="step[^"]*" data-segment="\d+"/g);
  check(c.label, rows === segments.length, `${rows} table rows for ${segments.length} segments`);
  check(c.label, steps === segments.length, `${steps} chart steps for ${segments.length} segments`);
  for (const segment of segments) {
    const number = `data-segment="${segment.number}"`;
    if (countMatches(dom, new RegExp(number, 'g')) !== 2) {
      check(c.label, false, `segment ${segment.number} is not once in the table and once in the chart`);
    }
  }
}

// The table states the JSON result's figures, segment by segment.
async function checkTable(c, page, segments, trace) {
  const rows = await page.$$eval('#segments tbody tr[data-segment]', (list) =>
    list.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
  segments.forEach((segment, k) => {
    const row = rows[k] || [];
    const first = trace[segment.start.index];
    const expected = [String(segment.number),
      (first.chain === '' ? '' : first.chain + ' ') + first.number + first.icode + ' ' + first.name,
      undefined, String(segment.residues), String(segment.degree), segment.bits.toFixed(1),
      (segment.bits / (segment.residues - 1)).toFixed(2)];
    expected.forEach((text, column) => {
      if (text !== undefined && row[column] !== text) {
        check(c.label, false, `row ${k + 1}, column ${column + 1}: ${JSON.stringify(row[column])}, ` +
          `expected ${JSON.stringify(text)}`);
      }
    });
  });
}

function rgb(hex) {
  return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

// Whether a pixel shows the colour: the same hue and mix (the direction of
// the RGB vector), at a brightness that lighting and shading allow. Pixels
// blended with the white background point elsewhere and do not count.
function shows(pixel, colour) {
  const dot = pixel[0] * colour[0] + pixel[1] * colour[1] + pixel[2] * colour[2];
  const lengths = Math.hypot(...pixel) * Math.hypot(...colour);
  if (lengths === 0) return false;
  const ratio = Math.hypot(...pixel) / Math.hypot(...colour);
  return dot / lengths > 0.995 && ratio > 0.4 && ratio < 1.4;
}

// The 3D view as the screen shows it: not blank, and holding pixels of
// several of the segments' colours.
async function checkView(c, browser, page, palette, segments, shotPath) {
  const png = await page.locator('#view').screenshot({ path: shotPath });
  const image = await decodePng(browser, png);
  const used = [...new Set(segments.map((s) => palette[(s.number - 1) % palette.length]))];
  const counts = new Map(used.map((hex) => [hex, 0]));
  let coloured = 0;
  for (let at = 0; at < image.data.length; at += 4) {
    const pixel = image.data.slice(at, at + 3);
    if (Math.min(...pixel) < 225) coloured++;
    for (const hex of used) {
      if (shows(pixel, rgb(hex))) counts.set(hex, counts.get(hex) + 1);
    }
  }
  const area = image.width * image.height;
  check(c.label, coloured > area / 200, `the 3D view is blank (${coloured} of ${area} pixels drawn)`);
  const shown = [...counts.values()].filter((count) => count >= 30).length;
  const wanted = Math.min(3, used.length);
  check(c.label, shown >= wanted, `the 3D view shows ${shown} segment colours, expected ${wanted} or more ` +
    `(${JSON.stringify([...counts])})`);
  return counts;
}

async function pickedEverywhere(page) {
  return page.evaluate(() => ({
    body: document.body.dataset.picked || '',
    rows: Array.from(document.querySelectorAll('#segments tr.picked'), (row) => row.dataset.segment),
    steps: Array.from(document.querySelectorAll('#chart g.step.picked'), (step) => step.dataset.segment),
  }));
}

function checkPicked(c, picked, number, how) {
  const want = String(number);
  check(c.label, picked.body === want && picked.rows.join() === want && picked.steps.join() === want,
    `${how}: picked ${JSON.stringify(picked)}, expected segment ${want} in the table and the chart`);
}

// Pointing at a table row, a chart step or a curve in the 3D view picks
// the segment in all three; a click keeps it picked once the pointer goes.
async function checkLinkedPicking(c, page, segments) {
  const last = segments[segments.length - 1].number;
  await page.hover(`#segments tr[data-segment="${last}"]`);
  checkPicked(c, await pickedEverywhere(page), last, 'pointing at a table row');
  // The middle of the first step's line, where a reader points at it.
  await page.locator('#chart').scrollIntoViewIfNeeded();
  const step = (await stepTargets(page)).find((target) => target.segment === '1');
  await page.mouse.move(step.x, step.y);
  checkPicked(c, await pickedEverywhere(page), 1, 'pointing at a chart step');
  await page.mouse.click(step.x, step.y);
  await page.mouse.move(2, 2);
  checkPicked(c, await pickedEverywhere(page), 1, 'clicking a chart step, then pointing away');
  await page.mouse.click(step.x, step.y);
  await page.mouse.move(2, 2);

  await page.locator('#view').scrollIntoViewIfNeeded();
  // The middle of a curve, on the screen: what the view picks there must
  // be picked in the table and the chart as well.
  const target = await page.evaluate(() => {
    const viewer = window.tracefitViewer;
    const canvas = document.querySelector('#view canvas');
    if (!viewer || !canvas) return null;
    const segment = JSON.parse(document.getElementById('tracefit-data').textContent).result.pieces[0].segments[0];
    const points = segment.control_points;
    const ends = [points[0], points[points.length - 1]];
    const middle = { x: (ends[0][0] + ends[1][0]) / 2, y: (ends[0][1] + ends[1][1]) / 2, z: (ends[0][2] + ends[1][2]) / 2 };
    const onScreen = viewer.modelToScreen(points.length === 2 ? middle : { x: points[0][0], y: points[0][1], z: points[0][2] });
    // The viewer answers in the pixels of its canvas, which it draws at a
    // finer scale than the page's.
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    return { x: box.left + onScreen.x / scale, y: box.top + onScreen.y / scale };
  });
  if (!check(c.label, target !== null, 'the 3D viewer is not on the page')) return;
  // The curve's point may lie behind another or at a tube's very end: the
  // points around it and then a coarse grid over the view are tried too.
  const box = await page.locator('#view canvas').boundingBox();
  const spots = [[target.x, target.y], [target.x + 2, target.y + 2], [target.x - 2, target.y - 2]];
  for (let gy = 0.2; gy < 0.81; gy += 0.1) {
    for (let gx = 0.2; gx < 0.81; gx += 0.05) spots.push([box.x + box.width * gx, box.y + box.height * gy]);
  }
  for (const [x, y] of spots) {
    await page.mouse.move(x, y);
    await page.waitForTimeout(150);
    if ((await pickedEverywhere(page)).body !== '') break;
  }
  const picked = await pickedEverywhere(page);
  if (check(c.label, picked.body !== '', 'pointing at a curve in the 3D view picks nothing')) {
    checkPicked(c, picked, picked.body, 'pointing at a curve in the 3D view');
  }
  await page.mouse.move(2, 2);
}

// ---- Reading the report at any size

// The chain names at the chain starts on the chart's axis: all of them
// when they fit, and always those of the stretch shown after zooming in.
async function checkChainAxis(c, page, result) {
  const labels = await page.$$eval('#chart .chain-label', (list) => list.map((label) => label.textContent));
  const chains = [...new Set(result.trace.map((residue) => residue.chain || '(blank)'))];
  if (chains.length <= 12) {
    check(c.label, chains.every((chain) => labels.includes(chain)),
      `the axis names chains ${JSON.stringify(labels)}, the trace has ${JSON.stringify(chains)}`);
  } else {
    check(c.label, labels.length >= 10 && labels.every((label) => chains.includes(label)),
      `the axis of ${chains.length} chains names ${JSON.stringify(labels)}`);
  }
  const numbers = await page.$$eval('#chart .residue-label', (list) => list.map((label) => label.textContent));
  if (result.trace.length < 3000) {
    check(c.label, numbers.length >= 5, `${numbers.length} residue numbers on the axis`);
  }
}

async function chartState(page) {
  return page.evaluate(() => {
    const svg = document.getElementById('chart');
    const marks = (kind) => Array.from(svg.querySelectorAll('line.' + kind), (line) => Number(line.getAttribute('x1')));
    return {
      from: Number(svg.dataset.from),
      to: Number(svg.dataset.to),
      steps: Array.from(svg.querySelectorAll('g.step'), (step) => Number(step.dataset.segment)),
      chains: Array.from(svg.querySelectorAll('.chain-label'), (label) => label.textContent),
      numbers: Array.from(svg.querySelectorAll('.residue-label'), (label) => label.textContent),
      resetDisabled: document.getElementById('chart-reset').disabled,
      marks: { boundary: marks('boundary'), gap: marks('gap'), chain: marks('chain-end') },
    };
  });
}

async function dragAcrossChart(page, from, to) {
  const area = await page.locator('#chart .pointer-area').boundingBox();
  const y = area.y + area.height * 0.4;
  await page.mouse.move(area.x + area.width * from, y);
  await page.mouse.down();
  await page.mouse.move(area.x + area.width * (from + to) / 2, y, { steps: 4 });
  await page.mouse.move(area.x + area.width * to, y, { steps: 4 });
  await page.mouse.up();
}

// Where the pointer finds a step: the middle of the part of its line that
// the plot shows, in the page's coordinates.
async function stepTargets(page) {
  return page.evaluate(() => {
    const svg = document.getElementById('chart');
    const frame = svg.getBoundingClientRect();
    const area = svg.querySelector('.pointer-area');
    const left = Number(area.getAttribute('x')), right = left + Number(area.getAttribute('width'));
    return Array.from(svg.querySelectorAll('g.step'), (step) => {
      const line = step.querySelector('line');
      const x1 = Math.max(left, Number(line.getAttribute('x1')));
      const x2 = Math.min(right, Number(line.getAttribute('x2')));
      const y = frame.top + Number(line.getAttribute('y1'));
      return { segment: step.dataset.segment, x: frame.left + (x1 + x2) / 2, y: y };
    });
  });
}

// A drag over a fifth of the chart shows that stretch alone: its steps,
// residue numbers of its own and the chains it spans; each of its segments
// is picked by pointing at its step; the reset shows the whole trace again.
async function checkZoom(c, page, segments, atoms) {
  await page.locator('#chart').scrollIntoViewIfNeeded();
  const whole = await chartState(page);
  check(c.label, whole.from === 0 && whole.to === atoms - 1 && whole.resetDisabled,
    `the chart first shows ${whole.from}..${whole.to} of ${atoms} atoms, reset enabled: ${!whole.resetDisabled}`);
  const [from, to] = c.large ? [0.4, 0.41] : [0.3, 0.5];
  await dragAcrossChart(page, from, to);
  const zoomed = await chartState(page);
  const want = [from * (atoms - 1), to * (atoms - 1)];
  // The pointer lands on whole pixels: a pixel and a half of atoms either way.
  const area = await page.locator('#chart .pointer-area').boundingBox();
  const slack = Math.max(2, 1.5 * (atoms - 1) / area.width);
  if (!check(c.label, Math.abs(zoomed.from - want[0]) <= slack && Math.abs(zoomed.to - want[1]) <= slack &&
    !zoomed.resetDisabled,
    `a drag over ${from}..${to} of the chart shows atoms ${zoomed.from}..${zoomed.to}, expected about ` +
    `${want.map(Math.round).join('..')}`)) return;
  const shown = segments.filter((s) => s.end.index >= zoomed.from && s.start.index <= zoomed.to).map((s) => s.number);
  check(c.label, JSON.stringify(zoomed.steps) === JSON.stringify(shown),
    `zoomed in, the chart shows steps ${JSON.stringify(zoomed.steps)}, expected ${JSON.stringify(shown)}`);
  check(c.label, zoomed.numbers.length >= 3 && JSON.stringify(zoomed.numbers) !== JSON.stringify(whole.numbers),
    `zoomed in, the residue numbers are ${JSON.stringify(zoomed.numbers)}`);
  check(c.label, zoomed.chains.length >= 1, 'zoomed in, no chain is named on the axis');
  const missed = [];
  for (const target of await stepTargets(page)) {
    await page.mouse.move(target.x, target.y);
    const picked = await page.evaluate(() => document.body.dataset.picked || '');
    if (picked !== target.segment) missed.push(`${target.segment} (picked ${picked || 'none'})`);
  }
  check(c.label, missed.length === 0, `pointing at these zoomed-in steps misses them: ${missed.join(', ')}`);
  await page.mouse.move(2, 2);
  await page.click('#chart-reset');
  const back = await chartState(page);
  check(c.label, back.from === 0 && back.to === atoms - 1 && back.steps.length === segments.length &&
    back.resetDisabled, `after the reset the chart shows ${back.from}..${back.to}, ${back.steps.length} steps`);
}

// Boundary and gap lines that are drawn keep their distance from every
// other line; at the whole trace of a large structure some are left out.
async function checkMarksApart(c, page, segments) {
  const state = await chartState(page);
  const every = [...state.marks.boundary, ...state.marks.gap, ...state.marks.chain].sort((a, b) => a - b);
  const crowded = [...state.marks.boundary, ...state.marks.gap].filter((x) => {
    const others = every.filter((y) => y !== x);
    return others.some((y) => Math.abs(y - x) < 3);
  });
  check(c.label, crowded.length === 0, `${crowded.length} boundary lines crowd others, e.g. at ${crowded.slice(0, 5)}`);
  check(c.label, state.marks.boundary.length > 20 && state.marks.boundary.length < segments.length - 75,
    `${state.marks.boundary.length} boundary lines for ${segments.length} segments`);
}

// The part of the 3D view's canvas that is drawn on: the bounding box of
// the pixels that are not the white background, as fractions of the panel.
async function drawnArea(browser, page) {
  const box = await drawnBox(browser, await page.locator('#view canvas').screenshot(), 235);
  if (box === null) return { width: 0, height: 0, offset: 1 };
  return {
    width: (box.right - box.left + 1) / box.width,
    height: (box.bottom - box.top + 1) / box.height,
    offset: Math.max(Math.abs((box.left + box.right) / 2 / box.width - 0.5),
      Math.abs((box.top + box.bottom) / 2 / box.height - 0.5)),
  };
}

function checkFills(c, area, when) {
  check(c.label, Math.max(area.width, area.height) >= 0.8 && area.offset <= 0.1,
    `${when}, the drawing covers ${(100 * area.width).toFixed(0)} % of the 3D view's width and ` +
    `${(100 * area.height).toFixed(0)} % of its height, ${(100 * area.offset).toFixed(0)} % off centre`);
}

async function viewerView(page) {
  return page.evaluate(() => window.tracefitViewer.getView());
}

// The structure fills the 3D view on opening, after the window changes
// size, and on "Whole view" after turning and zooming, which also turns
// it back as it opened.
async function checkViewFits(c, browser, page) {
  await page.locator('#view').scrollIntoViewIfNeeded();
  checkFills(c, await drawnArea(browser, page), 'on opening');
  const opened = await viewerView(page);
  const box = await page.locator('#view canvas').boundingBox();
  await page.mouse.move(box.x + box.width * 0.3, box.y + box.height * 0.5);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.3, { steps: 5 });
  await page.mouse.up();
  await page.mouse.wheel(0, 400);
  await page.waitForTimeout(200);
  const turned = await viewerView(page);
  check(c.label, turned.some((value, k) => Math.abs(value - opened[k]) > 1e-3), 'dragging did not turn the 3D view');
  await page.click('#view-fit');
  const again = await viewerView(page);
  check(c.label, again.every((value, k) => Math.abs(value - opened[k]) < 1e-6),
    `"Whole view" gives ${JSON.stringify(again)}, it opened at ${JSON.stringify(opened)}`);
  checkFills(c, await drawnArea(browser, page), 'on "Whole view"');
  const size = page.viewportSize();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.waitForTimeout(700);
  checkFills(c, await drawnArea(browser, page), 'after a resize');
  await page.setViewportSize(size);
  await page.waitForTimeout(700);
  await page.mouse.move(2, 2);
}

async function drawnRows(page) {
  return page.$$eval('#segments tbody tr[data-segment]', (rows) => rows.map((row) => Number(row.dataset.segment)));
}

// A click on a heading sorts by its column, a second reverses the order,
// "Segment" restores it; ties stay in segment order.
async function checkSorting(c, page, segments) {
  const figures = segments.map((s) => ({ number: s.number, residues: s.residues, degree: s.degree,
    perResidue: s.bits / (s.residues - 1) }));
  const cases = [[7, 'perResidue', false], [7, 'perResidue', true], [4, 'residues', false], [5, 'degree', false],
    [1, 'number', false]];
  for (const [column, key, descending] of cases) {
    await page.click(`#segments thead th:nth-child(${column}) button`);
    const want = figures.slice().sort((a, b) => (descending ? b[key] - a[key] : a[key] - b[key]) || a.number - b.number)
      .map((s) => s.number);
    const rows = await drawnRows(page);
    const shown = rows.slice(0, 30);
    check(c.label, shown.length > 0 && JSON.stringify(shown) === JSON.stringify(want.slice(0, shown.length)),
      `sorted by ${key}${descending ? ' descending' : ''}: rows ${JSON.stringify(shown.slice(0, 8))}..., expected ` +
      `${JSON.stringify(want.slice(0, 8))}...`);
  }
}

// The rows drawn in the table and those of them inside its box's view.
async function tableRows(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const box = document.getElementById('table-box');
    const frame = box.getBoundingClientRect();
    const head = box.querySelector('thead').getBoundingClientRect().bottom;
    const rows = Array.from(box.querySelectorAll('tbody tr[data-segment]'));
    const seen = rows.filter((row) => {
      const r = row.getBoundingClientRect();
      return r.top >= head - 1 && r.bottom <= frame.bottom + 1;
    });
    return { drawn: rows.length, seen: seen.map((row) => Number(row.dataset.segment)) };
  });
}

// Only the rows in view are drawn, and scrolling the table draws those it
// comes to: the middle of the list, then its end. A click on a step of the
// chart far down the trace brings that segment's row into view.
async function checkTableScrolls(c, page, segments) {
  await page.locator('#table-box').scrollIntoViewIfNeeded();
  for (const where of [0.5, 1]) {
    await page.evaluate((fraction) => {
      const box = document.getElementById('table-box');
      box.scrollTop = fraction * (box.scrollHeight - box.clientHeight);
    }, where);
    const state = await tableRows(page);
    const middle = state.seen[Math.floor(state.seen.length / 2)];
    const expected = where * segments.length;
    check(c.label, state.drawn < 200 && state.seen.length >= 5 && Math.abs(middle - expected) <= 40 &&
      state.seen.every((number, k) => k === 0 || number === state.seen[k - 1] + 1),
    `scrolled to ${where * 100} % of the table: ${state.drawn} rows drawn, rows ${JSON.stringify(state.seen)} in view`);
  }
  await page.evaluate(() => { document.getElementById('table-box').scrollTop = 0; });
  await page.locator('#chart').scrollIntoViewIfNeeded();
  const targets = await stepTargets(page);
  const far = targets[Math.floor(targets.length * 0.9)];
  await page.mouse.click(far.x, far.y);
  await page.mouse.move(2, 2);
  const pinned = Number(await page.evaluate(() => document.body.dataset.picked));
  const state = await tableRows(page);
  check(c.label, pinned > segments.length / 2 && state.seen.includes(pinned),
    `segment ${pinned}, kept picked in the chart, is not among the table's rows in view ${JSON.stringify(state.seen)}`);
}

// Names from the file show as text; none of them became markup or ran.
async function checkCrafted(c, page, seen) {
  const state = await page.evaluate(() => ({
    pwned: window.pwned === undefined ? null : window.pwned,
    images: document.querySelectorAll('img').length,
    svgs: document.querySelectorAll('svg').length,
    scripts: document.querySelectorAll('script').length,
    bold: document.querySelectorAll('main b, main i').length,
    heading: document.getElementById('heading').textContent,
    text: document.querySelector('main').textContent,
  }));
  check(c.label, state.pwned === null, `window.pwned was set to ${state.pwned}`);
  check(c.label, seen.dialogs.length === 0, `dialogs opened: ${JSON.stringify(seen.dialogs)}`);
  check(c.label, state.images === 0 && state.svgs === 1 && state.bold === 0,
    `markup from the file became elements: ${JSON.stringify(state)}`);
  check(c.label, state.scripts === 3, `${state.scripts} script elements, expected 3`);
  check(c.label, state.heading.includes(CRAFTED_NAME), `heading ${JSON.stringify(state.heading)}`);
  for (const text of CRAFTED_TEXTS) {
    check(c.label, state.text.includes(text), `${JSON.stringify(text)} is not shown as text`);
  }
}

// The summary states the row the case names, as the JSON result feeds it.
async function checkSummaryRow(c, page) {
  const rows = await page.$$eval('#summary dt', (terms) =>
    terms.map((term) => [term.textContent, term.nextElementSibling ? term.nextElementSibling.textContent : '']));
  const [term, text] = c.summary;
  const found = rows.find((row) => row[0] === term);
  check(c.label, found && found[1] === text, `summary row ${term}: ${JSON.stringify(found)}`);
}

async function checkCase(browser, c, scratch) {
  if (c.generate) {
    c.input = c.generate(scratch);
    if (!check(c.label, c.input !== null, 'the structure could not be generated')) return;
  }
  if (!fs.existsSync(c.input)) {
    console.log(`skipped: ${c.label}: ${c.input} is missing`);
    return;
  }
  const written = writeReport(c, scratch);
  if (!check(c.label, written.run.status === 0, `tracefit exited ${written.run.status}: ${written.run.stdout}`)) return;
  const result = JSON.parse(fs.readFileSync(written.json, 'utf8'));
  const segments = segmentsOf(result);
  const cpuBefore = browserCpu(process.pid);
  const { page, seen } = await openReport(browser, written.html);
  const cpu = browserCpu(process.pid) - cpuBefore;
  try {
    const palette = await page.evaluate(() =>
      JSON.parse(document.getElementById('tracefit-data').textContent).palette);
    if (c.large) {
      // Other work on a shared machine stretches the time on the clock; the
      // CPU time the browser's processes spent is what the opening costs
      // on a machine of its own.
      check(c.label, seen.drawnAfter <= LARGE.openWithin || cpu <= LARGE.openWithin,
        `drawn after ${seen.drawnAfter} ms, the browser spending ${cpu} ms of CPU: both over ${LARGE.openWithin}`);
    } else {
      await checkDom(c, page, segments, written.html.replace(/\.html$/, '.dom.html'));
      await checkTable(c, page, segments, result.trace);
    }
    const colours = await checkView(c, browser, page, palette, segments, written.html.replace(/\.html$/, '.png'));
    if (!c.large) await checkLinkedPicking(c, page, segments);
    if (c.reading) {
      await checkChainAxis(c, page, result);
      await checkZoom(c, page, segments, result.trace.length);
      await checkViewFits(c, browser, page);
      await checkSorting(c, page, segments);
    }
    if (c.large) {
      await checkMarksApart(c, page, segments);
      await checkTableScrolls(c, page, segments);
    }
    if (c.crafted) await checkCrafted(c, page, seen);
    if (c.summary) await checkSummaryRow(c, page);
    checkQuietPage(check, c.label, seen);
    console.log(`${c.label}: ${segments.length} segments, drawn after ${seen.drawnAfter} ms ` +
      `(browser CPU ${cpu} ms), colour pixels ` +
      JSON.stringify([...colours]));
  } finally {
    await page.close();
  }
}

async function main() {
  const chromium = await chromiumOrSkip();
  if (!chromium) return SKIPPED;
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tracefit-browser-'));
  const browser = await launch(chromium);
  try {
    for (const c of CASES) await checkCase(browser, c, scratch);
  } finally {
    await browser.close();
  }
  return verdict(failures, scratch, 'report');
}

process.exitCode = await main();
