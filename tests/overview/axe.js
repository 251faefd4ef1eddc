// Runs axe-core's WCAG 2.1 A and AA rules on the teacher's page in Debian's Chromium, driven
// by puppeteer-core (used by scripts/check-overview.sh). Prints every violation with the
// elements it found; exits 1 when there is any.
// node axe.js PAGE.html PROFILE_DIR
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const axe = require('axe-core');

(async function () {
  const [page, profile] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--window-size=794,1123'],
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 794, height: 1123 });
    await tab.goto('file://' + path.resolve(page), { waitUntil: 'load' });
    await tab.addScriptTag({ content: axe.source });
    const result = await tab.evaluate(() =>
      window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
    for (const v of result.violations) {
      console.log(`${v.id} (${v.impact}): ${v.help} — ${v.nodes.length} elements`);
      for (const node of v.nodes.slice(0, 5))
        console.log('   ' + node.target.join(' ') + ': ' + (node.failureSummary || '').split('\n').join(' '));
    }
    console.log(`axe-core ${axe.version}: ${result.violations.length} violations, ${result.passes.length} rules passed`);
    process.exitCode = result.violations.length === 0 ? 0 : 1;
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
