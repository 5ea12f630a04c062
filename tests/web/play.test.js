// Playing in the page with touches: a whole level, the progress kept by the browser, and
// the game played again with the server gone once the service worker holds the site.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {describe, test} = require('node:test');
const h = require('./harness');

const firstLevel = path.join(h.root, 'tests/scripts/rooms/room11/main.khs');

describe('playing on a phone', () => {
  const site = h.siteAndBrowser();

  test('plays room 11 from the level select to its exit and keeps level02 unlocked', async () => {
    const context = await h.phone(site.browser);
    let page = await h.openGame(context, site.server.url);
    await h.runLine(page, 'expect var testLevel02 false');
    await h.replay(page, firstLevel);
    // The store reaches the browser's storage after the save; then a reload reads it.
    await page.waitForFunction(() => !Module.keyholeSyncing);
    await page.reload();
    await h.waitForEvent(page, 'frame 5 mm', 15000);
    await h.runLine(page, 'expect var testLevel02 true');
    await h.runLine(page, 'expect var testLevel03 false');
    assert.deepEqual(page.keyholeErrors, []);
    await context.close();
  });

  test('loads and plays offline once the service worker holds the site', async () => {
    const own = await h.serve();
    const context = await h.phone(site.browser);
    let page = await h.openGame(context, own.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      }
    });
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return {names, files: (await cache.keys()).map((request) => new URL(request.url).pathname)};
    });
    assert.equal(kept.names.length, 1);
    assert.match(kept.names[0], /^keyhole-[0-9a-f]{16}$/);
    for (const file of ['/', '/index.html', '/walkthroughs/01.html', '/icon-512.png']) {
      assert.ok(kept.files.includes(file), `${file} is kept`);
    }
    assert.ok(kept.files.some((file) => /^\/keyhole\.[0-9a-f]{16}\.wasm$/.test(file)));

    await own.stop();
    await context.setOffline(true);
    await page.reload();
    await h.waitForEvent(page, 'frame 5 mm', 15000);
    await h.touch(page, 'play_btn');
    await h.waitForEvent(page, 'frame 9 lvls');
    await h.touch(page, 'selectlvl_btn1');
    await h.waitForEvent(page, 'frame 19 tut');
    await context.close();
  });
});
