// The page with the author's overlay (?author): the game starts as ever, and a click with
// Ctrl held prints where the object under it is placed instead of tapping it.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

describe('the page for an author', () => {
  const site = h.siteAndBrowser();

  test('a click with Ctrl held prints the line that places the object', async () => {
    const context = await site.browser.newContext({viewport: {width: 1280, height: 720}});
    const printed = [];
    const page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'log') printed.push(message.text());
    });
    page.keyholeErrors = [];
    page.on('pageerror', (error) => page.keyholeErrors.push(error.message));
    await page.goto(site.server.url + '?events&author');
    await h.waitForEvent(page, 'frame 5 mm', 15000);
    const play = await h.locate(page, 'play_btn');
    await page.focus('#canvas');  // the game reads its keys on the canvas alone
    await page.keyboard.down('Control');
    await page.mouse.click(play.x, play.y);
    await page.keyboard.up('Control');
    await h.settle(page);
    assert.ok(printed.some((line) => /^assets\/\S+\.assets:\d+: play_btn at=/.test(line)),
              printed.join('\n'));
    await h.runLine(page, 'expect frame 5');
    // Without Ctrl, the click plays.
    await page.mouse.click(play.x, play.y);
    await h.waitForEvent(page, 'frame 9 lvls');
    assert.deepEqual(page.keyholeErrors, []);
    await context.close();
  });
});
