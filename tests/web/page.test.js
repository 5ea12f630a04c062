// The page on a phone: it fills the screen, keeps still under the fingers, starts sound
// on the first touch, goes silent when hidden and opens the walkthroughs beside itself.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

describe('the page on a phone', () => {
  const site = h.siteAndBrowser();

  for (const [orientation, viewport] of [['landscape', h.landscape], ['portrait', h.portrait]]) {
    test(`boots to the main menu filling the screen in ${orientation}`, async () => {
      const context = await h.phone(site.browser, viewport);
      const page = await h.openGame(context, site.server.url);
      const layout = await page.evaluate(() => ({
        box: Module.canvas.getBoundingClientRect().toJSON(),
        pixels: [Module.canvas.width, Module.canvas.height],
        page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      }));
      assert.deepEqual([layout.box.x, layout.box.y, layout.box.width, layout.box.height],
                       [0, 0, viewport.width, viewport.height]);
      assert.deepEqual(layout.page, [viewport.width, viewport.height], 'nothing to scroll');
      assert.deepEqual(layout.pixels, [viewport.width * 3, viewport.height * 3],
                       'drawn at the screen\'s density');

      // The stage keeps its shape, centred between bars: the menu's buttons stand on the
      // middle line of the screen, and the play button's touch is its tap.
      const play = await h.locate(page, 'play_btn');
      const options = await h.locate(page, 'options_btn');
      assert.ok(Math.abs(play.x - viewport.width / 2) < 1, `play at ${play.x}`);
      assert.ok(options.y > play.y);
      const before = (await h.events(page)).length;
      await h.touch(page, 'play_btn');
      await h.waitForEvent(page, 'frame 9 lvls');
      assert.deepEqual((await h.events(page)).slice(before), ['sound Btn', 'frame 9 lvls']);
      assert.deepEqual(page.keyholeErrors, []);
      await context.close();
    });
  }

  test('without WebGL draws in software at one pixel a point, touches still exact', async () => {
    const browser = await h.launch(['--disable-webgl']);
    try {
      const context = await h.phone(browser);
      const page = await h.openGame(context, site.server.url);
      const pixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(pixels, [h.landscape.width, h.landscape.height]);
      await h.touch(page, 'play_btn');
      await h.waitForEvent(page, 'frame 9 lvls');
    } finally {
      await browser.close();
    }
  });

  test('keeps still under the fingers: no zoom, selection or menu', async () => {
    const context = await h.phone(site.browser);
    const page = await h.openGame(context, site.server.url);
    const still = await page.evaluate(() => {
      const style = getComputedStyle(document.body);
      const press = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      Module.canvas.dispatchEvent(press);
      return {
        touchAction: getComputedStyle(Module.canvas).touchAction,
        userSelect: style.userSelect || style.webkitUserSelect,
        overflow: style.overflow,
        menu: press.defaultPrevented,
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
    assert.equal(still.touchAction, 'none');
    assert.equal(still.userSelect, 'none');
    assert.equal(still.overflow, 'hidden');
    assert.ok(still.menu, 'a long press opens no menu');
    assert.match(still.viewport, /user-scalable=no/);
    // A double tap on an empty part of the stage neither zooms nor scrolls.
    await page.touchscreen.tap(20, 20);
    await page.touchscreen.tap(20, 20);
    await h.settle(page);
    const view = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]);
    assert.deepEqual(view, [1, 0, 0]);
    await context.close();
  });

  test('plays sound only after the first touch', async () => {
    const context = await h.phone(site.browser);
    const page = await h.openGame(context, site.server.url);
    const state = () => page.evaluate(() => Module.SDL2.audioContext.state);
    assert.equal(await page.evaluate(() => window.keyholeAudioContexts.length), 1);
    await page.waitForTimeout(300);
    assert.equal(await state(), 'suspended');
    await h.touch(page, 'options_btn');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    const played = await page.evaluate(() => {
      const audio = Module.SDL2.audioContext;
      const from = audio.currentTime;
      return new Promise((done) => setTimeout(() => done(audio.currentTime - from), 500));
    });
    assert.ok(played > 0.2, `the sound clock ran ${played} s in half a second`);
    await context.close();
  });

  test('goes silent the moment the page is hidden and comes back when shown', async () => {
    const context = await h.phone(site.browser);
    const page = await h.openGame(context, site.server.url);
    // Headless Chromium keeps every page shown, so the page is told it is hidden as a
    // phone's browser tells it. A hidden page gets no animation frames: the game must
    // answer within the event itself.
    const show = (hidden) => page.evaluate((hide) => {
      for (const [property, value] of [['hidden', hide], ['visibilityState', hide ? 'hidden' : 'visible']]) {
        Object.defineProperty(document, property, {configurable: true, get: () => value});
      }
      document.dispatchEvent(new Event('visibilitychange'));
      return window.keyholeEvents.slice(-1)[0];
    }, hidden);
    assert.equal(await show(true), 'volume 0');
    assert.equal(await show(false), 'volume 0.6');
    const volumes = (await h.events(page)).filter((line) => line.startsWith('volume'));
    assert.deepEqual(volumes, ['volume 0.6', 'volume 0', 'volume 0.6']);
    await context.close();
  });

  test('opens a walkthrough as a page of the same site', async () => {
    const context = await h.phone(site.browser);
    const page = await h.openGame(context, site.server.url);
    await h.touch(page, 'options_btn');
    await h.touch(page, 'walkthroughs_btn');
    const opened = context.waitForEvent('page');
    await h.touch(page, 'selectwth_btn01');
    const walkthrough = await opened;
    await walkthrough.waitForLoadState();
    assert.equal(walkthrough.url(), site.server.url + 'walkthroughs/01.html');
    assert.ok((await h.events(page)).includes(`open ${site.server.url}walkthroughs/01.html`));
    assert.match(await walkthrough.title(), /\S/);
    await context.close();
  });

  test('takes its settings from the address, checked as the settings file is', async () => {
    const context = await h.phone(site.browser);
    const video = 'https://videos.example.org/watch?v=';
    let page = await h.openGame(context, site.server.url,
                                `?events&video_page=${encodeURIComponent(video)}&video01=a1B2`);
    await h.runLine(page, `expect var videoPage "${video}"`);
    await h.runLine(page, 'expect var videoId01 "a1B2"');
    await page.close();
    page = await h.openGame(context, site.server.url, '?events&store_page=javascript:alert(1)');
    await h.runLine(page, 'expect var rate_link "https://keyhole.example.com/store"');
    assert.ok(page.keyholeErrors.some((error) => /store_page: 'javascript:alert\(1\)'/.test(error)));
    await page.close();
    // Read by the browser's own URL parser: a name before the host is not a host.
    const disguised = 'https://keyhole.example.com@elsewhere.example/';
    page = await h.openGame(context, site.server.url,
                            `?events&store_page=${encodeURIComponent(disguised)}`);
    await h.runLine(page, 'expect var rate_link "https://keyhole.example.com/store"');
    assert.ok(page.keyholeErrors.some((error) => error.includes(`store_page: '${disguised}'`)));
    await context.close();
  });

  test('is installable: a manifest with its icons', async () => {
    const context = await h.phone(site.browser);
    const page = await context.newPage();
    await page.goto(site.server.url);
    const manifest = await page.evaluate(async () => {
      const address = document.querySelector('link[rel=manifest]').href;
      const data = await (await fetch(address)).json();
      const icons = await Promise.all(data.icons.map(async (icon) => {
        const picture = new Image();
        picture.src = new URL(icon.src, address).href;
        await picture.decode();
        return `${picture.naturalWidth}x${picture.naturalHeight} ${icon.sizes}`;
      }));
      return {name: data.name, display: data.display, start: data.start_url, icons};
    });
    assert.deepEqual(manifest, {name: 'Keyhole', display: 'fullscreen', start: './',
                                icons: ['192x192 192x192', '512x512 512x512']});
    await context.close();
  });
});
