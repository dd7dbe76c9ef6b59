// The help's panel over the game (help.cpp opens it): the help page in a frame under a bar
// with its title and a close button; Escape closes it too. A panel rather than a new tab:
// a tab opened by the program, not straight from a click, is what popup blockers stop, and
// a phone's installed app would leave its own window for the browser. While the panel is
// open, the game gets none of the page's input. Run before the program.
Module['tesselHelp'] = (function () {
  'use strict';
  const help = {panel: null};
  const INPUT = ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'pointerleave',
                 'wheel', 'contextmenu'];

  function isOpen() {
    return help.panel !== null && !help.panel.hidden;
  }

  // Escape closes the panel; no key goes down in the game while it is open (one that goes
  // up there still does, so that none stays down).
  function key(e) {
    if (!isOpen()) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      help.close();
    }
    e.stopPropagation();
  }

  function make() {
    // The panel covers the page: a tap beside the help closes it rather than playing.
    const panel = document.createElement('div');
    panel.id = 'help';
    const box = document.createElement('div');
    box.id = 'help-box';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    panel.addEventListener('click', (e) => {
      if (e.target === panel) help.close();
    });
    const bar = document.createElement('div');
    bar.id = 'help-bar';
    const title = document.createElement('span');
    title.id = 'help-title';
    const close = document.createElement('button');
    close.id = 'help-close';
    close.type = 'button';
    close.textContent = '×';
    close.addEventListener('click', () => help.close());
    const frame = document.createElement('iframe');
    frame.id = 'help-frame';
    // The frame's page shows its title in the bar and closes on Escape as well.
    frame.addEventListener('load', () => {
      let inner = null;
      try {
        inner = frame.contentDocument;
      } catch (e) {
        inner = null;
      }
      if (!inner) return;
      title.textContent = inner.title;
      box.setAttribute('aria-label', inner.title);
      inner.addEventListener('keydown', key);
    });
    for (const kind of INPUT) panel.addEventListener(kind, (e) => e.stopPropagation());
    bar.append(title, close);
    box.append(bar, frame);
    panel.append(box);
    document.body.appendChild(panel);
    window.addEventListener('keydown', key, true);
    return panel;
  }

  // Opens the help page at `url` (relative to the page), its bar in `language`.
  help.open = function (url, language) {
    const closeText = Module['tesselTextsIn'](language).close;
    if (help.panel === null) help.panel = make();
    const close = help.panel.querySelector('#help-close');
    close.title = closeText;
    close.setAttribute('aria-label', closeText);
    const frame = help.panel.querySelector('#help-frame');
    const target = new URL(url, document.baseURI).href;
    if (frame.src !== target) frame.src = target;
    help.panel.hidden = false;
    frame.focus();
  };

  help.close = function () {
    if (!isOpen()) return;
    help.panel.hidden = true;
    if (Module.canvas) Module.canvas.focus();
    window.focus();
  };

  help.isOpen = isOpen;
  return help;
})();
