// The page's start, before the program: the Module the program's script (Tessel.js) takes
// its settings from, the checks that the browser can run it, the program's files fetched and
// checked against what the build wrote into the page (index.html's preloads carry each file's
// SHA-256: a file cut short or damaged on its way is refused), the messages in the page when
// it cannot run or when the program's files do not arrive whole, and the service worker that
// keeps the page for offline play. A file of its own, as the page's policy allows no inline
// script.
var Module = (function () {
  'use strict';

  // The language of the page and of the program (page.js hands it on as TESSEL_LANG):
  // ?lang=de or ?lang=en, else the first of the browser's languages that the program has,
  // else German, the program's own.
  const TEXTS = {
    de: {
      noWasm: 'Dieser Browser kann The Tessel nicht ausführen: Ihm fehlt WebAssembly. ' +
          'Bitte öffnen Sie die Seite in einem aktuellen Browser.',
      notLoaded: 'The Tessel konnte nicht geladen werden: Eine Datei des Spiels ist nicht ' +
          'angekommen. Prüfen Sie die Verbindung und laden Sie die Seite neu.',
      stopped: 'The Tessel wurde angehalten: ',
      noStorage: 'Dieser Browser gibt der Seite keinen Speicher: Sie können spielen, aber ' +
          'Einstellungen und Bestenliste bleiben nicht erhalten.',
      storageFull: 'Der Speicher des Browsers für diese Seite ist voll: Die gespeicherten ' +
          'Einstellungen gelten, aber Änderungen an Einstellungen, Bestenliste und laufendem ' +
          'Spiel können nicht gespeichert werden.',
      damaged: 'Die gespeicherten Einstellungen waren beschädigt und wurden durch neue ' +
          'ersetzt. Eine Kopie der beschädigten bleibt im Speicher des Browsers unter ',
      elsewhere: 'The Tessel ist in einem anderen Tab geöffnet. Es kann immer nur in einem ' +
          'Tab gespielt werden.',
      movedAway: 'The Tessel wird jetzt in einem anderen Tab gespielt. Das Spiel und die ' +
          'Einstellungen sind dort gespeichert.',
      playHere: 'Hier spielen',
      typing: 'Texteingabe',
      ended: 'The Tessel ist beendet.',
      startAgain: 'Neu starten',
      close: 'Schließen',
    },
    en: {
      noWasm: 'This browser cannot run The Tessel: it has no WebAssembly. ' +
          'Please open the page in a current browser.',
      notLoaded: 'The Tessel could not be loaded: a file of the game did not arrive. ' +
          'Check the connection and reload the page.',
      stopped: 'The Tessel stopped: ',
      noStorage: 'This browser gives the page no storage: you can play, but settings and ' +
          'the best list are not kept.',
      storageFull: 'The browser\'s storage for this page is full: the kept settings are ' +
          'used, but changes to the settings, the best list and the game in progress cannot ' +
          'be kept.',
      damaged: 'The kept settings were damaged and have been replaced by new ones. A copy ' +
          'of the damaged ones stays in the browser\'s storage under ',
      elsewhere: 'The Tessel is open in another tab. It can be played in one tab at a time.',
      movedAway: 'The Tessel is now played in another tab. The game and the settings are ' +
          'kept there.',
      playHere: 'Play here',
      typing: 'Text input',
      ended: 'The Tessel has ended.',
      startAgain: 'Start again',
      close: 'Close',
    },
  };
  function language() {
    const asked = new URLSearchParams(window.location.search).get('lang');
    if (asked === 'de' || asked === 'en') return asked;
    for (const tag of navigator.languages || [navigator.language || '']) {
      const primary = String(tag).toLowerCase().split(/[-_]/)[0];
      if (primary === 'de' || primary === 'en') return primary;
    }
    return 'de';
  }
  const chosen = language();
  const texts = TEXTS[chosen];
  document.documentElement.lang = chosen;

  let started = false;  // the program runs: what fails now is no failed download
  let failed = false;

  function status() {
    return document.getElementById('status') || document.body.appendChild(
        Object.assign(document.createElement('div'), {id: 'status'}));
  }
  // A message in place of the game, which cannot run.
  function fail(text) {
    if (failed) return;
    failed = true;
    const line = status();
    line.className = 'failed';
    line.setAttribute('role', 'alert');
    line.textContent = text;
  }
  // A note at the foot of the page that the game runs without something; it can be closed.
  function notice(text) {
    if (document.getElementById('notice')) return;
    const note = Object.assign(document.createElement('p'), {id: 'notice', textContent: text});
    note.setAttribute('role', 'status');
    const close = Object.assign(document.createElement('button'),
                                {type: 'button', textContent: '×', title: texts.close});
    close.setAttribute('aria-label', texts.close);
    close.addEventListener('click', () => note.remove());
    // The page's own listeners would take these as the stylus's.
    for (const kind of ['pointerdown', 'pointerup', 'pointermove'])
      note.addEventListener(kind, (e) => e.stopPropagation());
    note.appendChild(close);
    document.body.appendChild(note);
  }

  // A note in place of the game with a button (the game open in another tab, moved there):
  // the button's action, once; null text takes the note away.
  function hold(text, button, action) {
    const old = document.getElementById('held');
    if (old) old.remove();
    if (text === null) return;
    const note = Object.assign(document.createElement('div'), {id: 'held'});
    note.setAttribute('role', 'status');
    const line = Object.assign(document.createElement('p'), {textContent: text});
    const press = Object.assign(document.createElement('button'),
                                {type: 'button', textContent: button});
    press.addEventListener('click', () => {
      press.disabled = true;
      action();
    }, {once: true});
    for (const kind of ['pointerdown', 'pointerup', 'pointermove'])
      note.addEventListener(kind, (e) => e.stopPropagation());
    note.append(line, press);
    const loading = document.getElementById('status');
    if (loading && !failed) loading.hidden = true;
    document.body.appendChild(note);
  }

  // The service worker keeps the page's files for offline play (sw.js). Where it cannot
  // register (a page not served over https or from this machine), the page runs as well.
  // It registers once the game is on the screen: its first download of every file would
  // otherwise compete with the page's own.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('The page is not kept for offline play: ' + e);
    });
  }

  const module = {
    canvas: document.getElementById('screen'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    monitorRunDependencies: function (left) {
      const line = document.getElementById('status');
      if (left === 0 && line && !failed) line.remove();
    },
    onRuntimeInitialized: function () { started = true; },
    onAbort: function (what) {
      fail(started ? texts.stopped + what : texts.notLoaded);
    },
    tesselShown: keepOffline,  // page.js calls it after the first frame
    tesselLanguage: chosen,
    tesselTexts: texts,  // the page's texts, in its language
    tesselTextsIn: (language) => TEXTS[language] || texts,
    tesselNotice: notice,
    tesselHold: hold,
    tesselFail: fail,
  };

  // Before the program runs, an error is the program's files failing to arrive (the data
  // package reports a failed download by throwing).
  window.addEventListener('error', () => { if (!started) fail(texts.notLoaded); });
  window.addEventListener('unhandledrejection', () => { if (!started) fail(texts.notLoaded); });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(texts.noWasm);
    return module;
  }

  // The program's files as index.html preloads them, each with its SHA-256 as the build
  // wrote it (integrity): the browser refuses a file that differs by a byte, and the
  // request is the preload's own, so that nothing is downloaded twice.
  function integrity(name) {
    for (const link of document.querySelectorAll('link[rel="preload"]')) {
      if (link.getAttribute('href') === name) return link.integrity || '';
    }
    return '';
  }
  function fetched(name) {
    return fetch(name, {credentials: 'same-origin', integrity: integrity(name)})
        .then((response) => {
          if (!response.ok) throw new Error(name + ': ' + response.status);
          return response.arrayBuffer();
        });
  }
  const wasm = fetched('Tessel.wasm');
  wasm.catch(() => fail(texts.notLoaded));
  module.instantiateWasm = function (imports, receive) {
    wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((made) => receive(made.instance, made.module), () => fail(texts.notLoaded));
    return {};  // the exports come through receive
  };
  // The data package, checked whole before the program's script takes it (at its start).
  let data = null;
  module.getPreloadedPackage = function () {
    const bytes = data;
    data = null;
    return bytes;  // its size and contents are the build's: integrity checked them
  };
  fetched('Tessel.data').then((bytes) => {
    if (failed) return;
    data = bytes;
    const script = document.createElement('script');
    script.src = 'Tessel.js';
    script.integrity = integrity('Tessel.js');
    script.async = true;
    script.addEventListener('error', () => fail(texts.notLoaded));
    document.body.appendChild(script);
  }, () => fail(texts.notLoaded));
  return module;
})();
