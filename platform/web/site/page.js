// The page around the game: touch-first behaviour, sound started by the first touch,
// messages, and the service worker that keeps the game playable offline.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const say = (text) => {
    message.textContent = text;
    message.hidden = !text;
  };

  // No menus, selection or zoom gestures anywhere on the page.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (event) => event.preventDefault(), {passive: false});
  }

  // Phones let sound start only from a touch or a key: the game's sound resumes on the
  // first one, and again if the browser suspended it meanwhile.
  const resumeSound = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    document.addEventListener(type, resumeSound, {capture: true, passive: true});
  }

  window.Module = {
    canvas,
    locateFile: (name) => window.keyholeFiles[name] || name,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => say(text ? 'Loading…' : ''),
    onRuntimeInitialized: () => say(''),
    onAbort: () => say('Keyhole cannot run in this browser.'),
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) => {
        console.error('keyhole: cannot keep the game offline: ' + error);
      });
    });
  }
})();
