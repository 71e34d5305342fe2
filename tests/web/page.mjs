// The web build's page as a player meets it: served on the loopback with the isolation headers,
// opened in Debian's headless chromium, read back from its canvas.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const kChromium = '/usr/bin/chromium';
const kServerStartMs = 10_000;
const kPollMs = 50;

// Starts scripts/serve-web.py on a free port; resolves to {address, stop}.
export function serveSite(serverScript, siteFolder) {
  const server = spawn('python3', [serverScript, siteFolder, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const stop = () => server.kill();
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`${serverScript} printed no address within ${kServerStartMs} ms`));
    }, kServerStartMs);
    server.on('exit', (code) => reject(new Error(`${serverScript} ended with status ${code}`)));
    createInterface({ input: server.stdout }).once('line', (address) => {
      clearTimeout(timer);
      resolve({ address, stop });
    });
  });
}

// Debian's chromium, never a downloaded one, with a profile of its own that is removed on close.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'gloomhall-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium,
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--no-first-run',
      '--disable-sync',
    ],
    viewport: { width: 1280, height: 860 },
    deviceScaleFactor: 1,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Polls `check` (async, truthy when done) until it holds; throws with `describe()` otherwise.
export async function waitFor(what, timeoutMs, check, describe = async () => '') {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result) {
      return result;
    }
    if (Date.now() >= deadline) {
      throw new Error(`no ${what} within ${timeoutMs} ms${await describe()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

// The cells (column, row) whose canvas pixels differ from what the page's own painter draws for
// `cells` (a string of 4800 UTF-16 cells); only cells inside `regions` ([row, fromColumn,
// toColumn) each) when given. Runs in the page, so no picture crosses over.
export function differingCells(page, cells, regions = null) {
  return page.evaluate(
    ([cells, regions]) => {
      const hooks = window.gloomhall;
      const layout = hooks.layout();
      const left = (column) =>
        hooks.cellLeft ? hooks.cellLeft(column) : layout.x + column * layout.cellWidth;
      const top = (row) => (hooks.cellTop ? hooks.cellTop(row) : layout.y + row * layout.cellHeight);
      const canvas = document.getElementById('screen');
      const seen = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      const expected = hooks.referencePixels(cells);
      if (expected.width !== seen.width || expected.height !== seen.height) {
        throw new Error(
          `the reference is ${expected.width}x${expected.height}, the canvas ` +
            `${seen.width}x${seen.height}`,
        );
      }
      const cellDiffers = (column, row) => {
        for (let y = top(row); y < top(row + 1); ++y) {
          const from = (y * seen.width + left(column)) * 4;
          const to = (y * seen.width + left(column + 1)) * 4;
          for (let index = from; index < to; ++index) {
            if (seen.data[index] !== expected.data[index]) {
              return true;
            }
          }
        }
        return false;
      };
      const all = [];
      for (let row = 0; row < layout.rows; ++row) {
        all.push([row, 0, layout.columns]);
      }
      const differing = [];
      for (const [row, fromColumn, toColumn] of regions ?? all) {
        for (let column = fromColumn; column < toColumn; ++column) {
          if (cellDiffers(column, row)) {
            differing.push([column, row]);
          }
        }
      }
      return differing;
    },
    [cells, regions],
  );
}

// A number that changes whenever the canvas's picture does.
export function canvasHash(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const words = new Uint32Array(data.buffer);
    let hash = 2166136261;
    for (let index = 0; index < words.length; ++index) {
      hash = Math.imul(hash ^ words[index], 16777619);
    }
    return hash >>> 0;
  });
}

export const hooks = (page) =>
  page.evaluate(() => ({
    soundsPlayed: [...window.gloomhall.soundsPlayed],
    framesPainted: window.gloomhall.framesPainted,
    exitStatus: window.gloomhall.exitStatus,
  }));

export const messageText = (page) =>
  page.evaluate(() => {
    const message = document.getElementById('message');
    return message.checkVisibility() ? message.textContent : '';
  });
