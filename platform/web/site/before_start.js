// Runs before the game starts: the address's parameters become the game's arguments
// (settings as KEY=VALUE, "events" to publish the game's events, "author" for the
// author's overlay), and the saved progress is read back from the browser's storage.
(() => {
  const parameters = new URLSearchParams(location.search);
  const flags = new Set(['events', 'author']);
  Module.arguments = [];
  parameters.forEach((value, key) => {
    Module.arguments.push(flags.has(key) ? '--' + key : key + '=' + value);
  });
  if (parameters.has('events')) window.keyholeEvents = window.keyholeEvents || [];
  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved progress');
    FS.syncfs(true, (error) => {
      if (error) console.error('keyhole: the saved progress cannot be read: ' + error);
      removeRunDependency('saved progress');
    });
  });
})();
