// The web build played as a person plays it, in Debian's headless chromium: real keys held down
// and let go through the browser's input, the canvas read back cell for cell against what the
// page's own painter draws for the game's frames. One game from the start screen to ESC; each
// step goes on from where the one before left the game.
//
// Environment (defaults for a run from the repository after scripts/test-web.sh):
//   GLOOMHALL_SITE        the web build's site folder            build/web/site
//   GLOOMHALL_HEADLESS    gloomhall-headless (native, or .js)    the web build's, under node
//   GLOOMHALL_SCREENSHOT  where the first game frame is saved    build/web/browser/gloomhall-web.png
//   GLOOMHALL_WORK_DIR    scripts and transcripts of the run     build/web/browser
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  canvasHash,
  differingCells,
  hooks,
  launchChromium,
  messageText,
  serveSite,
  waitFor,
} from './page.mjs';
import {
  firstGameFrameOf,
  framesTurnedBetween,
  kMiniMapTopRow,
  kPlayerMark,
  kStartMapColumn,
  kTurnRate,
  textCells,
} from './transcript.mjs';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const setting = (name, fallback) => process.env[name] ?? join(repository, fallback);
const site = setting('GLOOMHALL_SITE', 'build/web/site');
const headless = setting('GLOOMHALL_HEADLESS', 'build/web/src/platform/script/gloomhall-headless.js');
const workDir = setting('GLOOMHALL_WORK_DIR', 'build/web/browser');
const screenshot = setting('GLOOMHALL_SCREENSHOT', 'build/web/browser/gloomhall-web.png');

const kPageTimeoutMs = 20_000;
const kIntroTimeoutMs = 15_000;
const kScreenTimeoutMs = 10_000;
const kSettleMs = 300; // long enough for a moving view to show that it moves
const kStillWithinMs = 3_000; // a busy machine paints late, but not that late
const kTurnHoldMs = 1_000;
// A key's way from the browser's input to the game's thread takes a millisecond or so, more on a
// busy machine: 25 ms of turning. A release seen 0.2 s late would turn eight times as far.
const kTurnSlack = 0.1; // radians
const kStartMessage = 'press a key or click to start';
const kRatePattern = /^Gloomhall: Descent - FPS: [0-9.e+]+$/;

let server;
let browser;
let page;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The rows of text the canvas should show, as a line per row for a failure message.
const rowsOf = (cells) => cells.match(/.{120}/gsu)?.join('\n') ?? cells;

async function assertShows(what, cells, timeoutMs) {
  let differing = [];
  await waitFor(
    what,
    timeoutMs,
    async () => (differing = await differingCells(page, cells)).length === 0,
    async () => `: ${differing.length} cells differ, first at ${differing.slice(0, 5).join(' ')}`,
  );
}

// The canvas once it stays as it is for kSettleMs: a view that keeps moving never does.
async function stillCanvas(failure) {
  const deadline = Date.now() + kStillWithinMs;
  let before = await canvasHash(page);
  for (;;) {
    await sleep(kSettleMs);
    const now = await canvasHash(page);
    if (now === before) {
      return now;
    }
    assert.ok(Date.now() < deadline, failure);
    before = now;
  }
}

async function playerInMapRow(mapRow) {
  const row = kMiniMapTopRow + mapRow;
  const cells = textCells({ [row]: ' '.repeat(kStartMapColumn) + kPlayerMark });
  const differing = await differingCells(page, cells, [[row, kStartMapColumn, kStartMapColumn + 1]]);
  return differing.length === 0;
}

// Presses and releases a key as a player does, through the browser's input.
async function tap(key) {
  await page.keyboard.down(key);
  await page.keyboard.up(key);
}

