// The browser host's storage (state.h lists its files): the registry's file (the settings,
// players and best times) and the game in progress, kept in the browser's local storage.
// The registry's file is put into the program's file system before the program starts and
// taken back, whole and at once, each time the registry has replaced it (storage.cpp), so
// that what the desktop writes to its disk lasts in the browser at the same moments. A
// damaged file the registry put aside is kept under a key of its own.
//
// One tab plays at a time, as the desktop runs one instance: the tab that holds the page's
// lock (Web Locks) runs the program and alone writes the storage. Another tab says so and
// offers to play there: the first tab then has its program keep its store, ends, and lets
// the lock go, and the second loads the store and starts.
//
// A page that is hidden, left or frozen (a phone may discard it unseen) has the program keep
// at once what a close keeps (Suspend) and goes on; shown again or resumed it plays on.
//
// Where the browser keeps nothing for the page (storage blocked or unavailable) the game
// runs all the same, and a note on the page says that nothing will be kept; where the
// storage is full, the kept store is used and the note says that changes cannot be kept.
Module['tesselStore'] = (function () {
  'use strict';
  const FILE = '/home/web_user/.config/tessel/registry';
  const FOLDER = FILE.substring(0, FILE.lastIndexOf('/'));
  const KEY = 'tessel.registry';
  const GAME = 'tessel.game';                    // the game in progress
  const DAMAGED = 'registry.damaged-';           // the registry's name for a damaged file
  const LOCK = 'tessel';                         // the lock the playing tab holds
  const TAKE_OVER = 'tessel.playHere';           // a reload that asks for the game at once
  const store = {storage: null, full: false, holder: false, kept: 0, game: null,
                 release: function () {}, channel: null};

  // The browser's storage when it can be read, else null; store.full when it takes no write.
  function openStorage() {
    let storage = null;
    try {
      storage = window.localStorage;
      storage.getItem(KEY);
    } catch (e) {
      return null;
    }
    try {
      const probe = KEY + '.probe';
      storage.setItem(probe, '1');
      storage.removeItem(probe);
    } catch (e) {
      store.full = true;  // QuotaExceededError: what is kept is still read
    }
    return storage;
  }

  // The file's bytes as a string of one character a byte, and back, losing nothing.
  function toText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return text;
  }
  function toBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
  }

  function texts() {
    return Module['tesselTexts'];
  }
  // A note at the foot of the page (boot.js's, one at a time), in the page's language.
  function note(text) {
    if (Module['tesselNotice']) Module['tesselNotice'](text);
  }

  // Writes an item; false (and the note that changes are not kept) when the storage is full.
  function put(key, text) {
    try {
      store.storage.setItem(key, text);
      return true;
    } catch (e) {
      note(texts().storageFull);
      return false;
    }
  }

  // Once this tab plays: the kept file into its place, and the kept game taken.
  function load() {
    store.storage = openStorage();
    if (store.storage === null) {
      note(texts().noStorage);
      return;
    }
    if (store.full) note(texts().storageFull);
    const text = store.storage.getItem(KEY);
    if (text !== null) FS.writeFile(FILE, toBytes(text));
    store.game = store.storage.getItem(GAME);
  }

  // The damaged files the registry put aside beside its file, each kept under a key of its
  // own ("tessel.registry.damaged-<time>") and then taken out of the program's files.
  function keepDamaged() {
    for (const name of FS.readdir(FOLDER)) {
      if (!name.startsWith(DAMAGED)) continue;
      const path = FOLDER + '/' + name;
      const text = toText(FS.readFile(path));
      let key = 'tessel.' + name;
      for (let n = 2; store.storage.getItem(key) !== null; ++n) {
        if (store.storage.getItem(key) === text) break;
        key = 'tessel.' + name + '-' + n;
      }
      if (store.storage.getItem(key) === null && !put(key, text)) continue;
      FS.unlink(path);
      note(texts().damaged + key + '.');
    }
  }

  // The registry has replaced its file at `path`: kept as it is now.
  store.written = function (path) {
    if (!store.holder || store.storage === null || path !== FILE) return;
    if (put(KEY, toText(FS.readFile(path)))) store.kept += 1;
    keepDamaged();
  };

  // The game in progress, `bytes` bytes at `data` (0: none any more), kept.
  store.keepGame = function (data, bytes) {
    if (!store.holder || store.storage === null) return;
    if (data === 0) {
      store.storage.removeItem(GAME);
      return;
    }
    put(GAME, toText(HEAPU8.subarray(data, data + bytes)));
  };

  // The game kept when the page started: its size, and at most `capacity` bytes of it to
  // `data` when it fits.
  store.keptGame = function (data, capacity) {
    if (store.game === null) return 0;
    if (data !== 0 && capacity >= store.game.length) HEAPU8.set(toBytes(store.game), data);
    return store.game.length;
  };

  // The page is hidden, left or frozen: the program keeps its store now.
  function suspend() {
    if (store.holder && Module['calledRun'] && Module.tesselPage && Module.tesselPage.kinds) {
      Module.tesselPage.post(Module.tesselPage.kinds.Suspend);
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') suspend();
  });
  window.addEventListener('pagehide', suspend);
  document.addEventListener('freeze', suspend);

  // Another tab asks for the game: the program keeps its store, then this tab stops and
  // lets the lock go.
  function moveAway() {
    if (!store.holder) return;
    const page = Module.tesselPage;
    const stop = () => {
      store.holder = false;
      page.stop();
      store.release();
      Module['tesselHold'](texts().movedAway, texts().playHere, () => {
        try {
          window.sessionStorage.setItem(TAKE_OVER, '1');
        } catch (e) {
          // without it the page asks again
        }
        window.location.reload();
      });
    };
    if (!Module['calledRun'] || !page.kinds || page.hasEnded || page.stopped) {
      stop();
      return;
    }
    page.post(page.kinds.Suspend);
    page.whenIdle().then(stop);
  }

  // Plays here once the lock is this tab's: `start` loads the store and lets the program run.
  function oneTab(start) {
    // Without locks (an old browser, a page not served securely, storage blocked) the game
    // runs in each tab.
    let begun = false;
    const alone = () => {
      if (begun) return;
      begun = true;
      store.holder = true;
      start();
    };
    if (!navigator.locks || !window.BroadcastChannel) {
      alone();
      return;
    }
    let channel = null;
    try {
      channel = new BroadcastChannel(LOCK);
    } catch (e) {
      alone();
      return;
    }
    store.channel = channel;
    channel.addEventListener('message', (e) => {
      if (e.data === 'stop') moveAway();
    });
    // Holds the lock until store.release().
    const granted = () => new Promise((resolve) => {
      store.release = resolve;
      Module['tesselHold'](null);
      alone();
    });
    const takeOver = () => {
      channel.postMessage('stop');
      navigator.locks.request(LOCK, granted).catch(alone);
    };
    let asked = false;
    try {
      asked = window.sessionStorage.getItem(TAKE_OVER) !== null;
      window.sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {
      asked = false;
    }
    if (asked) {
      takeOver();
      return;
    }
    navigator.locks.request(LOCK, {ifAvailable: true}, (lock) => {
      if (lock !== null) return granted();
      Module['tesselHold'](texts().elsewhere, texts().playHere, takeOver);
      return undefined;
    }).catch(alone);
  }

  // Before the program: the registry told where its file is; the program waits for the lock.
  function prepare() {
    ENV['TESSEL_REGISTRY'] = FILE;
    FS.mkdirTree(FOLDER);
    addRunDependency('tessel-tab');
    oneTab(() => {
      load();
      removeRunDependency('tessel-tab');
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], prepare);
  return store;
})();
