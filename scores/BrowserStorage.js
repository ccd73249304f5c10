// The score table's storage in the page: the origin's IndexedDB, mounted through IDBFS and read
// as soon as the file system exists (preInit), while the program is still being compiled and
// instantiated, so that the program's start rarely waits for it. Compiled into tanglepath.js
// (--pre-js).

var TanglepathStorage = (() => {
    const loads = new Map(); // folder -> promise of whether its store was read

    // Mounts the store at folder once and reads what it holds; true when that worked.
    function load(folder) {
        if (!loads.has(folder)) {
            loads.set(folder, new Promise((resolve) => {
                try {
                    FS.mkdir(folder);
                    FS.mount(IDBFS, {}, folder);
                } catch (error) {
                    resolve(false);
                    return;
                }
                FS.syncfs(true, (error) => resolve(!error));
            }));
        }
        return loads.get(folder);
    }

    return {load};
})();

// The folder the program keeps its table in, and the database the page opens first.
Module["preInit"] = [].concat(Module["preInit"] || [], () => TanglepathStorage.load("/tanglepath"));
