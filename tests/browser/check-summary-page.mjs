// Runs the workflow on the structure files of the data folders (the files the
// workflow's own test set lists, .test/config/structures.txt, when they hold
// none), keeping each structure's HTML report, and opens the summary.html it
// writes in headless chromium: one row per structure with a link to its
// report when fitted, the refused and failed ones listed with their reasons,
// counts and charts that agree with summary.tsv, a search that filters the
// rows, no console error and no request beyond the page. Then draws
// hand-written tables whose text holds markup, as tables made elsewhere, and
// checks that the text shows as text and never runs.
//
//   node check-summary-page.mjs TRACEFIT SOURCE_DIR DATA_DIR MMCIF_DIR
//
// Exits 77 (skipped) when chromium, node_modules or snakemake are missing.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

import { SKIPPED, checkQuietPage, chromiumOrSkip, launch, openReport, verdict } from './report-page.mjs';

const [tool, sourceDir, ...dataDirs] = process.argv.slice(2);
const PYTHON = '/usr/bin/python3';
const STRUCTURE = /\.(pdb|ent|cif)(\.gz)?$/;

const failures = [];

function check(label, condition, message) {
  if (!condition) failures.push(label + ': ' + message);
  return condition;
}

function onPath(program) {
  return (process.env.PATH || '').split(':').some((folder) => folder && fs.existsSync(path.join(folder, program)));
}

// A table as the workflow writes it, its cells read back.
function readTable(file) {
  const unescape = (cell) => cell.replace(/\\([\\tnr])/g, (_, c) => ({ '\\': '\\', t: '\t', n: '\n', r: '\r' })[c]);
  const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
  const header = lines[0].split('\t');
  return lines.slice(1).map((line) => {
    const cells = line.split('\t').map(unescape);
    return Object.fromEntries(header.map((column, k) => [column, cells[k]]));
  });
}

function structureFilesIn(folders) {
  return folders.filter((folder) => fs.existsSync(folder)).flatMap((folder) =>
    fs.readdirSync(folder).filter((name) => STRUCTURE.test(name)).sort().map((name) => path.join(folder, name)));
}

// The files the workflow's test set lists, one a line from the project folder.
function testSetFiles() {
  const list = fs.readFileSync(path.join(sourceDir, '.test', 'config', 'structures.txt'), 'utf8');
  return list.split('\n').map((line) => line.trim()).filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => path.join(sourceDir, line));
}

function structureFiles() {
  const found = structureFilesIn(dataDirs);
  return found.length > 0 ? found : testSetFiles();
}

async function pageState(page) {
  return page.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('#structures tbody tr'));
    const bars = (id) => Array.from(document.querySelectorAll(`#${id} rect.bar`), (bar) => bar.textContent);
    return {
      rows: rows.map((row) => ({
        cells: Array.from(row.cells, (cell) => cell.textContent),
        link: row.cells[0].querySelector('a') ? row.cells[0].querySelector('a').getAttribute('href') : null,
      })),
      problems: Array.from(document.querySelectorAll('#problems tbody tr'), (row) =>
        Array.from(row.cells, (cell) => cell.textContent)),
      counts: Object.fromEntries(Array.from(document.querySelectorAll('#counts [data-status]'), (count) =>
        [count.dataset.status, Number(count.querySelector('.figure').textContent)])),
      bars: { bits: bars('chart-bits'), saving: bars('chart-saving'), density: bars('chart-density'),
        degrees: bars('chart-degrees') },
    };
  });
}

// The structures counted by the bars of one series of a histogram, from
// the bars' own titles ("NAME: COUNT from LOW to HIGH").
function countedBy(titles, series) {
  return titles.filter((title) => title.startsWith(series + ': '))
    .reduce((sum, title) => sum + Number(title.slice(series.length + 2).split(' ')[0]), 0);
}

