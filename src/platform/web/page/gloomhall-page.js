// The page of gloomhall-web: starts the game (gloomhall.js, its own thread) after a key or a
// click, paints its cells on the canvas once per animation frame, passes keys on, plays the
// sounds it asks for and says when it has ended. Everything here runs on the page's thread and
// meets the game only through the functions the program exports (web_page.cpp).
'use strict';

(() => {
  const kColumns = 120;
  const kRows = 40;
  const kFontFamily = 'monospace';
  const kMeasureSize = 100; // px: the font is measured once at this size
  const kKeyAction = { press: 0, down: 1, release: 2 };
  const kEndText = 'The game has ended.\nPress ENTER or click to start it again.';
  const kNoThreadsText =
    "The game cannot start here: its own thread needs SharedArrayBuffer, which a browser " +
    'gives only to a cross-origin isolated page, so open the page over HTTPS or from this ' +
    'machine (127.0.0.1) in a current Chrome, Edge, Firefox or Safari.';

  // Virtual keys by the key's place (event.code), for keys that type no letter or digit.
  const kKeysByPlace = {
    Tab: 0x09, Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Space: 0x20, Backspace: 0x08,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    ShiftLeft: 0xa0, ShiftRight: 0xa1, ControlLeft: 0xa2, ControlRight: 0xa3,
    AltLeft: 0xa4, AltRight: 0xa5,
  };
  const kKeyF1 = 0x70;
  const kKeyEnter = 0x0d;
  const kKeyEscape = 0x1b;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const message = document.getElementById('message');
  const rate = document.getElementById('rate');
  const fullscreenButton = document.getElementById('fullscreen');

  const hooks = {
    soundsPlayed: [],
    framesPainted: 0,
    exitStatus: null,
    layout,
    cellLeft: (column) => Math.floor((column * canvas.width) / kColumns),
    cellTop: (row) => Math.floor((row * canvas.height) / kRows),
    referencePixels,
  };
  window.gloomhall = hooks;

  // 'loading' -> 'ready' (waiting for a key) -> 'running' -> 'ended' -> 'running' ...
  let state = 'loading';
  let startAsked = false;
  let image = null;
  let sized = '';
  const downKeys = new Map(); // event.code -> the virtual key it went down as

  // --- The font: a cell's shape and each character's coverage ---------------------------------
  const glyphCanvas = document.createElement('canvas');
  const glyphContext = glyphCanvas.getContext('2d', { willReadFrequently: true });
  const font = measureFont();

  function measureFont() {
    glyphContext.font = `${kMeasureSize}px ${kFontFamily}`;
    const metrics = glyphContext.measureText('M');
    const ascent = metrics.fontBoundingBoxAscent / kMeasureSize;
    const descent = metrics.fontBoundingBoxDescent / kMeasureSize;
    const advance = metrics.width / kMeasureSize;
    return { ascent, descent, advance, aspect: advance / (ascent + descent) };
  }

  // The character drawn at the largest size that fits the box, centred; the red channel of
  // white on black is its coverage.
  function glyphCoverage(character, width, height) {
    glyphCanvas.width = width;
    glyphCanvas.height = height;
    const size = Math.min(width / font.advance, height / (font.ascent + font.descent));
    glyphContext.fillStyle = '#000';
    glyphContext.fillRect(0, 0, width, height);
    glyphContext.font = `${size}px ${kFontFamily}`;
    glyphContext.textAlign = 'center';
    glyphContext.textBaseline = 'alphabetic';
    glyphContext.fillStyle = '#fff';
    const baseline = (height - size * (font.ascent + font.descent)) / 2 + size * font.ascent;
    glyphContext.fillText(String.fromCharCode(character), width / 2, baseline);
    const { data } = glyphContext.getImageData(0, 0, width, height);
    const coverage = new Uint8Array(width * height);
    for (let index = 0; index < coverage.length; ++index) {
      coverage[index] = data[index * 4];
    }
    return coverage;
  }

  // --- The picture --------------------------------------------------------------------------
  // The canvas is the grid, in device pixels (sharp at any pixel ratio), as large as the stage
  // allows with the cells' shape kept; the stage centres it.
  function fitCanvas() {
    const stage = canvas.parentElement;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.floor(stage.clientWidth * ratio));
    const height = Math.max(1, Math.floor(stage.clientHeight * ratio));
    const key = `${width}x${height}@${ratio}`;
    if (key === sized) {
      return;
    }
    sized = key;
    Module._gloomhall_size(width, height, font.aspect, Math.max(1, Math.round(ratio)));
    canvas.width = Module._gloomhall_grid_width();
    canvas.height = Module._gloomhall_grid_height();
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
    image = context.createImageData(Math.max(1, canvas.width), Math.max(1, canvas.height));
  }

  // The painter's pixels are 32-bit ARGB values; for the greys it draws, their bytes in memory
  // are already red, green, blue, alpha, as ImageData wants them.
  function paint() {
    fitCanvas();
    const rows = Module._gloomhall_paint();
    if (rows === 0 || canvas.width === 0) {
      return;
    }
    const top = Module._gloomhall_changed_top();
    const rowBytes = canvas.width * 4;
    const from = Module._gloomhall_pixels() + top * rowBytes;
    image.data.set(Module.HEAPU8.subarray(from, from + rows * rowBytes), top * rowBytes);
    context.putImageData(image, 0, 0, 0, top, canvas.width, rows);
    hooks.framesPainted += 1;
  }

  function layout() {
    return {
      x: 0, y: 0,
      cellWidth: Math.floor(canvas.width / kColumns),
      cellHeight: Math.floor(canvas.height / kRows),
      columns: kColumns, rows: kRows,
    };
  }

  function referencePixels(cells) {
    if (cells.length !== kColumns * kRows) {
      throw new Error(`referencePixels wants ${kColumns * kRows} cells, not ${cells.length}`);
    }
    const at = Module._gloomhall_reference_cells() / 2;
    for (let index = 0; index < cells.length; ++index) {
      Module.HEAPU16[at + index] = cells.charCodeAt(index);
    }
    const pixels = Module._gloomhall_paint_reference();
    const data = new Uint8ClampedArray(Module.HEAPU8.subarray(pixels, pixels + canvas.width * canvas.height * 4));
    return { width: canvas.width, height: canvas.height, data };
  }

  function showTitle() {
    const title = Module._gloomhall_take_title();
    if (title !== 0) {
      document.title = Module.UTF16ToString(title);
      rate.textContent = document.title;
    }
  }

  function checkEnd() {
    const status = Module._gloomhall_take_end();
    if (status < 0) {
      return;
    }
    hooks.exitStatus = status;
    state = 'ended';
    stopSound();
    message.textContent = kEndText;
  }

  function onAnimationFrame() {
    paint();
    showTitle();
    playRequestedSounds();
    checkEnd();
    requestAnimationFrame(onAnimationFrame);
  }

  // --- Sound: one voice, each request cutting off the last ----------------------------------
  let audio = null;
  const soundBuffers = new Map(); // path -> Promise of its AudioBuffer
  let voice = null;
  let soundRequests = 0;

  function openAudio() {
    if (audio === null) {
      audio = new AudioContext();
      const count = Module._gloomhall_game_sound_count();
      for (let index = 0; index < count; ++index) {
        loadSound(Module.UTF16ToString(Module._gloomhall_game_sound(index)));
      }
    }
    audio.resume();
  }

  function loadSound(path) {
    if (!soundBuffers.has(path)) {
      const loading = fetch(path)
        .then((response) => {
          if (!response.ok) {
            throw new Error(`${path}: ${response.status} ${response.statusText}`);
          }
          return response.arrayBuffer();
        })
        .then((bytes) => audio.decodeAudioData(bytes));
      loading.catch((error) => console.error(`gloomhall: sound ${path} cannot play: ${error}`));
      soundBuffers.set(path, loading);
    }
    return soundBuffers.get(path);
  }

  function stopSound() {
    soundRequests += 1; // a sound still loading is no longer wanted
    if (voice !== null) {
      voice.stop();
      voice = null;
    }
  }

  function playSound(path, loop) {
    stopSound();
    const request = soundRequests;
    loadSound(path).then((buffer) => {
      if (request !== soundRequests) {
        return; // a newer request came while this one loaded
      }
      voice = audio.createBufferSource();
      voice.buffer = buffer;
      voice.loop = loop;
      voice.connect(audio.destination);
      voice.start();
      hooks.soundsPlayed.push(path);
    }, () => {});
  }

  function playRequestedSounds() {
    const count = Module._gloomhall_take_sounds();
    for (let index = 0; index < count; ++index) {
      playSound(Module.UTF8ToString(Module._gloomhall_sound_path(index)),
                Module._gloomhall_sound_loops(index) !== 0);
    }
  }

  // --- Starting and ending ------------------------------------------------------------------
  // The first start and every start after an end come from a key or a click, which is also what
  // lets the browser play sound.
  function start() {
    openAudio();
    message.textContent = '';
    hooks.exitStatus = null;
    state = 'running';
    Module.callMain([]);
  }

  function askToStart() {
    if (state === 'ready' || state === 'ended') {
      start();
    } else if (state === 'loading') {
      startAsked = true;
    }
  }

  // --- Keys ---------------------------------------------------------------------------------
  // The key that types its letter or digit counts as it, as in the window; a key typing another
  // script's letter counts as the Latin letter or digit at its place.
  function virtualKeyOf(event) {
    if (event.key.length === 1) {
      const typed = event.key.toUpperCase();
      if ((typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9')) {
        return typed.charCodeAt(0);
      }
    }
    if (event.code in kKeysByPlace) {
      return kKeysByPlace[event.code];
    }
    const functionKey = /^F([1-9]|1[0-2])$/.exec(event.key);
    if (functionKey) {
      return kKeyF1 + Number(functionKey[1]) - 1;
    }
    const place = /^(?:Key|Digit)([A-Z0-9])$/.exec(event.code);
    if (place && event.key.length === 1 && event.key.charCodeAt(0) >= 0x80) {
      return place[1].charCodeAt(0);
    }
    return 0;
  }

  // Keys whose default action the browser keeps: its own shortcuts, function keys (F11).
  function browserKeeps(event, virtualKey) {
    return event.ctrlKey || event.metaKey || (virtualKey >= kKeyF1 && virtualKey < kKeyF1 + 12);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch((error) =>
        console.error(`gloomhall: no fullscreen: ${error}`));
    }
  }

  function onKeyDown(event) {
    const virtualKey = virtualKeyOf(event);
    if (event.altKey && virtualKey === kKeyEnter) {
      event.preventDefault();
      if (!event.repeat) {
        toggleFullscreen();
      }
      return;
    }
    if (virtualKey !== 0 && !browserKeeps(event, virtualKey)) {
      event.preventDefault();
    }
    if (state !== 'running') {
      // ESC is no gesture that lets a page play sound, so it starts nothing; after an end, the
      // page says ENTER.
      const starts = state === 'ended' ? virtualKey === kKeyEnter : virtualKey !== kKeyEscape;
      if (starts && !event.repeat) {
        askToStart();
      }
      return;
    }
    if (virtualKey === 0) {
      return;
    }
    downKeys.set(event.code, virtualKey);
    Module._gloomhall_key(virtualKey, event.repeat ? kKeyAction.down : kKeyAction.press);
  }

  // A key goes up as the virtual key it went down as, whatever Shift did to it meanwhile.
  function onKeyUp(event) {
    const virtualKey = downKeys.get(event.code);
    if (virtualKey === undefined) {
      return;
    }
    downKeys.delete(event.code);
    if (state === 'running') {
      Module._gloomhall_key(virtualKey, kKeyAction.release);
    }
  }

  function releaseAllKeys() {
    downKeys.clear();
    if (state === 'running') {
      Module._gloomhall_release_keys();
    }
  }

  // A hidden page's game sleeps until the page is shown again.
  function onVisibilityChange() {
    const hidden = document.visibilityState === 'hidden';
    if (hidden) {
      releaseAllKeys();
    }
    if (state !== 'loading') {
      Module._gloomhall_set_hidden(hidden ? 1 : 0);
    }
  }

  // --- Loading ------------------------------------------------------------------------------
  function onRuntimeReady() {
    state = 'ready';
    onVisibilityChange();
    requestAnimationFrame(onAnimationFrame);
    if (startAsked) {
      start();
    }
  }

  if (typeof SharedArrayBuffer === 'undefined' || !window.crossOriginIsolated) {
    message.textContent = kNoThreadsText;
    return;
  }

  window.Module = {
    gloomhallGlyphCoverage: glyphCoverage,
    onRuntimeInitialized: onRuntimeReady,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => {
      message.textContent = `The game stopped with an error: ${what}`;
    },
  };
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', releaseAllKeys);
  document.addEventListener('visibilitychange', onVisibilityChange);
  canvas.parentElement.addEventListener('click', askToStart);
  fullscreenButton.addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullscreen();
  });
  const program = document.createElement('script');
  program.src = 'gloomhall.js';
  document.body.appendChild(program);
})();
