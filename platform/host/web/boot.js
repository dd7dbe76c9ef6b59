// The page's start, before the program: the Module the program's script (Tessel.js) takes
// its settings from, the checks that the browser can run it, the messages in the page when
// it cannot or when the program's files do not arrive, and the service worker that keeps
// the page for offline play. A file of its own, as the page's policy allows no inline script.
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
      storageFull: 'Die Einstellungen konnten nicht gespeichert werden: der Speicher des ' +
          'Browsers für diese Seite ist voll.',
      ended: 'The Tessel ist beendet. ',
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
      storageFull: 'The settings could not be kept: the browser\'s storage for this page is ' +
          'full.',
      ended: 'The Tessel has ended. ',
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
  };

  // Before the program runs, an error is the program's files failing to arrive (the data
  // package reports a failed download by throwing).
  window.addEventListener('error', () => { if (!started) fail(texts.notLoaded); });
  window.addEventListener('unhandledrejection', () => { if (!started) fail(texts.notLoaded); });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(texts.noWasm);
    return module;
  }
  const script = document.createElement('script');
  script.src = 'Tessel.js';
  script.async = true;
  script.addEventListener('error', () => fail(texts.notLoaded));
  document.body.appendChild(script);
  return module;
})();