async function checkWorkflowPage(browser, scratch) {
  const label = 'workflow run';
  const files = structureFiles();
  const list = path.join(scratch, 'structures.txt');
  fs.writeFileSync(list, files.join('\n') + '\n');
  const run = spawnSync('snakemake', ['-s', path.join(sourceDir, 'workflow/Snakefile'), '--cores', '2',
    '--directory', scratch, '--config', `input=${list}`, 'results=out', 'outputs=html,json',
    `tracefit=${tool}`], { encoding: 'utf8', cwd: scratch });
  if (!check(label, run.status === 0, `snakemake exited ${run.status}: ${(run.stderr || '').slice(-2000)}`)) return;
  const results = path.join(scratch, 'out');
  const summary = readTable(path.join(results, 'summary.tsv'));
  const { page, seen } = await openReport(browser, path.join(results, 'summary.html'));
  try {
    const state = await pageState(page);
    check(label, state.rows.length === files.length && summary.length === files.length,
      `${state.rows.length} rows on the page, ${summary.length} in summary.tsv, ${files.length} files`);
    summary.forEach((row, k) => {
      const shown = state.rows[k] || { cells: [] };
      check(label, shown.cells[0] === row.path, `row ${k + 1} names ${JSON.stringify(shown.cells[0])}, ` +
        `summary.tsv ${JSON.stringify(row.path)}`);
      if (row.status === 'ok') {
        const target = shown.link ? path.join(results, decodeURIComponent(shown.link)) : null;
        check(label, target !== null && fs.existsSync(target), `${row.path}: no link to its report (${shown.link})`);
      } else {
        check(label, shown.link === null, `${row.path} is ${row.status} but links to a report`);
      }
    });
    const refused = summary.filter((row) => row.status !== 'ok');
    check(label, refused.length > 0, 'the data folders gave no refused structure');
    check(label, JSON.stringify(state.problems) ===
      JSON.stringify(refused.map((row) => [row.path, row.status === 'ok' ? 'fitted' : row.status, row.message])),
    `the refused and failed structures are listed as ${JSON.stringify(state.problems)}`);
    const fitted = summary.length - refused.length;
    check(label, state.counts.ok === fitted && state.counts.refused === summary.filter((r) => r.status === 'refused').length,
      `counts ${JSON.stringify(state.counts)}`);
    check(label, countedBy(state.bars.bits, 'fitted curves') === fitted &&
      countedBy(state.bars.bits, 'null model') === fitted && countedBy(state.bars.density, 'structures') === fitted &&
      countedBy(state.bars.saving, 'structures') === fitted,
    `the histograms count ${countedBy(state.bars.bits, 'fitted curves')}, ${countedBy(state.bars.bits, 'null model')}, ` +
      `${countedBy(state.bars.saving, 'structures')} and ${countedBy(state.bars.density, 'structures')} structures, ` +
      `${fitted} were fitted`);
    check(label, state.bars.degrees.length === 3, `${state.bars.degrees.length} bars of degrees`);

    // The search keeps the rows that hold every word typed.
    const word = path.basename(summary[0].path).slice(0, 4);
    await page.fill('#search', word.toUpperCase());
    const kept = await page.$$eval('#structures tbody tr:not([hidden])', (rows) => rows.map((row) => row.cells[0].textContent));
    const want = summary.filter((row) => state.rows.find((r) => r.cells[0] === row.path).cells.join('')
      .toLowerCase().includes(word.toLowerCase())).map((row) => row.path);
    check(label, kept.length > 0 && JSON.stringify(kept) === JSON.stringify(want),
      `searching ${word.toUpperCase()} keeps ${JSON.stringify(kept)}, expected ${JSON.stringify(want)}`);
    checkQuietPage(check, label, seen);
    console.log(`${label}: ${summary.length} structures, ${refused.length} refused or failed, drawn after ${seen.drawnAfter} ms`);
  } finally {
    await page.close();
  }
}

