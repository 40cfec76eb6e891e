// Writes HTML reports with tracefit and opens them in headless chromium:
// the 3D view is drawn in several segment colours, the table and the chart
// have one row and one step per segment with the JSON result's figures,
// pointing at a segment in any of the three picks it out in all three, the
// page logs no error and asks for nothing beyond itself, and names from
// the structure file that hold markup show as text and never run.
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

import { SKIPPED, browserDriver, decodePng, launch, openReport } from './report-page.mjs';

const [tool, sourceDir, dataDir, mmcifDir] = process.argv.slice(2);

// A file name whose structure name is markup; the name is the file name up
// to its first dot, so it holds none.
const CRAFTED_NAME = '<svg onload=alert(3)>';

const CASES = [
  { label: 'bundled example', input: path.join(sourceDir, 'examples/5eep.pdb.gz'), args: [] },
  { label: 'two chains fitted piece by piece', input: path.join(dataDir, '1igy.pdb'), args: ['--split'] },
  { label: 'mmCIF input', input: path.join(mmcifDir, '1CRN.cif.gz'), args: [] },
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
  const rows = await page.$$eval('#segments tbody tr', (list) =>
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
  await page.hover(`#chart g.step[data-segment="1"] rect`, { force: true });
  checkPicked(c, await pickedEverywhere(page), 1, 'pointing at a chart step');
  await page.click(`#chart g.step[data-segment="1"] rect`, { force: true });
  await page.mouse.move(2, 2);
  checkPicked(c, await pickedEverywhere(page), 1, 'clicking a chart step, then pointing away');
  await page.click(`#chart g.step[data-segment="1"] rect`, { force: true });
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

async function checkCase(browser, c, scratch) {
  if (!fs.existsSync(c.input)) {
    console.log(`skipped: ${c.label}: ${c.input} is missing`);
    return;
  }
  const written = writeReport(c, scratch);
  if (!check(c.label, written.run.status === 0, `tracefit exited ${written.run.status}: ${written.run.stdout}`)) return;
  const result = JSON.parse(fs.readFileSync(written.json, 'utf8'));
  const segments = segmentsOf(result);
  const { page, seen } = await openReport(browser, written.html);
  try {
    const palette = await page.evaluate(() =>
      JSON.parse(document.getElementById('tracefit-data').textContent).palette);
    await checkDom(c, page, segments, written.html.replace(/\.html$/, '.dom.html'));
    await checkTable(c, page, segments, result.trace);
    const colours = await checkView(c, browser, page, palette, segments, written.html.replace(/\.html$/, '.png'));
    await checkLinkedPicking(c, page, segments);
    if (c.crafted) await checkCrafted(c, page, seen);
    check(c.label, seen.errors.length === 0, `errors: ${JSON.stringify(seen.errors)}`);
    check(c.label, seen.requests.length === 0, `requests beyond the page: ${JSON.stringify(seen.requests)}`);
    console.log(`${c.label}: ${segments.length} segments, drawn after ${seen.drawnAfter} ms, colour pixels ` +
      JSON.stringify([...colours]));
  } finally {
    await page.close();
  }
}

async function main() {
  const driver = await browserDriver();
  if (!driver.chromium) {
    console.log('skipped: ' + driver.reason);
    return SKIPPED;
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tracefit-browser-'));
  const browser = await launch(driver.chromium);
  try {
    for (const c of CASES) await checkCase(browser, c, scratch);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    failures.forEach((failure) => console.log('FAILED ' + failure));
    console.log(`outputs kept in ${scratch}`);
    return 1;
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log('all report checks passed');
  return 0;
}

process.exitCode = await main();
