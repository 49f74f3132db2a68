// SPDX-License-Identifier: MIT
// The system's Chromium, headless, through playwright-core (no browser of its own), and the
// page built by `bash tools/build.sh web`.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const site = resolve(process.env.KURVEX_SITE ?? join(root, 'build-web/site'));
export const pageUrl = pathToFileURL(join(site, 'index.html')).href;

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
}

// A page whose console errors and uncaught exceptions are collected, for the tests to
// show that none happened.
export async function openPage(browser, { url = pageUrl, hash = '', locale = 'en-GB', viewport } = {}) {
  const context = await browser.newContext({ locale, viewport: viewport ?? { width: 1280, height: 800 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`exception: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  await page.goto(url + hash);
  await page.evaluate(() => window.kurvex.ready);
  return { page, context, problems };
}
