// The web page's figures, measured in headless Chromium as the page reports them: previewMs is
// the time from an edit (or choosing the picture) to its art drawn on the page, convertMs the
// worker's conversion alone (web/site/app.mjs). bench/web_bench.sh runs it on an 800 x 600
// photograph.
//
//   node bench/web_bench.mjs SITE PICTURE [--screenshot PNG]
import {createRequire} from 'node:module';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {serve} from '../web/serve.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const [site, picture, flag, screenshot] = process.argv.slice(2);
if (!site || !picture || (flag && flag !== '--screenshot')) {
  console.error('usage: node bench/web_bench.mjs SITE PICTURE [--screenshot PNG]');
  process.exit(2);
}
const EDITS = 15;

function downloadSizes() {
  console.log('download (bytes, as stored and gzip -9 as a server may send them):');
  let total = 0, compressed = 0;
  for (const name of readdirSync(site).sort()) {
    const bytes = readFileSync(path.join(site, name));
    const gz = gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    compressed += gz;
    console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}`);
  }
  console.log(`  ${'all'.padEnd(22)} ${String(total).padStart(9)} ${String(compressed).padStart(9)}`);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, slowest ${sorted.at(-1)} ms ` +
         `(${sorted.length} edits)`;
}

const profile = mkdtempSync(path.join(tmpdir(), 'glyphoria-bench-'));
const server = await serve(site, 0);
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--lang=zh-CN'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM ?? 'chromium',
                                        headless: true, args, userDataDir: profile});
try {
  downloadSizes();
  const page = await browser.newPage();
  await page.setViewport({width: 1500, height: 900});
  // The page as a Chinese board artist's browser shows it (headless Chromium ignores --lang).
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', {get: () => ['zh-CN', 'zh']});
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-phase=ready]');
  console.log(`loaded and ready: ${await page.evaluate(() => document.body.dataset.readyMs)} ms ` +
              'after the page was asked for');
  const count = () => page.evaluate(() => Number(document.body.dataset.conversions ?? 0));
  const settled = async (before) => {
    await page.waitForFunction((n) => Number(document.body.dataset.conversions ?? 0) > n &&
                                      document.body.dataset.running === 'no', {}, before);
    return page.evaluate(() => [Number(document.body.dataset.previewMs),
                                Number(document.body.dataset.convertMs)]);
  };

  for (const width of ['', '80']) {
    // Rates 1 (the whole 800 pixels: 114 x 42 characters) and the page's 80 columns.
    await page.$eval('#width', (field, value) => { field.value = value; }, width);
    let before = await count();
    await (await page.$('#picture-file')).uploadFile(picture);
    const [firstPreview, firstConvert] = await settled(before);
    const size = await page.evaluate(() => document.getElementById('status').textContent);
    console.log(`${width ? width + ' columns' : 'rates 1'} (${size}):`);
    console.log(`  the picture chosen to its art on screen: ${firstPreview} ms ` +
                `(conversion ${firstConvert} ms, decoding included)`);
    const previews = [], conversions = [];
    for (let edit = 0; edit < EDITS; ++edit) {
      before = await count();
      // Alternating edits that change the art: the view from a distance, then the offset.
      await page.evaluate((edit) => {
        const field = document.getElementById(edit % 2 ? 'dx' : 'area-colour');
        field.value = edit % 2 ? String(edit) : String(0.1 + 0.05 * (edit % 6));
        field.dispatchEvent(new Event('input', {bubbles: true}));
      }, edit);
      const [preview, conversion] = await settled(before);
      previews.push(preview);
      conversions.push(conversion);
    }
    console.log(`  live preview, edit to art on screen: ${summary(previews)}`);
    console.log(`  the conversion alone: ${summary(conversions)}`);
  }
  if (screenshot) {
    await page.$eval('#width', (field) => { field.value = '80'; });
    await page.$eval('#dx', (field) => { field.value = '0'; });
    const before = await count();
    await page.click('input[name=view][value=both]');
    await page.select('#zoom', 'fit');
    await page.$eval('#settings', (form) => form.dispatchEvent(new Event('input', {bubbles: true})));
    await settled(before);
    await page.screenshot({path: screenshot});
    console.log(`screenshot: ${screenshot}`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
