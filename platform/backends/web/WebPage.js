// The page side of the web backend: each window of the program is a canvas of its own, input
// becomes the layer's events in one queue, and the loop's wait sleeps until an event or a
// deadline. Compiled into tanglepath.js ahead of the program (--pre-js).

// The program's error stream is console.error, as a failed save must report there.
Module["printErr"] = (text) => console.error(text);

var TanglepathPage = (() => {
    // The layer's event types, in the order of platform::EventType.
    const KeyDown = 0, TextInput = 1, MouseDown = 2, MouseUp = 3, MouseMove = 4;
    const WorkAreaChanged = 17;

    const windows = new Map(); // id -> window record
    const queue = [];
    const pressed = new Map(); // mouse button -> id of the window that took the press
    let pressPoint = null; // where the left button went down, in CSS pixels of the page
    let pointer = null; // where the pointer is
    let drag = null; // the window that follows the pointer, and where both started
    let nextId = 1;
    let topZ = 10;
    let textInput = false;
    let clipboard = "";
    let errorShown = false;
    let fit = 1; // CSS pixels per pixel of the game, the same for every window
    let view = null; // the visual viewport the windows are placed in
    let textBox = null;

    const waits = TanglepathWait(() => queue.length > 0);
    const wake = waits.wake;

    function status(error) {
        let box = document.getElementById("tp-status");
        if (!box) {
            box = document.createElement("div");
            box.id = "tp-status";
            document.body.appendChild(box);
        }
        box.textContent = "";
        box.hidden = false;
        box.setAttribute("role", error ? "alert" : "status");
        box.className = error ? "tp-error" : "";
        return box;
    }

    function restartLink(box, label) {
        const link = document.createElement("a");
        link.href = location.href.replace(/#.*$/, "");
        link.textContent = label;
        box.appendChild(document.createTextNode(" "));
        box.appendChild(link);
    }

    // A modal window goes where the program put it (its place in the game's pixels, at the
    // page's scale) until the player moves it; any other window is centred in the viewport.
    function place(win) {
        if (win.moved) {
            setPosition(win, win.left, win.top);
        } else if (win.at) {
            setPosition(win, Math.floor(win.at.x * fit), Math.floor(win.at.y * fit));
        } else {
            const at = TanglepathLayout.centre(view || TanglepathLayout.viewport(), win.cssWidth,
                                               win.cssHeight);
            setPosition(win, at.left, at.top);
        }
    }

    function setPosition(win, left, top) {
        win.left = left;
        win.top = top;
        win.canvas.style.left = left + "px";
        win.canvas.style.top = top + "px";
    }

    // A dragged window keeps a corner of itself on the page, where the pointer can take it.
    function follow(x, y) {
        const win = windows.get(drag.id);
        if (!win) {
            drag = null;
            return;
        }
        const grip = 40;
        const left = Math.min(Math.max(drag.left + x - drag.x, grip - win.cssWidth),
                              window.innerWidth - grip);
        const top = Math.min(Math.max(drag.top + y - drag.y, 0), window.innerHeight - grip);
        win.moved = true;
        setPosition(win, Math.round(left), Math.round(top));
        placeTextBox();
    }

    function placeAll() {
        windows.forEach(place);
        placeTextBox();
    }

    // The backing store holds each pixel of the game as a whole block of device pixels: at 1:1
    // and above as many as the device pixel ratio allows in whole steps, below it the fewest
    // that are not fewer than the screen shows. The browser shows it at the window's size in
    // CSS pixels, nearest neighbour.
    function backingFactor(win) {
        const ratio = window.devicePixelRatio || 1;
        if (fit >= 1) {
            return win.scale * fit * Math.max(1, Math.floor(ratio));
        }
        return Math.max(1, Math.ceil(win.scale * fit * ratio - 1e-6));
    }

    function sizeWindow(win) {
        win.cssWidth = win.width * win.scale * fit;
        win.cssHeight = win.height * win.scale * fit;
        win.canvas.style.width = win.cssWidth + "px";
        win.canvas.style.height = win.cssHeight + "px";
        const factor = backingFactor(win);
        if (factor === win.factor) {
            return;
        }
        win.factor = factor;
        win.canvas.width = win.width * factor;
        win.canvas.height = win.height * factor;
        win.context = win.canvas.getContext("2d", {alpha: false});
        win.context.imageSmoothingEnabled = false;
        if (win.presented) {
            win.context.drawImage(win.frame, 0, 0, win.width * factor, win.height * factor);
        }
    }

    const mainWindow = () => Array.from(windows.values()).find((win) => win.isMain) || null;

    // After any change of the viewport, the device pixel ratio or full screen.
    function rescale() {
        const main = mainWindow();
        const arranged = TanglepathLayout.arrange(document.getElementById("tp-header"),
                                                  main ? main.width : 1, main ? main.height : 1);
        view = arranged.view;
        fit = main ? arranged.scale : 1;
        windows.forEach(sizeWindow);
        placeAll();
        pushLatest({type: WorkAreaChanged});
    }

    function topmost() {
        let best = null;
        windows.forEach((win) => {
            if (win.visible && (!best || win.z > best.z)) {
                best = win;
            }
        });
        return best;
    }

    function push(event) {
        queue.push(event);
        wake();
    }

    function shiftOf(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    }

    function windowOf(element) {
        let found = 0;
        windows.forEach((win, id) => {
            if (win.canvas === element) {
                found = id;
            }
        });
        return found;
    }

    // A point of the page in window pixels, the window's own pixels at its scale: the canvas
    // may be shown at any size.
    function windowPoint(id, clientX, clientY) {
        const win = windows.get(id);
        const rect = win.canvas.getBoundingClientRect();
        return {x: Math.floor((clientX - rect.left) * win.width * win.scale / rect.width),
                y: Math.floor((clientY - rect.top) * win.height * win.scale / rect.height)};
    }

    function mouse(type, id, e) {
        const at = windowPoint(id, e.clientX, e.clientY);
        const event = {type, window: id, shift: shiftOf(e), button: e.button, x: at.x, y: at.y};
        if (type === MouseMove) {
            pushLatest(event);
        } else {
            push(event);
        }
    }

    // A move replaces the move before it still in the queue: only the latest position matters.
    function pushLatest(event) {
        const last = queue[queue.length - 1];
        if (last && last.type === event.type && last.window === event.window) {
            queue[queue.length - 1] = event;
            return;
        }
        push(event);
    }

    const touch = TanglepathTouch({
        windowPoint, push, pushLatest,
        has: (id) => windows.has(id) && !errorShown,
        // The text box's place in window pixels while the window takes text, for a tap to
        // bring up the keyboard.
        textArea(id) {
            const win = windows.get(id);
            const area = textInput && win === topmost() ? win.textArea : null;
            return area && {x: area.x * win.scale, y: area.y * win.scale,
                            width: area.width * win.scale, height: area.height * win.scale};
        },
        focusText() {
            textBox.blur();
            textBox.focus({preventScroll: true});
        },
    });

    const keys = TanglepathKeys;
    const kCtrl = 2; // in shiftOf's bits

    function onKeyDown(e) {
        if (e.isComposing || e.keyCode === 229 || errorShown) {
            return; // the input method owns the key
        }
        const win = topmost();
        const key = keys.virtualKey(e.key, e.code);
        if (!win || key === 0) {
            return;
        }
        if (textInput && key === keys.paste && (e.ctrlKey || e.metaKey)) {
            return; // the paste event brings the text, then the key
        }
        const typing = textInput && e.key.length === 1 && !e.ctrlKey && !e.metaKey;
        if (!typing && (keys.pageKeys.has(key) || e.ctrlKey)) {
            e.preventDefault();
        }
        push({type: KeyDown, window: win.id, key, shift: shiftOf(e)});
    }

    function placeTextBox() {
        const win = topmost();
        if (textBox && win) {
            const area = win.textArea || {x: 0, y: 0};
            textBox.style.left = win.left + area.x * win.scale * fit + "px";
            textBox.style.top = win.top + area.y * win.scale * fit + "px";
        }
    }

    function createTextBox() {
        textBox = document.createElement("textarea");
        textBox.className = "tp-text";
        textBox.setAttribute("aria-label", "Name");
        textBox.autocomplete = "off";
        textBox.spellcheck = false;
        textBox.addEventListener("input", (e) => {
            // Composition text arrives whole at compositionend.
            if (e.isComposing || e.inputType === "insertCompositionText") {
                return;
            }
            if (e.data) {
                push({type: TextInput, window: topmost() ? topmost().id : 0, text: e.data});
            }
            textBox.value = "";
        });
        // An on-screen keyboard's Backspace comes as an edit of the box, not as a key.
        textBox.addEventListener("beforeinput", (e) => {
            const win = topmost();
            if (win && e.inputType === "deleteContentBackward") {
                push({type: KeyDown, window: win.id, key: keys.vk.Back, shift: 0});
            }
        });
        textBox.addEventListener("compositionend", (e) => {
            if (e.data) {
                push({type: TextInput, window: topmost() ? topmost().id : 0, text: e.data});
            }
            textBox.value = "";
        });
        textBox.addEventListener("paste", (e) => {
            e.preventDefault();
            clipboard = e.clipboardData ? e.clipboardData.getData("text") : "";
            const win = topmost();
            if (win) {
                push({type: KeyDown, window: win.id, key: keys.paste, shift: kCtrl});
            }
        });
        document.body.appendChild(textBox);
    }

    function start() {
        window.addEventListener("keydown", onKeyDown, true);
        window.addEventListener("mouseup", (e) => {
            const id = pressed.get(e.button) || windowOf(e.target);
            pressed.delete(e.button);
            if (drag && e.button === 0) {
                drag = null; // the window system's, as on the desktop: no release for the game
                return;
            }
            if (id) {
                mouse(MouseUp, id, e);
            }
        }, true);
        window.addEventListener("mousemove", (e) => {
            pointer = {x: e.clientX, y: e.clientY};
            if (drag) {
                follow(e.clientX, e.clientY);
                return;
            }
            // A window that took a press keeps the pointer until the release, as on the desktop.
            const id = pressed.size ? pressed.values().next().value : windowOf(e.target);
            if (id && windows.has(id)) {
                mouse(MouseMove, id, e);
            }
        }, true);
        window.addEventListener("touchmove", touch.move, {passive: false, capture: true});
        window.addEventListener("touchend", touch.end, {passive: false, capture: true});
        window.addEventListener("touchcancel", touch.end, {passive: false, capture: true});
        window.addEventListener("resize", rescale);
        if (window.visualViewport) {
            window.visualViewport.addEventListener("resize", rescale);
            window.visualViewport.addEventListener("scroll", rescale);
        }
        document.addEventListener("fullscreenchange", rescale);
        TanglepathPads({push}).start();
        createTextBox();
        const status = document.getElementById("tp-status");
        if (status) {
            status.hidden = true;
        }
    }

    return {
        start,

        // Resolves when an event is queued or the clock (performance.now) reaches until;
        // until < 0 waits for an event only.
        wait: waits.wait,

        take() {
            return queue.shift() || null;
        },

        // A window of width x height logical pixels, each shown as scale x scale CSS pixels.
        createWindow(title, width, height, scale, isMain, icon) {
            const id = nextId++;
            const canvas = document.createElement("canvas");
            canvas.className = "tp-window";
            canvas.title = title;
            canvas.hidden = true;
            canvas.addEventListener("mousedown", (e) => {
                e.preventDefault(); // keeps the focus where text input wants it
                pressed.set(e.button, id);
                if (e.button === 0) {
                    pressPoint = pointer = {x: e.clientX, y: e.clientY};
                }
                mouse(MouseDown, id, e);
            });
            canvas.addEventListener("contextmenu", (e) => e.preventDefault());
            canvas.addEventListener("touchstart", (e) => touch.start(id, e), {passive: false});
            const frame = document.createElement("canvas");
            frame.width = width;
            frame.height = height;
            const win = {id, canvas, frame, frameContext: frame.getContext("2d", {alpha: false}),
                         width, height, scale, isMain, factor: 0, visible: false, at: null,
                         z: ++topZ, left: 0, top: 0};
            windows.set(id, win);
            document.body.appendChild(canvas);
            if (!isMain) {
                sizeWindow(win);
                place(win);
            } else {
                rescale(); // the main window's size sets the scale of all
                document.title = title;
                if (icon) {
                    const link = document.createElement("link");
                    link.rel = "icon";
                    link.href = icon.toDataURL("image/png");
                    document.head.appendChild(link);
                }
            }
            return id;
        },

        destroyWindow(id) {
            const win = windows.get(id);
            if (win) {
                win.canvas.remove();
                windows.delete(id);
            }
        },

        showWindow(id, visible) {
            const win = windows.get(id);
            if (win) {
                if (visible && !win.visible) {
                    win.moved = false; // each showing goes where the program puts it
                    win.at = null;
                }
                win.visible = visible;
                win.canvas.hidden = !visible;
                place(win);
                placeTextBox();
            }
        },

        // The program found that the left press on the window grabs it: the window follows the
        // pointer until the release, as a window manager would move it.
        beginDrag(id) {
            const win = windows.get(id);
            if (win && pressed.get(0) === id && pressPoint) {
                drag = {id, x: pressPoint.x, y: pressPoint.y, left: win.left, top: win.top};
                follow(pointer.x, pointer.y);
            }
        },

        activateWindow(id) {
            const win = windows.get(id);
            if (win) {
                win.z = ++topZ;
                win.canvas.style.zIndex = win.z;
            }
        },

        // The visual viewport in the game's pixels at the page's scale, whole pixels inside it:
        // where the program places its modal windows.
        workArea() {
            const v = view || TanglepathLayout.viewport();
            const left = Math.ceil(v.left / fit - 1e-6), top = Math.ceil(v.top / fit - 1e-6);
            return {left, top, width: Math.floor((v.left + v.width) / fit + 1e-6) - left,
                    height: Math.floor((v.top + v.height) / fit + 1e-6) - top};
        },

        // A window's place and size in the work area's pixels.
        windowRect(id) {
            const win = windows.get(id);
            if (!win) {
                return {left: 0, top: 0, width: 0, height: 0};
            }
            const at = win.at && !win.moved ? win.at
                                            : {x: Math.round(win.left / fit),
                                               y: Math.round(win.top / fit)};
            return {left: at.x, top: at.y, width: win.width * win.scale,
                    height: win.height * win.scale};
        },

        // A window the player has dragged since its showing stays where they put it.
        moveWindow(id, x, y) {
            const win = windows.get(id);
            if (win && !win.moved) {
                win.at = {x, y};
                place(win);
                placeTextBox();
            }
        },

        // rgba: w * h * 4 bytes of the changed area at (x, y).
        present(id, rgba, x, y, w, h) {
            const win = windows.get(id);
            if (!win || w <= 0 || h <= 0) {
                return;
            }
            win.frameContext.putImageData(new ImageData(rgba, w, h), x, y);
            win.presented = true;
            const f = win.factor;
            win.context.drawImage(win.frame, x, y, w, h, x * f, y * f, w * f, h * f);
        },

        // Where the window's text box lies, in its own pixels.
        setTextInputArea(id, x, y, width, height) {
            const win = windows.get(id);
            if (win) {
                win.textArea = {x, y, width, height};
                placeTextBox();
            }
        },

        // For screen readers: the page's live region says it when they are done speaking.
        announce(text) {
            const region = document.getElementById("tp-announce");
            if (region) {
                region.textContent = text;
            }
        },

        setTextInput(enabled) {
            textInput = enabled;
            if (enabled) {
                placeTextBox();
                textBox.focus({preventScroll: true});
            } else {
                textBox.blur();
                textBox.value = "";
            }
        },

        clipboardText() {
            return clipboard;
        },

        iconCanvas(rgba, w, h) {
            const canvas = document.createElement("canvas");
            canvas.width = w;
            canvas.height = h;
            canvas.getContext("2d").putImageData(new ImageData(rgba, w, h), 0, 0);
            return canvas;
        },

        showError(title, message) {
            errorShown = true;
            windows.forEach((win) => { win.canvas.hidden = true; });
            const box = status(true);
            const heading = document.createElement("strong");
            heading.textContent = title;
            box.appendChild(heading);
            box.appendChild(document.createTextNode(": " + message));
        },

        // The program has returned: its windows go and the page says so.
        end() {
            windows.forEach((win) => win.canvas.remove());
            windows.clear();
            if (textBox) {
                textBox.remove();
            }
            window.removeEventListener("keydown", onKeyDown, true);
            document.body.dataset.ended = "true";
            if (errorShown) {
                restartLink(document.getElementById("tp-status"), "Try again");
                return;
            }
            const box = status(false);
            box.appendChild(document.createTextNode("The game has ended."));
            restartLink(box, "Play again");
        },
    };
})();
