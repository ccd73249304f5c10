// Where the page puts the game's windows: all of them at one scale that shows the whole main
// window in the visual viewport (on a phone, in portrait and in landscape), centred, with the
// page's own heading, instructions and full-screen button in the margin the game leaves.
// Compiled into tanglepath.js ahead of WebPage.js (--pre-js).

var TanglepathLayout = (() => {
    // The page's words need this much of the margin, beside or above the game.
    const kSideColumn = 152;
    const kMinimumScale = 0.25;

    // The visual viewport in the document's CSS pixels: what is on screen, less an on-screen
    // keyboard or a pinch zoom where the browser says so.
    function viewport() {
        const v = window.visualViewport;
        if (v) {
            return {left: v.pageLeft, top: v.pageTop, width: v.width, height: v.height};
        }
        return {left: window.scrollX, top: window.scrollY, width: window.innerWidth,
                height: window.innerHeight};
    }

    // Larger than 1 only where the player gave the page the screen (full screen) or the device
    // is a touch one, and then in whole steps, so that every pixel of the game is a square
    // block; below 1 a fraction is all there is. A desktop window keeps the game at 1:1.
    function scaleFor(width, height, mainWidth, mainHeight) {
        const room = Math.min(width / mainWidth, height / mainHeight);
        if (room >= 1) {
            const grow = document.fullscreenElement ||
                         (window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
            return grow ? Math.floor(room) : 1;
        }
        return Math.max(kMinimumScale, room);
    }

    // The scale and where the page's words go: a band above the game or a column to its left,
    // whichever leaves the game larger. Either keeps the game centred in the viewport, so each
    // takes its room from both sides.
    function arrange(header, mainWidth, mainHeight) {
        const view = viewport();
        let band = 0;
        if (header) {
            header.className = "tp-top";
            header.style.width = view.width + "px";
            band = header.offsetHeight;
        }
        const above = scaleFor(view.width, view.height - 2 * band, mainWidth, mainHeight);
        const beside = scaleFor(view.width - 2 * kSideColumn, view.height, mainWidth, mainHeight);
        const side = header && beside > above;
        if (header) {
            header.className = side ? "tp-side" : "tp-top";
            header.style.width = (side ? kSideColumn : view.width) + "px";
            header.style.left = view.left + "px";
            header.style.top = (side ? view.top + Math.max(0, (view.height -
                                                                header.offsetHeight) / 2)
                                     : view.top) + "px";
        }
        return {view, scale: side ? beside : above};
    }

    // A window's top-left corner centred in the viewport, kept inside it where it fits.
    function centre(view, width, height) {
        const left = Math.max(view.left, view.left + (view.width - width) / 2);
        const top = Math.max(view.top, view.top + (view.height - height) / 2);
        // Whole CSS pixels at 1:1 keep the game's pixels on the screen's.
        return {left: Math.floor(left), top: Math.floor(top)};
    }

    return {viewport, arrange, centre};
})();
