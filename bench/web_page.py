"""The web page's weight and first frame, against a trivial canvas page measured in the same
run, both served by the page's own server (gzip copies where the browser takes them) to headless
Chromium with a fresh profile each time.

    python3 bench/web_page.py PAGE_DIR [--runs N]    the figures for one page folder

The weight is every byte the page's own requests bring (what went over the wire: compressed
where the server compressed), once the game shows and its loading is done; the service
worker's filling of its cache, after the page has loaded, is the worker's and not counted. The
first frame is the time from the start of the navigation to the first picture the size of the
main window that reaches a canvas (putImageData), the median of the runs, from visits of their
own that do not watch the network (watching it slows the page).

A third page shows the floor under the first frame: the trivial page, but drawing only once it
has opened and read IndexedDB, where the game keeps its table and reads it before its window
shows. On a fresh profile the browser's storage takes tens of milliseconds to open.
"""

import argparse
import os
import statistics
import sys
import time

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web")
TRIVIAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "trivial.html")
STORAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "storage.html")

# The same watch on every page: the first 600 x 450 picture put on a canvas.
FIRST_FRAME = """(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (window.firstFrameMs === undefined && args[0].width === 600 &&
            args[0].height === 450) {
            window.firstFrameMs = performance.now();
        }
        return put.apply(this, args);
    };
})()"""

WEIGHT_GOAL = 700_000
FIRST_FRAME_GOAL = 2.0


def load_once(browser, folder, page_name, weigh=False, settle_s=1.5):
    """One visit with a fresh profile: (bytes over the wire, first frame in ms, per file). Only
    a visit that weighs watches the network, which slows the page."""
    with browser.Server(folder) as server, browser.Browser() as chromium:
        page = browser.Page.attach(chromium)
        if weigh:
            page.call("Network.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
        page.call("Page.navigate", {"url": server.url + page_name})
        first = page.wait_for("window.firstFrameMs", timeout=60, what="the first frame")
        if weigh:
            time.sleep(settle_s)  # whatever the page loads after its first frame
        urls, sizes = {}, {}
        while not chromium.events.empty():
            event = chromium.events.get_nowait()
            params = event.get("params", {})
            if event.get("method") == "Network.responseReceived":
                urls[params["requestId"]] = params["response"]["url"]
            elif event.get("method") == "Network.loadingFinished":
                sizes[params["requestId"]] = params["encodedDataLength"]
        files = {urls.get(r, r).rsplit("/", 1)[-1] or "index.html": n for r, n in sizes.items()}
        return sum(files.values()), first, files


def measure(folder, runs, trivial_folder=None):
    """The page's and the trivial page's weight, and their median first frames from visits
    by turns."""
    import browser
    trivial_folder = trivial_folder or os.path.dirname(TRIVIAL)
    trivial_name = os.path.basename(TRIVIAL)
    weight, _, files = load_once(browser, folder, "", weigh=True)
    trivial_weight = load_once(browser, trivial_folder, trivial_name, weigh=True, settle_s=0.2)[0]
    storage_name = os.path.basename(STORAGE)
    page, trivial, storage = [], [], []
    for _ in range(runs):
        page.append(load_once(browser, folder, ""))
        trivial.append(load_once(browser, trivial_folder, trivial_name))
        storage.append(load_once(browser, os.path.dirname(STORAGE), storage_name))
    return {
        "weight": weight, "files": files, "trivial_weight": trivial_weight,
        "first": statistics.median(run[1] for run in page),
        "trivial_first": statistics.median(run[1] for run in trivial),
        "storage_first": statistics.median(run[1] for run in storage),
    }


def rows(web_build, settings, Row, judged):
    """The two rows of figures.py."""
    folder = os.path.join(web_build or "", "web")
    if not os.path.isfile(os.path.join(folder, "index.html")):
        return None
    sys.path.insert(0, TESTS)
    m = measure(folder, 1 if settings.quick else 5)
    wasm = m["files"].get("tanglepath.wasm", 0)
    return [
        Row("web: page weight, all it loads over the wire (gzip)",
            f"{m['weight']:,} bytes (.wasm {wasm:,})",
            f"{m['trivial_weight']:,} bytes (a trivial canvas page)",
            f"{m['weight'] / max(1, m['trivial_weight']):.0f} x",
            f"at most {WEIGHT_GOAL:,} bytes", judged(m["weight"] <= WEIGHT_GOAL)),
        Row("web: first frame, fresh profile (median of "
            f"{1 if settings.quick else 5})",
            f"{m['first']:.0f} ms", f"{m['trivial_first']:.0f} ms (a trivial canvas page)",
            f"{m['first'] / m['trivial_first']:.2f} x", f"at most {FIRST_FRAME_GOAL:g} x",
            judged(m["first"] <= FIRST_FRAME_GOAL * m["trivial_first"])),
        Row("web: trivial page after reading IndexedDB, fresh profile",
            f"{m['storage_first']:.0f} ms", f"{m['trivial_first']:.0f} ms (a trivial canvas page)",
            f"{m['storage_first'] / m['trivial_first']:.2f} x"),
        Row("web: the game's first frame against that page", f"{m['first']:.0f} ms",
            f"{m['storage_first']:.0f} ms (the trivial page after IndexedDB)",
            f"{m['first'] / m['storage_first']:.2f} x"),
    ]


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page_dir")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    sys.path.insert(0, TESTS)
    result = measure(os.path.abspath(options.page_dir), options.runs)
    for name, size in sorted(result["files"].items()):
        print(f"  {name:28} {size:>10,} bytes")
    print(f"page weight {result['weight']:,} bytes; trivial page {result['trivial_weight']:,}")
    print(f"first frame {result['first']:.0f} ms; trivial page {result['trivial_first']:.0f} ms"
          f" ({result['first'] / result['trivial_first']:.2f} x)")
    print(f"trivial page after reading IndexedDB {result['storage_first']:.0f} ms"
          f" ({result['storage_first'] / result['trivial_first']:.2f} x the trivial page's; the"
          f" game's page {result['first'] / result['storage_first']:.2f} x this)")
