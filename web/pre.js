// Runs inside the game's module before it starts: the saved-progress folder,
// starting sound on the first gesture, and the flush after each save.
(function () {
  'use strict';
  var saveDir = '/save';

  // The store lives in an IndexedDB-backed folder. It is loaded before main() runs
  // (a run dependency holds the start without blocking the page), so the game reads
  // last visit's progress at start-up like on desktop.
  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    ENV.GAME_DATA_DIR = saveDir;
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('saved-progress');
    FS.syncfs(true, function (error) {
      if (error) err('Store: could not load saved progress (' + error + '); starting empty');
      Module.savedAtStart = readSavedValues();
      removeRunDependency('saved-progress');
    });
  });

  // What the save held when the page opened (for the browser test): its values, or
  // null when there is none or it does not read as a save.
  function readSavedValues() {
    try {
      var values = JSON.parse(FS.readFile(saveDir + '/store.json', { encoding: 'utf8' })).values;
      return values && typeof values === 'object' ? values : null;
    } catch (e) {
      return null;
    }
  }

  // Called after each save. One flush at a time; saves made meanwhile are flushed
  // together right after, so none is lost and the last one always lands.
  var flushing = false, again = false;
  Module.savesFlushed = 0;
  Module.flushSaves = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) err('Store: could not keep the save in the browser (' + error + ')');
      else Module.savesFlushed++;
      if (again) { again = false; Module.flushSaves(); }
    });
  };

  // Browsers hold audio until a gesture. Emscripten resumes its context on the first
  // touchstart, which Chrome does not count as a gesture, and then stops listening,
  // so phones would stay silent. Every context made is tracked and resumed on each
  // gesture until it runs.
  var contexts = [];
  var Base = typeof AudioContext !== 'undefined' ? AudioContext
           : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (Base) {
    var Tracked = function () {
      var ctx = Reflect.construct(Base, arguments, Tracked);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    Object.setPrototypeOf(Tracked, Base);
    window.AudioContext = Tracked;
    if (typeof webkitAudioContext !== 'undefined') window.webkitAudioContext = Tracked;
    var resume = function () {
      contexts.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, resume, true);
    });
    // A hidden page is quiet (the game pauses too); back on the page, the sound comes back.
    var suspend = function () {
      contexts.forEach(function (ctx) { if (ctx.state === 'running') ctx.suspend(); });
    };
    document.addEventListener('visibilitychange', function () { if (document.hidden) suspend(); else resume(); });
  }
  Module.audioStates = function () { return contexts.map(function (ctx) { return ctx.state; }); };
})();