describe('the web build in headless chromium', () => {
  before(async () => {
    mkdirSync(workDir, { recursive: true });
    server = await serveSite(join(repository, 'scripts/serve-web.py'), site);
    browser = await launchChromium();
    page = await browser.context.newPage();
    await page.goto(server.address);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('opens on the start screen that asks for a key, for the sake of sound', async () => {
    await waitFor('start message', kPageTimeoutMs, async () =>
      (await messageText(page)).includes(kStartMessage),
    );
    assert.deepEqual((await hooks(page)).soundsPlayed, []);
  });

  it('starts the intro on a key, then the title screen', async () => {
    await tap('KeyA');
    await waitFor('start message gone', kScreenTimeoutMs, async () => (await messageText(page)) === '');
    await assertShows('first intro message', textCells({ 0: 'Marrowcliff presents...' }), kIntroTimeoutMs);
    await assertShows('second intro message', textCells({ 0: 'A game inspired by r/Vaultlore' }), kIntroTimeoutMs);
    const title = textCells({ 0: 'Gloomhall: Descent ', 2: 'Press ENTER to start' });
    const titleRegions = [
      [0, 0, 'Gloomhall: Descent '.length],
      [2, 0, 'Press ENTER to start'.length],
    ];
    await waitFor('title screen', kIntroTimeoutMs, async () =>
      (await differingCells(page, title, titleRegions)).length === 0,
    );
  });

  it('shows the first game frame after ENTER, cell for cell', async () => {
    await tap('Enter');
    const frame = firstGameFrameOf(join(repository, 'tests/fixtures/enter-then-escape.out'));
    await assertShows('first game frame', frame, kScreenTimeoutMs);
    mkdirSync(dirname(screenshot), { recursive: true });
    await page.locator('#screen').screenshot({ path: screenshot });
  });

  it('shows the frame rate in the title and under the canvas', async (t) => {
    const rate = await waitFor('frame rate', kScreenTimeoutMs, async () => {
      const text = await page.textContent('#rate');
      return kRatePattern.test(text) && text;
    });
    assert.match(await page.title(), kRatePattern);
    t.diagnostic(`the page shows ${rate}`);
  });

  it('turns the view for as long as RIGHT is held', async () => {
    const pressed = Date.now();
    await page.keyboard.down('ArrowRight');
    const down = Date.now();
    await sleep(pressed + kTurnHoldMs - Date.now());
    const released = Date.now();
    await page.keyboard.up('ArrowRight');
    const up = Date.now();
    await stillCanvas('the view kept turning after RIGHT went up');
    const from = (kTurnRate * (released - down)) / 1000 - kTurnSlack;
    const to = (kTurnRate * (up - pressed)) / 1000 + kTurnSlack;
    const frames = framesTurnedBetween(headless, join(workDir, 'turn.txt'), from, to);
    let fewest = Infinity;
    for (const frame of frames) {
      fewest = Math.min(fewest, (await differingCells(page, frame)).length);
    }
    assert.equal(
      fewest,
      0,
      `no heading from ${from} to ${to} draws what the page shows after RIGHT was held for ` +
        `${released - down} to ${up - pressed} ms`,
    );
    assert.ok(await playerInMapRow(20), 'turning moved the player');
  });

  it('takes W and LEFT held together, and stops when they go up', async () => {
    const afterTurn = await canvasHash(page);
    // Facing the pocket's side W alone is stopped by the walls and LEFT alone does not move;
    // only the two at once bring the player down into map row 21.
    await page.keyboard.down('KeyW');
    await page.keyboard.down('ArrowLeft');
    await waitFor('step into map row 21', kScreenTimeoutMs, () => playerInMapRow(21));
    await page.keyboard.up('KeyW');
    await page.keyboard.up('ArrowLeft');
    const afterBoth = await stillCanvas('the player kept moving after the keys went up');
    assert.notEqual(afterBoth, afterTurn);
  });

  it('lets every key go when the page loses focus', async () => {
    await page.keyboard.down('ArrowRight');
    await sleep(kSettleMs);
    const moving = await canvasHash(page);
    await sleep(kSettleMs);
    assert.notEqual(await canvasHash(page), moving, 'RIGHT held does not turn the view');
    // Headless chromium under playwright keeps every page focused, another page brought to the
    // front included, so the focus loss is the window's blur event, the one a real loss fires.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const stopped = await stillCanvas('the view kept turning after the page lost the focus');
    await sleep(kSettleMs);
    assert.equal(await canvasHash(page), stopped, 'RIGHT taken as held again without a new press');
    await page.keyboard.up('ArrowRight');
  });

  it('played the credits, the theme and the start sound through Web Audio', async () => {
    const { soundsPlayed } = await hooks(page);
    assert.deepEqual(soundsPlayed.slice(0, 3), [
      'Audio/credits.wav',
      'Audio/theme.wav',
      'Audio/start.wav',
    ]);
  });

  it('ends on ESC with status 0 and says how to start again', async () => {
    await tap('Escape');
    const message = await waitFor('end message', kScreenTimeoutMs, async () => {
      const text = await messageText(page);
      return text.includes('The game has ended') && text;
    });
    assert.match(message, /ENTER/);
    assert.equal((await hooks(page)).exitStatus, 0);
  });
});
