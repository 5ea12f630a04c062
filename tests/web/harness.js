// What the browser tests share: the site served on loopback, the system's Chromium as a
// phone (touch, a high pixel density, sound that waits for a touch), the game opened
// with its events published, and headless scripts replayed with real touches.
'use strict';

const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {before, after} = require('node:test');
const {chromium} = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.KEYHOLE_SITE || path.join(root, 'build/web/site');

// The site on a free loopback port; resolves to {url, stop}.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'platform/web/serve.py'), site, '0',
                                     '127.0.0.1'], {stdio: ['ignore', 'pipe', 'ignore']});
    server.once('error', reject);
    let said = '';
    server.stdout.on('data', (data) => {
      said += data;
      const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) {
        resolve({
          url: found[0],
          stop: () => new Promise((done) => {
            if (server.exitCode !== null) return done();
            server.once('exit', done);
            server.kill();
          }),
        });
      }
    });
    server.once('exit', (code) => reject(new Error(`the site server stopped (${code})`)));
  });
}

function chromiumPath() {
  if (process.env.KEYHOLE_CHROMIUM) return process.env.KEYHOLE_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                      {encoding: 'utf8'}).trim();
}

// This machine's network is closed: Chromium must not reach out on its own. As root it
// cannot start sandboxed; everyone else keeps the sandbox.
function launch(extraArgs = []) {
  const root = process.getuid && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    chromiumSandbox: !root,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

const landscape = {width: 844, height: 390};
const portrait = {width: 390, height: 844};

// A phone: touch screen, three pixels a point. Audio contexts start suspended, as a
// phone's do until the first touch.
async function phone(browser, viewport = landscape) {
  const context = await browser.newContext({viewport, deviceScaleFactor: 3, isMobile: true,
                                            hasTouch: true});
  await context.addInitScript(() => {
    const Original = window.AudioContext;
    window.keyholeAudioContexts = [];
    window.AudioContext = function (...args) {
      const context = new Original(...args);
      context.suspend();
      window.keyholeAudioContexts.push(context);
      return context;
    };
    window.AudioContext.prototype = Original.prototype;
  });
  return context;
}

// Opens the game with its events published and waits for the main menu.
async function openGame(context, url, address = '?events') {
  const page = await context.newPage();
  page.keyholeErrors = [];
  page.on('pageerror', (error) => page.keyholeErrors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.keyholeErrors.push(message.text());
  });
  await page.goto(url + address);
  await waitForEvent(page, 'frame 5 mm', 15000);
  return page;
}

function events(page) {
  return page.evaluate(() => window.keyholeEvents.slice());
}

async function waitForEvent(page, line, timeout = 5000) {
  await page.waitForFunction((wanted) => (window.keyholeEvents || []).includes(wanted), line,
                             {timeout});
}

// Two animation frames: whatever the page was told has been handled by the game.
function settle(page) {
  return page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(done));
  }));
}

// Where the named object's centre is on the page, in CSS pixels; null when not shown.
function locate(page, name) {
  return page.evaluate((object) => {
    const at = Module._malloc(16);
    const found = Module.ccall('keyhole_locate', 'number', ['string', 'number'], [object, at]);
    const x = Module.HEAPF64[at / 8], y = Module.HEAPF64[at / 8 + 1];
    Module._free(at);
    const box = Module.canvas.getBoundingClientRect();
    return found ? {x: box.left + x, y: box.top + y} : null;
  }, name);
}

async function touch(page, name) {
  const at = await locate(page, name);
  assert.ok(at, `${name} is not shown`);
  await page.touchscreen.tap(at.x, at.y);
  await settle(page);
}

// A checking line of the script language (expect, print, echo), read by the game.
async function runLine(page, line) {
  const status = await page.evaluate((text) => Module.ccall('keyhole_run_line', 'number',
                                                            ['string'], [text]), line);
  assert.equal(status, 0, `"${line}" failed: ${page.keyholeErrors.slice(-1)[0] || ''}`);
}

// Plays a headless script in the page: taps and presses as touches where the objects
// stand on screen, waits in real time, every other line read by the game itself. The
// events named by "#> EVENT" lines must come in their groups, as the headless runs':
// each group after the one before it, and printed by the commands written since then.
async function replay(page, script) {
  const lines = fs.readFileSync(script, 'utf8').split('\n');
  const start = (await events(page)).length;
  const printedSoFar = async () => (await events(page)).length - start;
  const groups = [];  // {wanted, from, to}: the events printed between two commands
  let group = [];
  let since = null;   // events printed before the first command since the last group
  for (const raw of lines) {
    const line = raw.trim();
    const expected = line.match(/^#> (.*)$/);
    if (expected) {
      group.push(expected[1]);
      continue;
    }
    if (!line || line.startsWith('#')) continue;
    const before = await printedSoFar();
    if (group.length) {
      groups.push({wanted: group, from: since, to: before});
      group = [];
      since = null;
    }
    if (since === null) since = before;
    const words = line.split(/\s+/);
    if ((words[0] === 'tap' || words[0] === 'press') && words.length === 2) {
      await touch(page, words[1]);
    } else if (words[0] === 'wait' && words.length === 2) {
      await page.waitForTimeout(Number(words[1]));
      await settle(page);
    } else {
      await runLine(page, line);
    }
  }
  const printed = (await events(page)).slice(start);
  if (group.length) groups.push({wanted: group, from: since, to: printed.length});
  let position = 0;
  for (const {wanted, from, to} of groups) {
    let found = -1;
    for (let at = Math.max(position, from ?? 0); at + wanted.length <= to && found < 0; ++at) {
      if (wanted.every((line, i) => printed[at + i] === line)) found = at;
    }
    assert.ok(found >= 0, `events not printed in order by their commands: ` +
                          `${wanted.join(' | ')}\nprinted: ${printed.slice(position).join(' | ')}`);
    position = found + wanted.length;
  }
}

// The site served and a browser started for the tests of a suite, both stopped after
// them: {server, browser} once the suite runs.
function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

module.exports = {root, serve, launch, phone, openGame, events, waitForEvent, settle, locate,
                  touch, runLine, replay, siteAndBrowser, landscape, portrait};
