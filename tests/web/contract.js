// Runs one program of the platform's contract suite, built for the page (build/web/contract),
// in Debian's headless Chromium: GoogleTest's output comes through the page's console, and the
// program's exit code is the result.
// Usage: node contract.js CONTRACT-FOLDER PROGRAM [GTEST-FLAG...]
'use strict';

const h = require('./harness');

const [folder, program, ...flags] = process.argv.slice(2);

(async () => {
  const server = await h.serve(folder);
  const browser = await h.launch();
  let status = 1;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    page.on('console', (m) => console.log(m.text()));
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    const query = flags.length ? `?${flags.map(encodeURIComponent).join('&')}` : '';
    await page.evaluateOnNewDocument((args) => { window.pelmoraTestArguments = args; }, flags);
    await page.goto(`${server.url}${program}.html${query}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.exitCode !== undefined, { timeout: 240000, polling: 100 });
    status = await page.evaluate(() => window.exitCode);
  } catch (e) {
    console.error(`${program}: ${e.message}`);
  } finally {
    await browser.close();
    await server.close();
  }
  process.exit(status);
})();
