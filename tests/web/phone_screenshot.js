// Takes the README's picture of the game on a phone held sideways, in the first view of
// the first level: node tests/web/phone_screenshot.js OUT.png
'use strict';

const h = require('./harness');

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const context = await h.phone(browser);
    const page = await h.openGame(context, server.url);
    for (const name of ['play_btn', 'selectlvl_btn1', 'tut_btn0', 'tut_no']) {
      await h.touch(page, name);
    }
    await h.waitForEvent(page, 'frame 340 ent');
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
