// The game's frames as gloomhall-headless writes them: read from a fixture's transcript, or made
// by running the headless program on a script of our own.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';

export const kColumns = 120;
export const kRows = 40;
export const kTicksPerSecond = 10_000_000;
export const kTurnRate = 4.0; // radians per second a held arrow turns
export const kMiniMapTopRow = 10;
export const kPlayerMark = 'X';
export const kStartMapColumn = 6; // the player starts in map column 6, row 20

// The clock lines that bring a script to the game: the title screen's set-up and one frame,
// ENTER, the game's set-up.
const kScriptToTheGame = ['0', '166667', '166667 ^ENTER', '0'];

// A transcript writes a cell holding 0 as this picture; the game's screen holds the 0 itself.
const kNullCellPicture = '\u2400';

// The frames drawn on the game's screen: the title screen is activated first, the game's second.
// Each frame is one string of kColumns * kRows UTF-16 cells, row after row, 0 where the transcript
// shows its picture.
export function gameFrames(transcript) {
  const lines = transcript.split('\n');
  const frames = [];
  let activations = 0;
  for (let index = 0; index < lines.length; ++index) {
    if (lines[index].startsWith('activate ')) {
      ++activations;
    } else if (lines[index].startsWith('frame ') && activations >= 2) {
      const rows = lines.slice(index + 1, index + 1 + kRows);
      if (rows.length !== kRows || rows.some((row) => row.length !== kColumns)) {
        throw new Error(`frame at line ${index + 1} is not ${kRows} rows of ${kColumns} cells`);
      }
      frames.push(rows.join('').replaceAll(kNullCellPicture, '\0'));
      index += kRows;
    }
  }
  return frames;
}

export function firstGameFrameOf(transcriptPath) {
  const [first] = gameFrames(readFileSync(transcriptPath, 'utf8'));
  if (first === undefined) {
    throw new Error(`${transcriptPath} shows no frame on the game's screen`);
  }
  return first;
}

// Runs gloomhall-headless (a native program, or the web build's .js under node) on `script`.
export function runHeadless(headless, scriptPath) {
  const [command, args] = headless.endsWith('.js')
    ? ['node', [headless, scriptPath]]
    : [headless, [scriptPath]];
  return execFileSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 30 });
}

// A script that holds RIGHT from the game's start until the heading is `fromHeading`, then on in
// steps of `stepHeading` up to `toHeading`, one frame a step, and ends with ESC.
export function headingSweepScript(fromHeading, toHeading, stepHeading) {
  const ticksFor = (heading) => Math.max(0, Math.round((heading / kTurnRate) * kTicksPerSecond));
  const lines = [...kScriptToTheGame, `${ticksFor(fromHeading)} +RIGHT`];
  const stepTicks = Math.max(1, ticksFor(stepHeading));
  const steps = Math.ceil((toHeading - fromHeading) / stepHeading);
  for (let step = 0; step < steps; ++step) {
    lines.push(String(stepTicks));
  }
  lines.push('0 ^ESC');
  return lines.join('\n') + '\n';
}

// The different frames the game draws while its heading turns from one bound to the other; the
// script is written to `scriptPath`. Headings a step apart mostly draw the same frame.
export function framesTurnedBetween(headless, scriptPath, fromHeading, toHeading) {
  const kStepHeading = 0.0002;
  writeFileSync(scriptPath, headingSweepScript(fromHeading, toHeading, kStepHeading));
  return [...new Set(gameFrames(runHeadless(headless, scriptPath)))];
}

// A screen of spaces with `rowsOfText` ({row: text}) written from each row's first column.
export function textCells(rowsOfText) {
  const cells = Array.from({ length: kRows }, () => ' '.repeat(kColumns));
  for (const [row, text] of Object.entries(rowsOfText)) {
    cells[row] = text.padEnd(kColumns, ' ');
  }
  return cells.join('');
}
