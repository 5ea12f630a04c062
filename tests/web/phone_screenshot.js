// Takes the README's picture of the game on a phone held sideways, at the level select:
// node tests/web/phone_screenshot.js OUT.png
'use strict';

const h = require('./harness');

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const context = await h.phone(browser);
    const page = await h.openGame(context, server.url);
    await h.touch(page, 'play_btn');
    await h.waitForEvent(page, 'frame 9 lvls');
    await h.settle(page);
    await page.screenshot({path: process.argv[2]});
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
