// The page around the game: checks for WebGL 2, holds the one game of this site (a second tab
// refuses), shows the download, mounts the data folder from IndexedDB before the game starts and
// writes it back after every save and when the page hides, pauses a hidden game, and, opened with
// ?control=1, offers the lockstep control as window.crustline.control(line).
(() => {
  'use strict';

  const params = new URLSearchParams(location.search);
  const controlMode = params.get('control') === '1';
  const DATA_DIR = '/data';
  const LOCK_NAME = 'crustline-game';
  const SPOKEN = ['en', 'ja'];  // the languages the game has texts for
  const RETRY_SAVE_MS = 5000;
  const $ = (id) => document.getElementById(id);

  const TEXTS = {
    en: {
      noWebGL: 'Crustline needs WebGL 2, which this browser does not offer or has turned off.\n' +
        'Please open the page in a current Chrome, Firefox, Safari or Edge.',
      secondTab: 'Crustline is already open in another tab or window.\n' +
        'Play it there, or close it, and this page starts the game by itself.',
      saveFailed: 'Your progress cannot be stored in this browser right now (storage full, or a private ' +
        'window). The game keeps trying.',
      loadFailed: 'Your saved progress could not be read from this browser\'s storage.',
      stopped: 'The game stopped. Reload the page to play again.',
      crashed: 'The game stopped because of an error. Reload the page to play again.',
      loading: (done, total) => total ? `${mb(done)} of ${mb(total)}` : mb(done),
    },
    ja: {
      noWebGL: 'Crustline には WebGL 2 が必要ですが、このブラウザでは使えません。\n' +
        '最新の Chrome、Firefox、Safari、Edge で開いてください。',
      secondTab: 'Crustline はすでに別のタブかウィンドウで開いています。\n' +
        'そちらで遊ぶか閉じてください。閉じるとこのページでゲームが始まります。',
      saveFailed: 'このブラウザに進行状況を保存できません（空き容量不足かプライベートウィンドウ）。保存を続けて試みます。',
      loadFailed: '保存された進行状況をこのブラウザのストレージから読めませんでした。',
      stopped: 'ゲームが終了しました。ページを再読み込みすると続きから遊べます。',
      crashed: 'エラーでゲームが止まりました。ページを再読み込みしてください。',
      loading: (done, total) => total ? `${mb(done)} / ${mb(total)}` : mb(done),
    },
  };

  function mb(bytes) { return `${(bytes / 1048576).toFixed(1)} MB`; }

  // The first of the browser's languages the game speaks; the game's own setting, when the player
  // chose one, wins over it (the game reads this as the system's language).
  function browserLanguage() {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (const tag of languages) {
      const code = String(tag).toLowerCase().split('-')[0];
      if (SPOKEN.includes(code)) return code;
    }
    return 'en';
  }
  const pageLanguage = browserLanguage();
  const text = TEXTS[pageLanguage];
  document.documentElement.lang = pageLanguage;

  function showMessage(message) {
    $('loading').hidden = true;
    // Nothing to see in full screen: the game is not running.
    $('fullscreen').hidden = true;
    state.messageShown = true;
    const box = $('message');
    box.querySelector('.box').textContent = message;
    box.hidden = false;
  }
  function showNotice(message) {
    const notice = $('notice');
    notice.textContent = message;
    notice.hidden = !message;
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // One game per site, as one game per data folder on the desktop: two tabs would overwrite each
  // other's progress. The Web Locks API holds the game while the page lives; without it, a
  // BroadcastChannel asks whether another tab plays.
  function holdTheGame(onWaitingStart) {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(false);
            // Starts here once the other tab lets go.
            navigator.locks.request(LOCK_NAME, () => { onWaitingStart(); return new Promise(() => {}); });
            return undefined;
          }
          resolve(true);
          return new Promise(() => {});  // held until the page goes
        });
      });
    }
    if (typeof BroadcastChannel === 'undefined') return Promise.resolve(true);
    const channel = new BroadcastChannel(LOCK_NAME);
    return new Promise((resolve) => {
      let answered = false;
      channel.onmessage = (event) => {
        if (event.data === 'playing?' && state.holding) channel.postMessage('playing');
        if (event.data === 'playing' && !state.holding) { answered = true; resolve(false); }
      };
      channel.postMessage('playing?');
      setTimeout(() => { if (!answered) { state.holding = true; resolve(true); } }, 300);
    });
  }

  const state = {
    holding: false,
    messageShown: false,  // a message in place of the game (no WebGL 2, a second tab, the game stopped)
    started: false,
    ended: null,
    controlMode,
    loaded: { wasm: 0, data: 0 },
    totals: { wasm: 0, data: 0 },
    saves: { writes: 0, synced: 0, inFlight: false, again: false, timer: null, failure: '', failures: 0, warned: false,
             finished: 0, lastFinishedAt: -1 },
  };

  function showProgress() {
    const done = state.loaded.wasm + state.loaded.data;
    const total = state.totals.wasm && state.totals.data ? state.totals.wasm + state.totals.data : 0;
    $('loading').querySelector('.fill').style.width = total ? `${Math.min(100, (100 * done) / total)}%` : '5%';
    $('loading').querySelector('.bytes').textContent = text.loading(done, total);
    $('loading').setAttribute('aria-valuenow', total ? Math.round((100 * done) / total) : 0);
  }

  // --- saves: the data folder is IndexedDB's (IDBFS); a write lands in memory first and counts as
  // saved only when the write-back to IndexedDB has finished.
  function FSof() { return window.Module && window.Module.FS; }

  function markWritten() {
    state.saves.writes += 1;
    scheduleWriteBack(100);
    tellWriteBack();
  }
  // The game's state document tells where the write-back stands ("saveWriteBack"), in the shape
  // the desktop's writer thread gives: a save not yet in IndexedDB is in progress, unless the last
  // write-back failed and waits for its retry.
  function tellWriteBack() {
    const s = state.saves;
    const Module = window.Module;
    if (!Module || !Module.ccall || state.ended !== null) return;
    const retryPending = s.failure !== '' && !s.inFlight;
    const inProgress = s.inFlight || (s.writes > s.synced && !retryPending);
    try {
      Module.ccall('crustline_save_write_back', null, ['number', 'number', 'string', 'number', 'number'],
        [inProgress ? 1 : 0, retryPending ? 1 : 0, s.failure, s.finished, s.lastFinishedAt]);
    } catch (error) {
      // The runtime is not up yet (the folder is still being read) or has gone: nothing to tell.
    }
  }
  function scheduleWriteBack(delay) {
    if (state.saves.timer) return;
    state.saves.timer = setTimeout(() => { state.saves.timer = null; writeBack(); }, delay);
  }
  function writeBack() {
    const saves = state.saves;
    if (!FSof()) return;
    if (saves.inFlight) { saves.again = true; return; }
    const upTo = saves.writes;
    saves.inFlight = true;
    tellWriteBack();
    FSof().syncfs(false, (error) => {
      saves.inFlight = false;
      if (error) {
        saves.failure = String((error && (error.message || error.name || error.errno)) || error);
        saves.failures += 1;
        console.warn(`crustline: the write-back to IndexedDB failed (${saves.failure}); retrying`);
        if (!saves.warned) { saves.warned = true; showNotice(text.saveFailed); }
        scheduleWriteBack(RETRY_SAVE_MS);
        tellWriteBack();
        return;
      }
      saves.synced = Math.max(saves.synced, upTo);
      saves.finished += 1;
      saves.lastFinishedAt = performance.now();
      if (saves.failure) { saves.failure = ''; saves.warned = false; showNotice(''); }
      tellWriteBack();
      if (saves.again || saves.writes > saves.synced) { saves.again = false; scheduleWriteBack(0); }
    });
  }
  // Every change under the data folder goes through these: the durable replace's rename, the
  // close of a written file (the analytics log), a removal.
  function watchDataFolder(FS) {
    const inData = (path) => typeof path === 'string' && (path === DATA_DIR || path.startsWith(`${DATA_DIR}/`));
    const wrap = (name, touches) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (touches(...args)) markWritten();
        return result;
      };
    };
    wrap('rename', (from, to) => inData(from) || inData(to));
    wrap('unlink', (path) => inData(path));
    wrap('rmdir', (path) => inData(path));
    wrap('close', (stream) => stream && inData(stream.path) && (stream.flags & 3) !== 0);
  }

  function mountDataFolder(Module) {
    const FS = Module.FS;
    FS.mkdir(DATA_DIR);
    FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
    Module.addRunDependency('crustline-saves');
    FS.syncfs(true, (error) => {
      if (error) {
        console.warn('crustline: cannot read the saves from IndexedDB', error);
        showNotice(text.loadFailed);
      }
      watchDataFolder(FS);
      Module.removeRunDependency('crustline-saves');
    });
  }

  // --- the page's life: a hidden page pauses the game, which saves, and the save is written back.
  function onVisibility() {
    const visible = document.visibilityState === 'visible';
    if (state.started && state.ended === null) window.Module._crustline_page_visible(visible ? 1 : 0);
    if (!visible) writeBack();
  }

  // Browsers start audio suspended; SDL resumes it on a press, and a touch's end or a click does
  // too here (iOS Safari allows it only there).
  function unlockAudio() {
    const sdl = window.Module && window.Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }

  // The game's portrait area inside the stage (the canvas's box), as the game's letterbox fits it:
  // the largest 9:16 rectangle, centred. In CSS pixels from the page's top left.
  const DESIGN = { width: 1080, height: 1920 };  // the game's UI reference canvas
  function gameArea() {
    const stage = $('stage').getBoundingClientRect();
    const width = Math.min(stage.width, (stage.height * DESIGN.width) / DESIGN.height);
    const height = (width * DESIGN.height) / DESIGN.width;
    return { stage, left: stage.left + (stage.width - width) / 2, top: stage.top + (stage.height - height) / 2, width, height };
  }

  // The button covers nothing of the game's: it sits in a bar beside or under the game's area when
  // one is wide enough, and otherwise in the game's top right corner over the settings gear, in the
  // strip the game keeps clear of its HUD, panels and the kitchen's banner (a development build's
  // timer goes there). The stage is already inside the safe-area insets, so neither place is under
  // a notch or a rounded corner.
  // In reference pixels (scene/layout.h): the gear's right margin, and the strip above the gear
  // (150) and the kitchen's banner (120).
  const CORNER = { right: 28, strip: 120 };
  function placeFullscreenButton(button) {
    const GAP = 8;
    const FULL = 36;
    const area = gameArea();
    const barX = area.left - area.stage.left;
    const barY = area.top - area.stage.top;
    const inBar = barX >= FULL + 2 * GAP || barY >= FULL + 2 * GAP;
    let size = FULL;
    let left;
    let top;
    if (inBar) {
      // The bottom right corner of the stage lies in the side bar or the bottom bar.
      left = area.stage.right - GAP - size;
      top = area.stage.bottom - GAP - size;
    } else {
      const unit = area.width / DESIGN.width;
      const strip = CORNER.strip * unit;
      size = Math.max(24, Math.min(FULL, Math.floor(strip - GAP)));
      left = area.left + area.width - CORNER.right * unit - size;
      top = area.top + Math.max(2, (strip - size) / 2);
    }
    button.style.left = `${Math.round(left)}px`;
    button.style.top = `${Math.round(top)}px`;
    button.style.width = `${size}px`;
    button.style.height = `${size}px`;
    button.dataset.place = inBar ? 'bar' : 'corner';
  }

  let showFullscreenButton = () => {};  // where fullscreen is offered: shows and places the button
  function offerFullscreen() {
    const button = $('fullscreen');
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    // iPhones' Safari has the call for videos only, and says so here; an embedding frame may forbid it.
    const allowed = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    if (!request || !allowed || controlMode) return;
    const update = () => {
      button.hidden = state.messageShown || !!(document.fullscreenElement || document.webkitFullscreenElement);
      if (!button.hidden) placeFullscreenButton(button);
    };
    showFullscreenButton = update;
    window.addEventListener('resize', update);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', update);
    button.addEventListener('click', () => {
      const result = request.call(root, { navigationUI: 'hide' });
      if (result && result.catch) result.catch(() => {});
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
    });
    document.addEventListener('fullscreenchange', update);
    document.addEventListener('webkitfullscreenchange', update);
    update();
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`cannot load ${src}`));
      document.body.appendChild(script);
    });
  }

  // The .wasm is fetched here, not by the runtime, so the bar can count its bytes.
  async function fetchCounted(url, key) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    state.totals[key] = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      state.loaded[key] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      state.loaded[key] += value.byteLength;
      showProgress();
    }
    const bytes = new Uint8Array(state.loaded[key]);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.byteLength; }
    return bytes.buffer;
  }

  let readyResolve;
  let readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  ready.catch(() => {});

  window.crustline = {
    ready,
    // How the page stands: started, ended (the exit status), the saves' write-back, the heap.
    status() {
      const heap = window.Module && window.Module.HEAP8 ? window.Module.HEAP8.buffer.byteLength : 0;
      const s = state.saves;
      return {
        started: state.started, ended: state.ended, controlMode, language: pageLanguage,
        // Game frames run: against the page's animation frames, they show the frame-rate cap at work.
        frames: state.started && window.Module._crustline_frames_run ? window.Module._crustline_frames_run() : 0,
        saves: { writes: s.writes, writtenBack: s.synced, pending: s.writes > s.synced || s.inFlight,
                 failure: s.failure, failures: s.failures },
        heapBytes: heap,
      };
    },
    // The game's state document (as the control's `state` answers it), read-only, in any mode.
    state() {
      if (!state.started || state.ended !== null) return null;
      return JSON.parse(window.Module.ccall('crustline_state', 'string', [], []));
    },
    // Writes the data folder back now; resolves once IndexedDB holds it (or rejects with the error).
    flush() {
      return new Promise((resolve, reject) => {
        if (!FSof()) { reject(new Error('the game is not running')); return; }
        FSof().syncfs(false, (error) => (error ? reject(error) : resolve()));
      });
    },
  };
  if (controlMode) {
    window.crustline.control = (line) => {
      if (!state.started) return '{"error":"the game is not running"}';
      return window.Module.ccall('crustline_control', 'string', ['string'], [String(line)]);
    };
  }

  async function start() {
    $('message').hidden = true;
    state.messageShown = false;
    showFullscreenButton();
    $('loading').hidden = false;
    showProgress();
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => console.log(`crustline: persistent storage ${granted ? 'granted' : 'not granted'}`))
        .catch(() => {});
    }
    const args = ['--data-dir', DATA_DIR, '--resources', '/resources'];
    const language = params.get('lang');
    if (language && SPOKEN.includes(language)) args.push('--language', language);
    if (controlMode) args.push('--control');

    const wasm = fetchCounted('crustline.wasm', 'wasm');
    window.Module = {
      canvas: $('canvas'),
      arguments: args,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      preRun: [() => {
        window.Module.ENV.LANGUAGE = pageLanguage;
        mountDataFolder(window.Module);
      }],
      setStatus: (status) => {
        // The package loader's "Downloading data... (loaded/total)".
        const match = /\((\d+)\/(\d+)\)/.exec(status || '');
        if (match) {
          state.loaded.data = Number(match[1]);
          state.totals.data = Number(match[2]);
          showProgress();
        }
      },
      instantiateWasm: (imports, done) => {
        wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => done(result.instance, result.module))
          .catch((error) => { console.error(error); showMessage(text.crashed); readyReject(error); });
        return {};
      },
      onGameStarted: () => {
        state.started = true;
        $('loading').hidden = true;
        readyResolve(window.crustline.status());
      },
      onGameEnded: (status) => {
        state.ended = status;
        writeBack();
        if (!state.started) readyReject(new Error(`the game did not start (status ${status})`));
        if (!controlMode) showMessage(status === 0 ? text.stopped : text.crashed);
      },
      onAbort: (what) => {
        state.ended = -1;
        showMessage(text.crashed);
        readyReject(new Error(`the game aborted: ${what}`));
      },
    };
    await loadScript('crustline.data.js');
    await loadScript('crustline.js');
  }

  document.addEventListener('visibilitychange', onVisibility);
  window.addEventListener('pagehide', () => writeBack());
  for (const type of ['touchend', 'click', 'keydown', 'pointerup']) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }
  // No page zoom or scroll: pinches, double taps and the iOS rubber band stay out of the game.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  document.addEventListener('dblclick', (event) => event.preventDefault());

  if (!hasWebGL2()) {
    showMessage(text.noWebGL);
    readyReject(new Error('no WebGL 2'));
    return;
  }
  offerFullscreen();
  holdTheGame(() => { state.holding = true; start().catch((error) => { console.error(error); showMessage(text.crashed); }); })
    .then((held) => {
      if (!held) {
        showMessage(text.secondTab);
        window.crustline.refused = true;
        readyReject(new Error('another tab plays the game'));
        return;
      }
      state.holding = true;
      start().catch((error) => { console.error(error); showMessage(text.crashed); readyReject(error); });
    });
})();
