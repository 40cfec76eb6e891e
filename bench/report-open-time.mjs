// Opens an HTML report in headless chromium (as the browser tests do, every
// request beyond the page refused) several times and prints, for each
// opening, the time from the start of the navigation until the page's
// script has drawn the summary, the table, the chart and the 3D view, and
// the browser's main-thread task time for the page, which drifts less with
// the load of the machine.
//
//   node bench/report-open-time.mjs REPORT.html [OPENINGS]

import fs from 'node:fs';
import process from 'node:process';

import { browserDriver, launch, openReport } from '../tests/browser/report-page.mjs';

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
    const { page, seen } = await openReport(browser, report);
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const { metrics } = await session.send('Performance.getMetrics');
    const task = metrics.find((metric) => metric.name === 'TaskDuration').value;
    const problems = seen.errors.length + seen.requests.length;
    console.log(`opening ${k + 1}: drawn after ${seen.drawnAfter} ms; main-thread tasks ` +
      `${Math.round(task * 1000)} ms; ${problems} errors or requests`);
    await page.close();
  }
} finally {
  await browser.close();
}
