// Before the program starts: the player's folder is read from the browser's
// IndexedDB, and this tab asks to own it (a second tab of the game says
// that the game is already running there).
var KALVENTIS_PLAYER_FOLDER = '/home/web_user/.local/share/kalventis';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdirTree(KALVENTIS_PLAYER_FOLDER);
  FS.mount(IDBFS, {}, KALVENTIS_PLAYER_FOLDER);
  var waiting = 2;
  var ready = function() { if (--waiting === 0) removeRunDependency('kalventis-player-folder'); };
  addRunDependency('kalventis-player-folder');
  FS.syncfs(true, function(error) {
    if (error) console.error('Kalventis: the saved files could not be read', error);
    ready();
  });
  if (typeof navigator !== 'undefined' && navigator.locks) {
    navigator.locks.request('kalventis-player-folder', {ifAvailable: true}, function(lock) {
      Module.playerFolderHeldElsewhere = !lock;
      ready();
      // Held while the page lives; the browser lets go when it closes.
      if (lock) return new Promise(function() {});
    });
  } else {
    ready();
  }
});

// One write of the folder to IndexedDB at a time; a request during one
// runs once more after it.
(function() {
  var running = false, again = false;
  Module.syncPlayerStore = function() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) console.error('Kalventis: the files could not be stored', error);
      if (again) { again = false; Module.syncPlayerStore(); }
    });
  };
  Module.playerStoreSynced = function() { return !running && !again; };
})();
