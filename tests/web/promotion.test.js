// The promotion page over the browser's network: the probe, the feed and its pictures
// fetched from another origin, a picture past the size limit cut off, and a feed that
// names anything but web addresses changing nothing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {describe, test, before, after} = require('node:test');
const h = require('./harness');

const picture = fs.readFileSync(path.join(process.env.KEYHOLE_SITE || path.join(h.root, 'build/web/site'),
                                          'icon-192.png'));

function feed(base, link) {
  return `<?xml version="1.0"?><games><mang1_img>${base}one.png</mang1_img>` +
         `<mang2_img>${base}big.png</mang2_img><mang1_link_and>${link}</mang1_link_and>` +
         `<mang2_link_and>${base}game2.html</mang2_link_and></games>`;
}

// The other origin: answers the probe, two feeds and the pictures, and notes what it
// was asked for and which answers were cut off.
function promotionServer() {
  const seen = {asked: [], cut: []};
  const server = http.createServer((request, response) => {
    const base = `http://127.0.0.1:${server.address().port}/`;
    seen.asked.push(request.url);
    const headers = {'Access-Control-Allow-Origin': '*'};
    if (request.url === '/feed.xml') {
      response.writeHead(200, {...headers, 'Content-Type': 'text/xml'});
      response.end(feed(base, `${base}game1.html`));
    } else if (request.url === '/bad.xml') {
      response.writeHead(200, {...headers, 'Content-Type': 'text/xml'});
      response.end(feed(base, 'javascript:alert(1)'));
    } else if (request.url === '/one.png') {
      response.writeHead(200, {...headers, 'Content-Type': 'image/png'});
      response.end(picture);
    } else if (request.url === '/big.png') {
      // Without end and with no length said beforehand, sent only as fast as it is
      // read: the answer stops only when the reader cuts it off, however slow the
      // machine, and the sockets' buffers never hold the whole of it.
      response.writeHead(200, {...headers, 'Content-Type': 'image/png'});
      const piece = Buffer.alloc(64 << 10);
      const send = () => {
        while (!response.destroyed && response.write(piece)) {}
      };
      response.on('drain', send);
      response.write(picture);
      send();
      response.on('close', () => seen.cut.push(request.url));
    } else {
      response.writeHead(200, {...headers, 'Content-Type': 'text/html'});
      response.end('<title>A game</title>');
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    base: `http://127.0.0.1:${server.address().port}/`,
    seen,
    stop: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

// Waits up to ten seconds for what the other origin notes.
async function until(condition) {
  for (const start = Date.now(); !condition() && Date.now() - start < 10000;) {
    await new Promise((done) => setTimeout(done, 100));
  }
}

describe('the promotion page in the browser', () => {
  const site = h.siteAndBrowser();
  let other;
  before(async () => {
    other = await promotionServer();
  });
  after(async () => {
    await other?.stop();
  });

  async function visit(context, feedName) {
    const address = `?events&promotion_feed=${encodeURIComponent(other.base + feedName)}` +
                    `&reachability_probe=${encodeURIComponent(other.base + 'probe')}`;
    const page = await h.openGame(context, site.server.url, address);
    await h.touch(page, 'options_btn');
    await h.touch(page, 'moregames_btn');
    await h.waitForEvent(page, 'frame 8 more');
    return page;
  }

  test('shows the feed\'s games, cuts off a picture too big and opens a game\'s page',
       async () => {
    const context = await h.phone(site.browser);
    const page = await visit(context, 'feed.xml');
    const link = other.base + 'game1.html';
    await page.waitForFunction((wanted) => Module.ccall(
        'keyhole_run_line', 'number', ['string'], [`expect var xml_mang1_link_and "${wanted}"`]) === 0,
        link);
    await until(() => other.seen.cut.includes('/big.png'));
    assert.deepEqual(other.seen.cut, ['/big.png'], 'the picture past the limit is not read');
    assert.ok(other.seen.asked.includes('/probe') && other.seen.asked.includes('/one.png'));

    const opened = context.waitForEvent('page');
    await h.touch(page, 'endGame1');
    assert.equal((await opened).url(), link);
    assert.ok((await h.events(page)).includes(`open ${link}`));
    await context.close();
  });

  test('a feed naming anything but web addresses changes nothing', async () => {
    const context = await h.phone(site.browser);
    const page = await visit(context, 'bad.xml');
    await until(() => other.seen.asked.includes('/bad.xml'));
    await page.waitForTimeout(500);
    await h.runLine(page, 'expect var xml_mang1_link_and ""');
    await h.touch(page, 'endGame1');
    assert.ok(!(await h.events(page)).some((line) => line.startsWith('open')));
    await context.close();
  });
});
