// The page's side of the web build, run inside the program's JavaScript before main(): the save
// folder in the browser's storage, the back gesture, sound after the first touch, and
// window.plankfall(lines), which runs scenario commands on the running game.

Module['canvas'] = document.getElementById('canvas');
Module['arguments'] = ['--data-dir', '/save'];

(function () {
  var log = [];
  function keep(line) {
    log.push(line);
    if (log.length > 400) log.shift();
    var m = /first frame presented (\d+) ms/.exec(line);
    if (m) window.plankfallFirstFrameMs = Number(m[1]);
  }
  window.plankfallLog = log;
  Module['print'] = function (text) { keep(text); console.log(text); };
  Module['printErr'] = function (text) { keep(text); console.warn(text); };

  var noticeShown = false;
  function notice(text) {
    if (noticeShown) return;  // one message, not one per failed write
    noticeShown = true;
    var box = document.getElementById('notice');
    box.querySelector('span').textContent = text;
    box.querySelector('button').onclick = function () { box.style.display = 'none'; };
    box.style.display = 'block';
  }
  var storageRefused = false;
  function refuse(why) {
    storageRefused = true;
    keep('page: the browser refused storage (' + why + ')');
    notice('This browser does not let the game store anything, so your progress will be lost ' +
           'when the page closes. (Private browsing, or storage turned off for this site?)');
  }
  window.plankfallStorageRefused = function () { return storageRefused; };

  // One copy to the browser's storage at a time; a write that comes in meanwhile is copied
  // right after, so the last one always lands.
  var syncing = false, again = false;
  function sync() {
    if (storageRefused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { refuse(String(err)); return; }
      if (again) { again = false; sync(); }
      window.plankfallSyncs = (window.plankfallSyncs || 0) + 1;
    });
  }
  window.plankfallSyncing = function () { return syncing || again; };
  Module['plankfallSaved'] = sync;

  // When the page's parts were ready, for the figures: the wasm compiled and the runtime up
  // (preRun), the data package and the save in place (main() starts), the first frame (the
  // game's log line).
  var times = window.plankfallTimes = {};
  Module['onRuntimeInitialized'] = function () { times.mainStarts = performance.now(); };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    times.runtimeUp = performance.now();
    ENV['PLANKFALL_CONTENT_DIR'] = '/content';
    FS.mkdir('/save');
    var ok = true;
    try {
      if (!window.indexedDB) throw new Error('no indexedDB');
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      ok = false;
      refuse(e.message || String(e));
    }
    if (!ok) return;
    addRunDependency('plankfall-save');
    FS.syncfs(true, function (err) {
      if (err) refuse(String(err));
      removeRunDependency('plankfall-save');
    });
  });

  Module['plankfallStarted'] = function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    window.plankfallReady = true;
  };

  // Leaving the page: write the save and copy it to the browser's storage.
  function leave() {
    if (!window.plankfallReady) return;
    Module['_plankfall_flush']();
    sync();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leave();
  });
  window.addEventListener('pagehide', leave);

  // The back gesture is the phone's back key: one history entry is kept in hand, so going back
  // stays on the page and reaches the game.
  history.pushState({ plankfall: true }, '');
  window.addEventListener('popstate', function () {
    if (window.plankfallReady) Module['_plankfall_back']();
    history.pushState({ plankfall: true }, '');
  });

  // Scenario commands from the page (tests, the console): the same commands as a --script file.
  window.plankfall = function (lines) {
    if (Array.isArray(lines)) lines = lines.join('\n');
    var out = ccall('plankfall_script', 'string', ['string'], [String(lines)]);
    window.plankfall.code = Module['_plankfall_last_code']();
    return out;
  };
})();

// Browsers start sound only after the page is touched. SDL's audio asks the runtime for this
// (the emscripten of this build does not have it), with the context it made.
var autoResumeAudioContext = function (context, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown'].forEach(function (event) {
    elements.forEach(function (element) {
      if (!element) return;
      element.addEventListener(event, function wake() {
        if (context.state === 'suspended') context.resume();
        if (context.state !== 'suspended') element.removeEventListener(event, wake);
      });
    });
  });
};
