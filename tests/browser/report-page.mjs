// Opens tracefit's HTML reports in Debian's chromium, headless, through
// playwright-core (never a browser of its own). Every request the page makes
// is intercepted: the report itself is served under a name that resolves
// nowhere, and any other request is refused and recorded, so that a report
// that reaches for the network is caught rather than slowed down.

import fs from 'node:fs';
import process from 'node:process';

export const CHROMIUM = '/usr/bin/chromium';
export const SKIPPED = 77;

const PAGE_URL = 'http://tracefit-report.invalid/report.html';

// Software WebGL (SwiftShader) stands in for a GPU; the other switches keep
// the browser from calling home on start.
const SWITCHES = [
  '--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// The browser driver, or null with the reason when it cannot run here.
export async function browserDriver() {
  if (!fs.existsSync(CHROMIUM)) return { reason: CHROMIUM + ' is missing (Debian package chromium)' };
  try {
    const { chromium } = await import('playwright-core');
    return { chromium };
  } catch (error) {
    return { reason: 'playwright-core is missing (npm ci installs it): ' + error.message };
  }
}

// The browser driver's chromium, or null after saying why the checks are
// skipped.
export async function chromiumOrSkip() {
  const driver = await browserDriver();
  if (!driver.chromium) console.log('skipped: ' + driver.reason);
  return driver.chromium || null;
}

// The checks every page must pass: no script error, no request leaving it.
export function checkQuietPage(check, label, seen) {
  check(label, seen.errors.length === 0, `errors: ${JSON.stringify(seen.errors)}`);
  check(label, seen.requests.length === 0, `requests beyond the page: ${JSON.stringify(seen.requests)}`);
}

export async function launch(chromium) {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  // playwright-core gives every launch a fresh profile folder of its own.
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: root ? SWITCHES.concat(['--no-sandbox']) : SWITCHES,
  });
}

// Loads the report into a new page and waits until its script has drawn.
// Returns the page with what it did on the way: console errors, uncaught
// exceptions, dialogs opened, requests other than the page, and the time
// from the start of the navigation until the page was drawn.
export async function openReport(browser, htmlPath, viewport) {
  const html = fs.readFileSync(htmlPath);
  const page = await browser.newPage({ viewport: viewport || { width: 1280, height: 1000 } });
  const seen = { errors: [], requests: [], dialogs: [] };
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => seen.errors.push('exception: ' + error.message));
  page.on('dialog', (dialog) => {
    seen.dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  page.on('request', (request) => {
    if (request.url() !== PAGE_URL) seen.requests.push(request.url());
  });
  await page.route('**/*', (route) => {
    if (route.request().url() === PAGE_URL) {
      return route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: html });
    }
    return route.abort('blockedbyclient');
  });
  const start = Date.now();
  await page.goto(PAGE_URL, { waitUntil: 'load', timeout: 120000 });
  await page.waitForSelector('body[data-state="drawn"]', { timeout: 120000 });
  seen.drawnAfter = Date.now() - start;
  return { page, seen };
}

// A PNG decoded by the browser itself in a blank page of its own, and
// either handed back whole or measured there (the bounding box of the pixels
// that are not near white, below the threshold in some channel), so that a
// measure brings back only its few numbers.
async function readPng(browser, png, threshold) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ({ base64, limit }) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      if (limit === null) return { width: image.width, height: image.height, data: Array.from(pixels) };
      let left = image.width, right = -1, top = image.height, bottom = -1;
      for (let y = 2; y < image.height - 2; y++) {
        for (let x = 2; x < image.width - 2; x++) {
          const at = 4 * (y * image.width + x);
          if (Math.min(pixels[at], pixels[at + 1], pixels[at + 2]) < limit) {
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
          }
        }
      }
      return right < 0 ? null : { width: image.width, height: image.height, left, right, top, bottom };
    }, { base64: png.toString('base64'), limit: threshold });
  } finally {
    await page.close();
  }
}

// The pixels of a PNG as RGBA bytes.
export function decodePng(browser, png) {
  return readPng(browser, png, null);
}

// The bounding box of the pixels of a PNG that are not near white; null
// when there are none. A frame of two pixels is left out: an element's shot
// may catch the edge of what surrounds it.
export function drawnBox(browser, png, threshold) {
  return readPng(browser, png, threshold);
}

// The exit status of a script's checks: the failures listed and the scratch
// folder kept for a look, or the folder removed.
export function verdict(failures, scratch, label) {
  if (failures.length) {
    failures.forEach((failure) => console.log('FAILED ' + failure));
    console.log(`outputs kept in ${scratch}`);
    return 1;
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(`all ${label} checks passed`);
  return 0;
}

// User and system CPU time, in milliseconds, of the running descendants of
// the process (this script's: the browser it launched), the process itself
// left out.
export function browserCpu(root) {
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // The process ended meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let at = stats.get(pid).parent; at > 1 && stats.has(at); at = stats.get(at).parent) {
      if (at === root) return true;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, stat] of stats) if (inTree(pid)) ticks += stat.ticks;
  return ticks * 10;  // 100 clock ticks a second on Linux
}
