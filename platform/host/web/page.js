// The page's side of the browser host (state.h lists its files): the language, the
// listeners that turn the page's input into events for the program and the wake-up of its
// wait, the canvas, the text field a phone's keyboard types into, the sounds, and the page
// once the program has ended. Run before the program; Module.canvas is the canvas of the
// screen.
Module['tesselPage'] = (function () {
  'use strict';
  // The kinds of the events the page queues, as the program hands them at its start
  // (page.start): platform/host.h's HostEventKind by name, and the page's own PageResized (the
  // page has a new size or pixel ratio: x × y device pixels, key the device pixels per CSS
  // pixel in thousandths). Nothing is queued before.
  let kind = null;
  const WHEEL_DELTA = 120;

  const page = {queue: [], wake: null, stylus: null, focused: false, audio: null, playing: null,
                hasEnded: false, shown: false, stopped: false, idle: [], field: null,
                typing: false,  // the field is over an edit control that has the focus
                soundsAsked: 0, soundsPlayed: 0};  // the sounds asked for and started

  // The language of the texts, as the page's start chose it (boot.js).
  function chosenLanguage() {
    return Module['tesselLanguage'] || 'de';
  }
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    ENV['TESSEL_LANG'] = chosenLanguage();
    // ?seed=S seeds the pseudo-random numbers as TESSEL_SEED does on the desktop, so that
    // the computer's games repeat. It is handed on as it is: the program checks it as the
    // desktop does and refuses to start with a malformed one (page.refused).
    const seed = new URLSearchParams(window.location.search).get('seed');
    if (seed !== null) ENV['TESSEL_SEED'] = seed;
  });

  function post(kind, x, y, key, ch, wheel) {
    if (page.stopped) return;  // the game has moved to another tab
    page.queue.push([kind, x | 0, y | 0, key | 0, ch | 0, wheel | 0]);
    if (page.wake) page.wake();
  }
  page.post = post;  // for the host's other scripts (storage.js: the page's end)

  // The page in device pixels, as the host places the picture in them, and the device
  // pixels per CSS pixel in thousandths: the host never makes a screen pixel smaller than a
  // CSS pixel.
  page.size = function () {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    return [Math.max(1, Math.floor(root.clientWidth * ratio)),
            Math.max(1, Math.floor(root.clientHeight * ratio)),
            Math.max(1, Math.round(ratio * 1000))];
  };
  function resized() {
    const [w, h, ratio] = page.size();
    post(kind.PageResized, w, h, ratio);
  }
  // The pixel ratio can change alone (the browser's zoom, another display): a query for the
  // ratio of now changes then, once, and is asked anew for the new one.
  function watchRatio() {
    if (!window.matchMedia) return;
    const now = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    if (!now.addEventListener) return;  // a browser too old for it keeps the resize alone
    now.addEventListener('change', () => {
      resized();
      watchRatio();
    }, {once: true});
  }

  function at(e) {
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(e.clientX * ratio), Math.floor(e.clientY * ratio)];
  }

  // One pointer is the stylus: the first to touch (a mouse with its main button) until it
  // leaves. A mouse without a button down moves the stylus over the screen, as on the
  // desktop.
  // Browsers let a page's sound start only after a person has used it: the audio starts
  // with the first press or key that counts as such (a modifier alone does not; a touch
  // counts when it is lifted).
  function startAudio() {
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    if (page.audio === null) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) page.audio = new Context();
    }
    if (page.audio !== null && page.audio.state === 'suspended') page.audio.resume();
  }

  function pointerDown(e) {
    // A touch on the text field focuses it (and brings the keyboard back); the program
    // gets the touch all the same.
    if (e.target !== page.field) e.preventDefault();
    startAudio();
    if (page.stylus !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    page.stylus = e.pointerId;
    if (e.target.setPointerCapture) e.target.setPointerCapture(e.pointerId);
    const [x, y] = at(e);
    post(kind.Press, x, y);
  }
  function pointerMove(e) {
    if (page.stylus === e.pointerId || (page.stylus === null && e.pointerType === 'mouse')) {
      const [x, y] = at(e);
      post(kind.Move, x, y);
    }
  }
  function pointerUp(e) {
    startAudio();
    if (page.stylus !== e.pointerId) return;
    page.stylus = null;
    const [x, y] = at(e);
    post(kind.Release, x, y);
  }
  function pointerLeave(e) {
    // A pointer that leaves the page leaves whatever it hovered.
    if (page.stylus === null && e.pointerType === 'mouse') post(kind.Move, -1, -1);
  }

  // The keys the program knows, by the key they are on.
  const KEYS = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10,
    ShiftRight: 0x10, AltLeft: 0x12, Escape: 0x1B, Space: 0x20, PageUp: 0x21, PageDown: 0x22,
    End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    Delete: 0x2E, F1: 0x70,
  };
  // Letters and digits by what the layout types, the rest by the key.
  function virtualKey(e) {
    if (e.key.length === 1) {
      const c = e.key.toUpperCase().charCodeAt(0);
      if ((c >= 0x41 && c <= 0x5A) || (c >= 0x30 && c <= 0x39)) return c;
    }
    return KEYS[e.code] || 0;
  }
  // What a key types as text: one character, without Ctrl, Meta or Alt (AltGr types).
  function typed(e) {
    if (e.ctrlKey && !e.getModifierState('AltGraph')) return '';
    if (e.metaKey || (e.altKey && !e.getModifierState('AltGraph'))) return '';
    return Array.from(e.key).length === 1 ? e.key : '';
  }
  function keyDown(e) {
    startAudio();
    // A key that composes text (an input method's, a phone keyboard's) is the text field's.
    if (e.isComposing || e.keyCode === 229) return;
    const vk = virtualKey(e);
    const text = typed(e);
    if (vk === 0 && text === '') return;  // the browser's own (Ctrl+R, F5, F11)
    if (e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    if (vk !== 0) post(kind.KeyDown, 0, 0, vk);
    for (let i = 0; i < text.length; ++i) post(kind.Char, 0, 0, 0, text.charCodeAt(i));
  }
  function keyUp(e) {
    startAudio();
    if (e.isComposing || e.keyCode === 229) return;
    const vk = virtualKey(e);
    if (vk === 0 || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    post(kind.KeyUp, 0, 0, vk);
  }

  function focus(now) {
    if (now === page.focused) return;
    page.focused = now;
    post(now ? kind.FocusIn : kind.FocusOut);
  }
  function visibleAndFocused() {
    return document.visibilityState === 'visible' && document.hasFocus();
  }

  page.start = function (kinds) {
    kind = kinds;
    page.kinds = kinds;
    const area = document.documentElement;
    area.addEventListener('pointerdown', pointerDown);
    area.addEventListener('pointermove', pointerMove);
    area.addEventListener('pointerup', pointerUp);
    area.addEventListener('pointercancel', pointerUp);
    area.addEventListener('pointerleave', pointerLeave);
    area.addEventListener('contextmenu', (e) => e.preventDefault());
    area.addEventListener('wheel', (e) => {
      e.preventDefault();
      if (e.deltaY !== 0) post(kind.Wheel, 0, 0, 0, 0, e.deltaY < 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    }, {passive: false});
    window.addEventListener('keydown', keyDown);
    window.addEventListener('keyup', keyUp);
    window.addEventListener('focus', () => focus(visibleAndFocused()));
    window.addEventListener('blur', () => focus(false));
    document.addEventListener('visibilitychange', () => focus(visibleAndFocused()));
    // A page the browser kept and shows again after the program ended: it starts afresh.
    // (A page hidden, left or frozen is storage.js's: the program keeps its store.)
    window.addEventListener('pageshow', (e) => {
      if (e.persisted && page.hasEnded) window.location.reload();
    });
    window.addEventListener('resize', resized);
    watchRatio();
    focus(visibleAndFocused());
  };

  // The frame, width × height RGBA bytes at `rgba` in the program's memory, onto the canvas,
  // whose pixels are the screen's.
  page.put = function (rgba, width, height) {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // A view of the program's memory, not a copy: the canvas copies it as it puts it.
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    if (!page.shown) {
      page.shown = true;
      // Outside the program's call: the page's start goes on with the game on the screen.
      if (Module['tesselShown']) setTimeout(Module['tesselShown'], 0);
    }
  };

  // The canvas at (x, y) in the page, width × height, in device pixels: the picture's place.
  page.place = function (x, y, width, height) {
    const ratio = window.devicePixelRatio || 1;
    const style = Module.canvas.style;
    style.left = (x / ratio) + 'px';
    style.top = (y / ratio) + 'px';
    style.width = (width / ratio) + 'px';
    style.height = (height / ratio) + 'px';
  };

  // Stops the sound that plays and starts this one: `bytes` bytes of little-endian PCM at
  // `data`, `bits` 8 (unsigned) or 16 (signed) a sample; data 0 only stops. False when the
  // page cannot play it (before anyone has used the page, or without Web Audio).
  page.play = function (data, bytes, rate, channels, bits) {
    if (page.playing !== null) {
      page.playing.onended = null;
      page.playing.stop();
      page.playing = null;
    }
    if (data === 0) return true;
    page.soundsAsked += 1;
    if (page.audio === null || page.audio.state !== 'running') return false;
    const frameBytes = channels * bits / 8;
    const frames = Math.floor(bytes / frameBytes);
    if (frames === 0) return true;
    let buffer;
    try {
      buffer = page.audio.createBuffer(channels, frames, rate);
    } catch (error) {
      return false;  // a rate the browser does not take
    }
    const view = new DataView(HEAPU8.buffer, data, frames * frameBytes);
    for (let c = 0; c < channels; ++c) {
      const samples = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) {
        const at = i * frameBytes + c * bits / 8;
        samples[i] = bits === 8 ? (view.getUint8(at) - 128) / 128 : view.getInt16(at, true) / 32768;
      }
    }
    const source = page.audio.createBufferSource();
    source.buffer = buffer;
    source.connect(page.audio.destination);
    source.onended = () => {
      if (page.playing === source) page.playing = null;
    };
    source.start();
    page.playing = source;
    page.soundsPlayed += 1;
    return true;
  };

  // The text field over an edit control: what is typed there (a phone's keyboard, an input
  // method, a paste) goes to the program as characters, one UTF-16 unit each, and a deletion
  // as Backspace; the field itself keeps only a neutral space, so that a keyboard always has
  // something to delete. Keys that a desktop keyboard types are keyDown's and never reach it.
  const NEUTRAL = ' ';
  const BACKSPACE = 0x08;
  function neutral(field) {
    field.value = NEUTRAL;
    field.setSelectionRange(NEUTRAL.length, NEUTRAL.length);
  }
  function sendText(text) {
    for (let i = 0; i < text.length; ++i) post(kind.Char, 0, 0, 0, text.charCodeAt(i));
  }
  // What the field holds beyond its neutral space, sent; the field neutral again.
  function sendField(field) {
    const value = field.value;
    const text = value.startsWith(NEUTRAL) ? value.substring(NEUTRAL.length) : value;
    neutral(field);
    sendText(text);
  }
  function textField() {
    if (page.field !== null) return page.field;
    const field = document.createElement('input');
    Object.assign(field, {type: 'text', id: 'text-input', autocomplete: 'off', spellcheck: false,
                          hidden: true});
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('enterkeyhint', 'done');
    field.setAttribute('aria-label', Module['tesselTexts'].typing);
    let composing = false;
    field.addEventListener('compositionstart', () => { composing = true; });
    field.addEventListener('compositionend', () => {
      composing = false;
      sendField(field);
    });
    field.addEventListener('input', (e) => {
      if (composing || e.isComposing) return;  // compositionend sends the composed text
      if (e.inputType === 'deleteContentBackward' || e.inputType === 'deleteContentForward' ||
          e.inputType === 'deleteWordBackward') {
        if (e.inputType !== 'deleteContentForward') post(kind.KeyDown, 0, 0, BACKSPACE);
        neutral(field);
        return;
      }
      sendField(field);  // insertText, insertFromPaste, insertReplacementText, a late
                         // insertCompositionText: whatever was added
    });
    page.field = field;
    document.body.append(field);
    return field;
  }
  // An edit control has the focus at (x, y) width × height device pixels (width 0: none).
  page.textInput = function (x, y, width, height) {
    if (width <= 0) {
      page.typing = false;
      if (page.field !== null) {
        page.field.blur();
        page.field.hidden = true;
      }
      return;
    }
    const field = textField();
    const ratio = window.devicePixelRatio || 1;
    Object.assign(field.style, {left: (x / ratio) + 'px', top: (y / ratio) + 'px',
                                width: (width / ratio) + 'px', height: (height / ratio) + 'px'});
    page.typing = true;
    field.hidden = false;
    neutral(field);
    field.focus({preventScroll: true});
  };

  // The program refuses to start (a malformed seed): its reason in the page's failure line.
  page.refused = function (text) {
    if (Module['tesselFail']) Module['tesselFail'](text);
    if (Module.tesselStore) Module.tesselStore.release();
  };

  // The game goes on in another tab: this page's program gets nothing more and is not shown.
  page.stop = function () {
    page.stopped = true;
    page.queue.length = 0;
    page.textInput(0, 0, 0, 0);
    Module.canvas.style.visibility = 'hidden';
  };

  // Resolves once the program has taken every queued event and waits for the next.
  page.whenIdle = function () {
    return new Promise((resolve) => page.idle.push(resolve));
  };

  // The program has ended (its Exit, its close button): the page says so and offers a new
  // start, instead of a screen that no longer answers.
  page.ended = function () {
    page.hasEnded = true;
    page.textInput(0, 0, 0, 0);
    Module.canvas.style.visibility = 'hidden';
    const texts = Module['tesselTexts'];
    const note = Object.assign(document.createElement('div'), {id: 'ended'});
    note.setAttribute('role', 'status');
    const text = Object.assign(document.createElement('p'), {textContent: texts.ended});
    const again = Object.assign(document.createElement('button'),
                                {type: 'button', textContent: texts.startAgain});
    again.addEventListener('click', () => window.location.reload());
    // The page's own listeners would take these as the stylus's.
    for (const kind of ['pointerdown', 'pointerup', 'pointermove'])
      note.addEventListener(kind, (e) => e.stopPropagation());
    note.append(text, again);
    document.body.append(note);
    if (Module.tesselStore) Module.tesselStore.release();
  };

  // The next event into the six words at `words` of the program's memory; false when none.
  page.take = function (words) {
    const e = page.queue.shift();
    if (e === undefined) return false;
    for (let i = 0; i < 6; ++i) HEAP32[(words >> 2) + i] = e[i];
    return true;
  };

  // Resolves when an event comes or after `ms` milliseconds (never, below 0).
  page.sleep = function (ms) {
    if (page.queue.length === 0 && page.idle.length > 0) {
      for (const resolve of page.idle.splice(0)) resolve();
    }
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        page.wake = null;
        resolve();
      };
      if (page.queue.length > 0) return resolve();
      page.wake = done;
      if (ms >= 0) timer = setTimeout(done, ms);
    });
  };

  return page;
})();
