// The phone page around the game: settings kept in IndexedDB, the canvas at
// the screen's size and pixel ratio, audio unlocked by the first touch, the
// back gesture as the game's Back key, and the service worker for offline play.
'use strict';
(function () {
  const DATA = '/data';
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  let syncing = false, again = false;

  // Saves the data folder to IndexedDB; a request during a save runs after it.
  function syncDataFolder() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('sphaera: saving the settings failed: ' + err);
      if (again) { again = false; syncDataFolder(); }
    });
  }

  const width = Math.max(1, Math.round(window.innerWidth));
  const height = Math.max(1, Math.round(window.innerHeight));
  window.Module = {
    canvas: canvas,
    arguments: ['--assets', '/assets', '--data-dir', DATA, '--window', width + 'x' + height]
      .concat(new URLSearchParams(location.search).getAll('arg')),
    preRun: [function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('load-settings');
      FS.syncfs(true, function (err) {
        if (err) console.error('sphaera: loading the settings failed: ' + err);
        removeRunDependency('load-settings');
      });
    }],
    syncDataFolder: syncDataFolder,
    framesDrawn: 0,
    firstFrameAt: null,  // ms after the page's navigation began
    onFrameDrawn: function () {
      if (Module.framesDrawn++ === 0) {
        Module.firstFrameAt = performance.now();
        Module.setStatus('');
      }
    },
    setStatus: function (text) { status.textContent = text; status.style.display = text ? '' : 'none'; },
    // The game hands the page its lines in the player's language (English until it runs).
    setPageTexts: function (rotate, ended) {
      document.getElementById('rotate').textContent = rotate;
      Module.endedText = ended;
    },
    endedText: 'Thanks for playing. Tap to play again.',
    onGameEnded: function () {
      Module.setStatus(Module.endedText);
      document.addEventListener('pointerdown', function () { location.reload(); }, { once: true });
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
  Module.setStatus('Loading…');

  // The page may be closed at any moment once hidden: save now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && window.FS && FS.syncfs) syncDataFolder();
  });
  window.addEventListener('pagehide', function () { if (window.FS && FS.syncfs) syncDataFolder(); });

  // Browsers start audio only from a gesture: resume it on the first touch or key.
  function unlockAudio() {
    const ctx = window.SDL2 && SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  ['touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // The back gesture (or the browser's back button) is the game's Back key:
  // one history entry is kept ahead, and going back from it sends Escape.
  function pressEscape() {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    }
  }
  history.pushState({ sphaera: 1 }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ sphaera: 1 }, '');
    pressEscape();
  });

  // No page scrolling, zooming or context menu under the game's touches.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('sphaera: no offline play: ' + err);
    });
  }
})();
