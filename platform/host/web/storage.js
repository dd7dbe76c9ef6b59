// The browser host's storage (state.h lists its files): the registry's file, the settings,
// players and best times, kept whole in the browser's local storage. It is put into the
// program's file system before the program starts and taken back, whole and at once, each
// time the registry has replaced it (storage.cpp), so that what the desktop writes to its
// disk lasts in the browser at the same moments. A write replaces the kept file in one step:
// two pages of the game are two games, and the last one to write is what is kept.
//
// The page's end: a page that goes away (closed, reloaded, left, or frozen by the browser,
// which may discard it unseen) ends the program's session, which keeps what a close keeps
// without asking anything; a page brought back from the browser's cache or from its frozen
// state is loaded afresh. A page that is merely hidden (another tab, a locked phone) goes on
// and writes nothing: every file the registry wrote is kept already, and what the program
// holds beyond it (a setting changed since the start) only its end writes, as on the desktop.
//
// Where the browser keeps nothing for the page (storage blocked or unavailable) the game
// runs all the same, and a note on the page says that nothing will be kept.
Module['tesselStore'] = (function () {
  'use strict';
  const FILE = '/home/web_user/.config/tessel/registry';
  const KEY = 'tessel.registry';
  const SESSION_END = 9;  // platform/host.h's HostEventKind::SessionEnd
  const store = {storage: null, kept: 0, ended: false};

  // The browser's storage when it takes a write, else null.
  function openStorage() {
    try {
      const storage = window.localStorage;
      const probe = KEY + '.probe';
      storage.setItem(probe, '1');
      storage.removeItem(probe);
      return storage;
    } catch (e) {
      return null;
    }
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

  // A note at the foot of the page (boot.js's, one at a time), in the page's language.
  function note(text) {
    if (Module['tesselNotice']) Module['tesselNotice'](Module['tesselTexts'][text]);
  }

  // Before the program: the kept file into its place, and the registry told where it is.
  function load() {
    ENV['TESSEL_REGISTRY'] = FILE;
    FS.mkdirTree(FILE.substring(0, FILE.lastIndexOf('/')));
    store.storage = openStorage();
    if (store.storage === null) {
      note('noStorage');
      return;
    }
    const text = store.storage.getItem(KEY);
    if (text !== null) FS.writeFile(FILE, toBytes(text));
  }

  // The registry has replaced its file at `path`: kept as it is now.
  store.written = function (path) {
    if (store.storage === null || path !== FILE) return;
    try {
      store.storage.setItem(KEY, toText(FS.readFile(path)));
      store.kept += 1;
    } catch (e) {
      note('storageFull');
    }
  };

  // The page goes away: the program ends its session as at a logout, once.
  function end() {
    if (store.ended || !Module['calledRun'] || !Module.tesselPage) return;
    store.ended = true;
    Module.tesselPage.post(SESSION_END, 0);
  }
  window.addEventListener('pagehide', end);
  document.addEventListener('freeze', end);
  // Back from the browser's cache or frozen state after the session ended: a fresh start.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && store.ended) window.location.reload();
  });
  document.addEventListener('resume', () => {
    if (store.ended) window.location.reload();
  });

  Module['preRun'] = [].concat(Module['preRun'] || [], load);
  return store;
})();
