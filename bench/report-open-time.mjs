// Opens an HTML report in headless chromium (as the browser tests do, every
// request beyond the page refused) several times and prints, for each
// opening: the time from the start of the navigation until the page's
// script has drawn the summary, the table, the chart and the 3D view, as
// the page measures it, and when its own script began (the viewer library
// parsed and run by then); and the CPU time all the browser's processes
// spent meanwhile, which drifts less with the load of a shared machine.
//
//   node bench/report-open-time.mjs REPORT.html [OPENINGS]

import fs from 'node:fs';
import process from 'node:process';

import { browserCpu, browserDriver, launch, openReport } from '../tests/browser/report-page.mjs';

const [report, openings = '3'] = process.argv.slice(2);

const driver = await browserDriver();
if (!driver.chromium) {
  console.log('cannot measure: ' + driver.reason);
  process.exit(77);
}
console.log(`${report}: ${fs.statSync(report).size} bytes`);
const browser = await launch(driver.chromium);
try {
  for (let k = 0; k < Number(openings); k++) {
    const before = browserCpu(process.pid);
    const { page, seen } = await openReport(browser, report);
    const cpu = browserCpu(process.pid) - before;
    const marks = await page.evaluate(() => document.body.dataset);
    const problems = seen.errors.length + seen.requests.length;
    console.log(`opening ${k + 1}: drawn ${marks.drawnAt} ms after the navigation began ` +
      `(report script from ${marks.scriptStart} ms); browser CPU ${Math.round(cpu)} ms; ` +
      `${problems} errors or requests`);
    await page.close();
  }
} finally {
  await browser.close();
}