// Tables written by hand, as another program might, whose paths and
// messages hold markup; no segment table, so the degrees come from the
// summary's columns.
const CRAFTED = ['</script><script>window.pwned=1</script>', '<img src=x onerror="window.pwned=2">',
  '"><svg onload="window.pwned=3">', 'a&amp;b <b>bold</b>'];

// The name tracefit gives a structure's outputs from the path as given: the
// text between its last "/" and its first ".", or the whole last component
// when that dot lies in a folder's name or there is none.
function structureName(given) {
  const slash = given.lastIndexOf('/');
  const dot = given.indexOf('.');
  return dot > slash ? given.slice(slash + 1, dot) : given.slice(slash + 1);
}

async function checkCraftedTables(browser, scratch) {
  const label = 'tables holding markup';
  const header = ['path', 'status', 'message', 'residues', 'segments', 'degree1', 'degree2', 'degree3',
    'null_bits_per_residue', 'bits_per_residue', 'folder'];
  const rows = [
    [CRAFTED[0] + '.pdb', 'ok', '', '120', '10', '4', '5', '1', '45.5', '41.25', 'structures/' + CRAFTED[2]],
    [CRAFTED[1] + '.cif', 'refused', CRAFTED[3] + '\\ta tab', '', '', '', '', '', '', '', 'x'],
    ['plain.pdb', 'failed', 'killed by signal SIGSEGV; last line: ' + CRAFTED[2], '', '', '', '', '', '', '', 'y'],
  ];
  const table = path.join(scratch, 'crafted.tsv');
  fs.writeFileSync(table, [header, ...rows].map((row) => row.join('\t')).join('\n') + '\n');
  const output = path.join(scratch, 'crafted.html');
  const made = spawnSync(PYTHON, [path.join(sourceDir, 'workflow/scripts/summary_page.py'), '--summary', table,
    '--output', output, '--reports', '--title', CRAFTED[3]], { encoding: 'utf8' });
  if (!check(label, made.status === 0, `summary_page.py exited ${made.status}: ${made.stderr}`)) return;
  const { page, seen } = await openReport(browser, output);
  try {
    const state = await page.evaluate(() => ({
      pwned: window.pwned === undefined ? null : window.pwned,
      images: document.querySelectorAll('img').length,
      bold: document.querySelectorAll('main b').length,
      scripts: document.querySelectorAll('script').length,
      charts: document.querySelectorAll('svg').length,
      text: document.body.textContent,
      heading: document.getElementById('heading').textContent,
      link: document.querySelector('#structures a') ? document.querySelector('#structures a').getAttribute('href') : null,
    }));
    check(label, state.pwned === null && seen.dialogs.length === 0, `the page ran text of the tables: ${state.pwned}`);
    check(label, state.images === 0 && state.bold === 0 && state.scripts === 1 && state.charts === 4,
      `markup from the tables became elements: ${JSON.stringify({ ...state, text: undefined })}`);
    for (const text of [...CRAFTED, CRAFTED[3] + '\ta tab']) {
      check(label, state.text.includes(text), `${JSON.stringify(text)} is not shown as text`);
    }
    check(label, state.heading === CRAFTED[3], `the heading is ${JSON.stringify(state.heading)}`);
    check(label, state.link !== null && decodeURIComponent(state.link) ===
      `structures/${CRAFTED[2]}/${structureName(rows[0][0])}.html`, `the report's link is ${state.link}`);
    checkQuietPage(check, label, seen);
  } finally {
    await page.close();
  }
}

async function main() {
  const chromium = await chromiumOrSkip();
  if (!chromium) return SKIPPED;
  if (!onPath('snakemake')) {
    console.log('skipped: snakemake is missing');
    return SKIPPED;
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tracefit-summary-'));
  const browser = await launch(chromium);
  try {
    await checkWorkflowPage(browser, scratch);
    await checkCraftedTables(browser, scratch);
  } finally {
    await browser.close();
  }
  return verdict(failures, scratch, 'summary page');
}

process.exitCode = await main();
